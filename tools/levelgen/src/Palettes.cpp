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

// The smallest of the three visions' differences, where a dichromat's
// count for 1.5: with 12 colours their nearly two-dimensional colour space
// cannot keep up with normal vision, and the palettes should not be held to
// that level for everyone.
double Worst(const Seen& x, const Seen& y) { return std::min({Apart(x, y, 0), 1.5 * Apart(x, y, 1), 1.5 * Apart(x, y, 2)}); }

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

struct Theme {
    int id;
    int wave;
    // The theme's look, on HSV (h 0..360, s and v 0..1) and CIELAB lightness.
    std::function<bool(double h, double s, double v, double L)> look;
};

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

std::vector<std::string> Choose(const Theme& theme, const std::vector<Seen>& wall) {
    std::vector<Seen> pool;
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const Rgb c{double(r), double(g), double(b)};
                double h, s, v;
                Hsv(c, h, s, v);
                Seen seen = See(c);
                if (!theme.look(h, s, v, seen.lab[0].L)) continue;
                double w = 1e9;
                for (const Seen& x : wall) w = std::min(w, AnyVision(seen, x));
                // Far from every hidden-layer colour, so a liquid never
                // passes for a hidden layer.
                if (w >= 30) pool.push_back(seen);
            }
    if (pool.size() < 12) throw std::logic_error("theme " + std::to_string(theme.id) + ": too few candidate colours");
    // Farthest-first from the most chromatic candidate, then swaps while
    // the smallest difference grows. The first colours, which the early
    // levels use, are thus the most distinct.
    std::vector<std::size_t> pick;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (std::hypot(pool[i].lab[0].a, pool[i].lab[0].b) > std::hypot(pool[start].lab[0].a, pool[start].lab[0].b)) start = i;
    pick.push_back(start);
    while (pick.size() < 12) {
        std::size_t best = 0;
        double bestD = -1;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            double d = 1e9;
            for (std::size_t p : pick) d = std::min(d, Worst(pool[i], pool[p]));
            if (d > bestD) bestD = d, best = i;
        }
        pick.push_back(best);
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < pick.size(); ++k) {
            // Smallest difference among the others, then the best stand-in for k.
            double rest = 1e9;
            for (std::size_t i = 0; i < pick.size(); ++i)
                for (std::size_t j = i + 1; j < pick.size(); ++j)
                    if (i != k && j != k) rest = std::min(rest, Worst(pool[pick[i]], pool[pick[j]]));
            auto with = [&](std::size_t cand) {
                double d = rest;
                for (std::size_t j = 0; j < pick.size(); ++j)
                    if (j != k) d = std::min(d, Worst(pool[cand], pool[pick[j]]));
                return d;
            };
            double current = with(pick[k]);
            for (std::size_t i = 0; i < pool.size(); ++i) {
                const double d = with(i);
                if (d > current + 1e-9) current = d, pick[k] = i;
            }
        }
    }
    std::vector<std::string> out;
    for (std::size_t p : pick) out.push_back(Html(pool[p].rgb));
    return out;
}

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

std::vector<PaletteRow> BallThemePalettes() {
    const std::vector<Theme> themes = {
        {7001, 1, [](double, double s, double v, double) { return s >= 0.55 && v >= 0.7; }},             // classic: bright
        {7002, 2, [](double, double s, double, double L) { return L >= 65 && s >= 0.15 && s <= 0.65; }},  // pastel
        {7003, 3, [](double, double s, double v, double) { return s >= 0.7 && v >= 0.85; }},             // neon
        {7004, 4, [](double, double s, double v, double) { return s >= 0.5 && v >= 0.5 && v <= 0.85; }},  // jewel
        {7005, 5, [](double, double s, double, double L) { return L >= 55 && L <= 88 && s >= 0.35; }},   // candy
        {7006, 6, [](double h, double s, double v, double) { return v >= 0.6 && s <= 0.75 && (h <= 75 || h >= 150); }},  // sunset and sea
    };
    const std::vector<Seen> wall = Wallpapers();
    std::vector<PaletteRow> rows;
    for (const Theme& t : themes) rows.push_back({t.id, Choose(t, wall), t.wave});
    return rows;
}

}  // namespace Tovalen::LevelGen
