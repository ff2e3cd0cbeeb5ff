#include "Palettes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace Tovalen::LevelGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double ToLinear(double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double FromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

double Rad(double deg) { return deg * kPi / 180.0; }

}  // namespace

Lab ToLab(const Rgb& c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm = (c1 + c2) / 2, cm7 = std::pow(cm, 7);
    const double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = std::atan2(b, a) * 180 / kPi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Rad(dh / 2));
    const double Lm = (p.L + q.L) / 2, Cm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180) hm /= 2;
        else hm = h1 + h2 < 360 ? (hm + 360) / 2 : (hm - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Rad(hm - 30)) + 0.24 * std::cos(Rad(2 * hm)) + 0.32 * std::cos(Rad(3 * hm + 6)) -
                     0.20 * std::cos(Rad(4 * hm - 63));
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double Cm7 = std::pow(Cm, 7);
    const double rc = 2 * std::sqrt(Cm7 / (Cm7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
    const double sc = 1 + 0.045 * Cm, sh = 1 + 0.015 * Cm * t;
    const double rt = -std::sin(Rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

Rgb Simulate(const Rgb& c, Vision vision) {
    // Machado, Oliveira and Fernandes (2009), severity 1.
    static constexpr double kDeutan[9] = {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881};
    static constexpr double kProtan[9] = {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998};
    if (vision == Vision::Normal) return c;
    const double* m = vision == Vision::Deutan ? kDeutan : kProtan;
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    return {FromLinear(m[0] * r + m[1] * g + m[2] * b), FromLinear(m[3] * r + m[4] * g + m[5] * b), FromLinear(m[6] * r + m[7] * g + m[8] * b)};
}

Rgb ParseHtmlColor(const std::string& text) {
    unsigned r = 0, g = 0, b = 0;
    char tail = 0;
    if (text.size() != 7 || std::sscanf(text.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &tail) != 3)
        throw std::invalid_argument("not an HTML colour: \"" + text + "\"");
    return {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)};
}

const std::array<const char*, 13>& WallpaperHiddenColors() {
    static const std::array<const char*, 13> colors = {"#301048", "#2e1d6a", "#021d3e", "#0e2853", "#02193c", "#001d2f", "#1a2779",
                                                       "#3d2134", "#251039", "#0f112f", "#062a46", "#062546", "#012135"};
    return colors;
}

namespace {

struct Seen {
    Rgb rgb;
    std::array<Lab, 3> lab;  // normal, deutan, protan
};

Seen See(const Rgb& c) {
    return {c, {ToLab(c), ToLab(Simulate(c, Vision::Deutan)), ToLab(Simulate(c, Vision::Protan))}};
}

double Apart(const Seen& x, const Seen& y, int vision) { return DeltaE2000(x.lab[static_cast<std::size_t>(vision)], y.lab[static_cast<std::size_t>(vision)]); }

// The smallest difference in any of the three visions, unweighted.
double AnyVision(const Seen& x, const Seen& y) { return std::min({Apart(x, y, 0), Apart(x, y, 1), Apart(x, y, 2)}); }

std::vector<Seen> Wallpapers() {
    std::vector<Seen> w;
    for (const char* c : WallpaperHiddenColors()) w.push_back(See(ParseHtmlColor(c)));
    return w;
}

std::string Html(const Rgb& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(std::lround(c.r)), static_cast<unsigned>(std::lround(c.g)),
                  static_cast<unsigned>(std::lround(c.b)));
    return buf;
}

void Hsv(const Rgb& c, double& h, double& s, double& v) {
    const double r = c.r / 255, g = c.g / 255, b = c.b / 255;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx == 0 ? 0 : d / mx;
    if (d == 0) h = 0;
    else if (mx == r) h = 60 * std::fmod((g - b) / d + 6, 6);
    else if (mx == g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
}

// Everyday names, each at a typical colour; a colour takes the name of the
// nearest one (CIEDE2000). Coarse on purpose: these are the words a player
// would use to point at a tube.
struct NamedColor {
    const char* name;
    Rgb rgb;
};
const std::vector<NamedColor>& Names() {
    static const std::vector<NamedColor> names = {
        {"red", {220, 20, 30}},        {"dark red", {130, 10, 20}},    {"orange", {255, 130, 0}},     {"peach", {255, 190, 150}},
        {"yellow", {255, 230, 0}},     {"cream", {255, 245, 200}},     {"gold", {215, 170, 30}},      {"olive", {130, 130, 20}},
        {"lime", {160, 230, 20}},      {"green", {40, 170, 40}},       {"dark green", {20, 100, 30}}, {"mint", {160, 240, 190}},
        {"teal", {0, 130, 130}},       {"cyan", {0, 225, 235}},        {"sky blue", {120, 200, 255}}, {"blue", {30, 90, 240}},
        {"navy", {20, 30, 110}},       {"lavender", {190, 170, 250}},  {"purple", {150, 70, 230}},
        {"magenta", {240, 20, 220}},   {"pink", {255, 120, 190}},      {"rose", {230, 60, 120}},      {"salmon", {250, 130, 110}},
        {"brown", {130, 70, 20}},      {"tan", {200, 160, 110}},       {"white", {250, 250, 250}},    {"grey", {128, 128, 128}},
        {"silver", {195, 195, 195}},   {"black", {10, 10, 10}},        {"amber", {255, 175, 0}},      {"turquoise", {50, 210, 190}},
        {"pale pink", {255, 220, 220}}, {"pale blue", {210, 240, 255}}, {"light green", {140, 230, 130}},
    };
    return names;
}

std::string NameOf(const Rgb& c) {
    const Lab lab = ToLab(c);
    const NamedColor* best = nullptr;
    double bestD = 1e9;
    for (const NamedColor& n : Names()) {
        const double d = DeltaE2000(lab, ToLab(n.rgb));
        if (d < bestD) bestD = d, best = &n;
    }
    return best->name;
}

struct Theme {
    int id;
    int wave;
    // The theme's look, on HSV (h 0..360, s and v 0..1) and CIELAB lightness.
    std::function<bool(double h, double s, double v, double L)> look;
    // Level rows name indexes, so each index keeps its colour: either the
    // name each index must take, or else the colour each has stood for since
    // the first tables (its anchor), which the new one stays near. A level
    // keeps its look, only clearer.
    std::vector<std::string> names;
    std::vector<std::string> anchors;
};

// How apart two colours are for the choice: the smallest of the three
// visions, a dichromat's difference counting twice. Twelve colours cannot
// be as far apart in a dichromat's nearly two-dimensional colour space as
// in normal vision; the colour-blind mode's symbols carry the rest.
double Score(const Seen& x, const Seen& y) { return std::min({Apart(x, y, 0), 2 * Apart(x, y, 1), 2 * Apart(x, y, 2)}); }

class Chooser {
public:
    Chooser(const Theme& theme, const std::vector<Seen>& wall) : theme_(theme), wall_(wall) {}

    std::vector<std::string> Run() {
        // Candidates: the sRGB grid in steps of 15, each in the group of
        // every index it may serve; then each pick is refined to the unit.
        if ((Named() ? theme_.names.size() : theme_.anchors.size()) != kCount)
            throw std::logic_error("theme " + std::to_string(theme_.id) + ": one name or anchor per colour needed");
        for (const std::string& a : theme_.anchors) anchors_.push_back(See(ParseHtmlColor(a)));
        std::vector<std::vector<Seen>> groups(kCount);
        for (int r = 0; r <= 255; r += 15)
            for (int g = 0; g <= 255; g += 15)
                for (int b = 0; b <= 255; b += 15) {
                    Seen seen;
                    unsigned slots = 0;
                    if (!Fits({double(r), double(g), double(b)}, seen, slots)) continue;
                    for (std::size_t k = 0; k < kCount; ++k)
                        if (slots & (1u << k)) groups[k].push_back(seen);
                }
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].empty()) throw std::logic_error("theme " + std::to_string(theme_.id) + ": no candidate for colour " + std::to_string(i));
        std::vector<Seen> best;
        double bestMin = -1;
        // A few starts, each improved to a local optimum; the best stays.
        for (int start = 0; start < 6; ++start) {
            std::vector<Seen> pick = Start(groups, start);
            Improve(pick, groups);
            Refine(pick);
            const double m = Smallest(pick);
            if (m > bestMin + 1e-9) bestMin = m, best = pick;
        }
        std::vector<std::string> out;
        for (const Seen& s : best) out.push_back(Html(s.rgb));
        return out;
    }

private:
    static constexpr int kCount = 12;
    static constexpr double kSoftness = 1.5;
    // How far (CIEDE2000) a colour may move from its anchor: far enough to
    // make room, near enough that it is still the same colour to a player.
    static constexpr double kTether = 20;

    bool Named() const { return !theme_.names.empty(); }

    // The theme's look, the indexes the colour may serve (by name or by
    // anchor), and far from every hidden-layer colour so a liquid never
    // passes for a hidden layer.
    bool Fits(const Rgb& c, Seen& seen, unsigned& slots) const {
        if (c.r < 0 || c.g < 0 || c.b < 0 || c.r > 255 || c.g > 255 || c.b > 255) return false;
        double h, s, v;
        Hsv(c, h, s, v);
        seen = See(c);
        if (!theme_.look(h, s, v, seen.lab[0].L)) return false;
        slots = 0;
        if (Named()) {
            const std::string name = NameOf(c);
            const auto it = std::find(theme_.names.begin(), theme_.names.end(), name);
            if (it != theme_.names.end()) slots = 1u << (it - theme_.names.begin());
        } else {
            for (std::size_t k = 0; k < anchors_.size(); ++k)
                if (Apart(seen, anchors_[k], 0) <= kTether) slots |= 1u << k;
        }
        if (!slots) return false;
        for (const Seen& x : wall_)
            if (AnyVision(seen, x) < 30) return false;
        return true;
    }

    // Each colour from its own candidates, the start-th sixth along.
    static std::vector<Seen> Start(const std::vector<std::vector<Seen>>& groups, int start) {
        std::vector<Seen> pick;
        for (const auto& g : groups) pick.push_back(g[static_cast<std::size_t>(start) * g.size() / 6]);
        return pick;
    }

    // A smooth stand-in for the smallest difference, so that every close
    // pair pulls, not just the closest.
    static double Crowding(const Seen& c, const std::vector<Seen>& pick, std::size_t skip) {
        double e = 0;
        for (std::size_t j = 0; j < pick.size(); ++j)
            if (j != skip) e += std::exp(-Score(c, pick[j]) / kSoftness);
        return e;
    }

    static double Smallest(const std::vector<Seen>& pick) {
        double m = 1e9;
        for (std::size_t i = 0; i < pick.size(); ++i)
            for (std::size_t j = i + 1; j < pick.size(); ++j) m = std::min(m, Score(pick[i], pick[j]));
        return m;
    }

    // Each pick in turn moves to the candidate of its group that is least
    // crowded by the others, until none moves. Every candidate's score to
    // every pick is kept, and redone only for a pick that moved.
    void Improve(std::vector<Seen>& pick, const std::vector<std::vector<Seen>>& groups) const {
        std::vector<std::vector<std::array<double, kCount>>> score(groups.size());
        auto rescore = [&](std::size_t k) {
            for (std::size_t g = 0; g < groups.size(); ++g)
                for (std::size_t c = 0; c < groups[g].size(); ++c) score[g][c][k] = Score(groups[g][c], pick[k]);
        };
        for (std::size_t g = 0; g < groups.size(); ++g) score[g].resize(groups[g].size());
        for (std::size_t k = 0; k < pick.size(); ++k) rescore(k);
        for (int pass = 0; pass < 30; ++pass) {
            bool moved = false;
            for (std::size_t k = 0; k < pick.size(); ++k) {
                const auto& pool = groups[k];
                const auto& s = score[k];
                double current = Crowding(pick[k], pick, k);
                std::size_t best = pool.size();
                for (std::size_t c = 0; c < pool.size(); ++c) {
                    double e = 0;
                    for (std::size_t j = 0; j < pick.size(); ++j)
                        if (j != k) e += std::exp(-s[c][j] / kSoftness);
                    if (e < current - 1e-12) current = e, best = c;
                }
                if (best == pool.size()) continue;
                pick[k] = pool[best];
                rescore(k);
                moved = true;
            }
            if (!moved) break;
        }
    }

    // Then each pick steps through sRGB by 8, 4, 2 and 1 while that helps.
    void Refine(std::vector<Seen>& pick) const {
        for (double step : {8.0, 4.0, 2.0, 1.0}) {
            for (int pass = 0; pass < 4; ++pass) {
                bool moved = false;
                for (std::size_t k = 0; k < pick.size(); ++k) {
                    double current = Crowding(pick[k], pick, k);
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dg = -1; dg <= 1; ++dg)
                            for (int db = -1; db <= 1; ++db) {
                                // From where the pick is now: it may walk on
                                // within one sweep.
                                const Rgb o = pick[k].rgb;
                                Seen c;
                                unsigned slots = 0;
                                if (!Fits({o.r + dr * step, o.g + dg * step, o.b + db * step}, c, slots) || !(slots & (1u << k))) continue;
                                const double e = Crowding(c, pick, k);
                                if (e < current - 1e-12) current = e, pick[k] = c, moved = true;
                            }
                }
                if (!moved) break;
            }
        }
    }

    const Theme& theme_;
    const std::vector<Seen>& wall_;
    std::vector<Seen> anchors_;
};

}  // namespace

PaletteReport Measure(const std::vector<std::string>& colors) {
    std::vector<Seen> seen;
    for (const auto& c : colors) seen.push_back(See(ParseHtmlColor(c)));
    const std::vector<Seen> wall = Wallpapers();
    PaletteReport r{1e9, 1e9, 1e9, 1e9};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            r.normal = std::min(r.normal, Apart(seen[i], seen[j], 0));
            r.deutan = std::min(r.deutan, Apart(seen[i], seen[j], 1));
            r.protan = std::min(r.protan, Apart(seen[i], seen[j], 2));
        }
        for (const Seen& w : wall) r.wallpaper = std::min(r.wallpaper, AnyVision(seen[i], w));
    }
    return r;
}

std::string ColorName(const Rgb& c) { return NameOf(c); }

const std::vector<std::string>& ClassicColorNames() {
    static const std::vector<std::string> names = {"lime",   "purple",  "red",  "cyan", "pink",   "dark green",
                                                   "orange", "magenta", "blue", "grey", "yellow", "brown"};
    return names;
}

std::vector<PaletteRow> BallThemePalettes() {
    const std::vector<std::string>& classic = ClassicColorNames();
    const std::vector<Theme> themes = {
        // classic: strong colours and a grey; no pale tints
        {7001, 1, [](double, double s, double, double L) { return s >= 0.5 || (s <= 0.1 && L >= 45 && L <= 70); }, classic, {}},
        // pastel
        {7002, 2, [](double, double s, double, double L) { return L >= 65 && s >= 0.15 && s <= 0.65; }, {},
         {"#5aff5a", "#e178ff", "#e18778", "#96ffff", "#ffffd2", "#78a5b4", "#a5a53c", "#a5d2ff", "#f0c3c3", "#69c396", "#a5d278", "#ff69b4"}},
        // neon
        {7003, 3, [](double, double s, double v, double) { return s >= 0.7 && v >= 0.85; }, {},
         {"#00ff00", "#e14bff", "#e10000", "#00e1e1", "#f06900", "#00e1a5", "#3cd2ff", "#ff4b69", "#e15a3c", "#2de169", "#e1a500", "#4bffe1"}},
        // jewel
        {7004, 4, [](double, double s, double v, double) { return s >= 0.5 && v >= 0.5 && v <= 0.85; }, {},
         {"#87b400", "#6987d2", "#873c00", "#69d2d2", "#d26978", "#788700", "#00d296", "#69b4d2", "#96694b", "#d29669", "#3ca596", "#d2d200"}},
        // candy
        {7005, 5, [](double, double s, double, double L) { return L >= 55 && L <= 88 && s >= 0.35; }, {},
         {"#00ff00", "#c35aff", "#a58769", "#96e1f0", "#009696", "#ff4b00", "#ffa5a5", "#a5b4ff", "#69f0d2", "#f069b4", "#d2b469", "#5a961e"}},
        // sunset and sea
        {7006, 6, [](double h, double s, double v, double) { return v >= 0.6 && s <= 0.75 && (h <= 75 || h >= 150); }, {},
         {"#ff4bff", "#d2ff4b", "#a5692d", "#e1d2d2", "#2da587", "#7887a5", "#c3a53c", "#96e1ff", "#3ce196", "#f05a78", "#d2a5c3", "#ffffe1"}},
    };
    const std::vector<Seen> wall = Wallpapers();
    std::vector<PaletteRow> rows;
    for (const Theme& t : themes) rows.push_back({t.id, Chooser(t, wall).Run(), t.wave});
    return rows;
}

}  // namespace Tovalen::LevelGen
