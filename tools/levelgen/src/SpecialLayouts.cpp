/*
 * Builds the cup arrangements of the special levels and tests whether cups at given positions fit
 * the board. Build joins each cup set into one list sorted tallest first, Arrange turns that list
 * into positions in three styles, and CheckPlacement decides which results are kept. PreviewOf
 * shrinks a finished layout into a picture row. Positions travel as text with one decimal, and
 * pos[i] belongs to caps[i] throughout, so neither list may be reordered alone.
 */
#include "SpecialLayouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Tovalen::LevelGen {

namespace {

std::string Fmt(double x, double y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f,%.1f", x, y);
    return buf;
}

enum class Style { Rows, Arch, Stagger };

// Cups in rows of one height each (tallest row on top, at most `perRow`
// cups), rows centred; Arch lifts a row's middle, Stagger sets every other
// cup down.
std::vector<std::string> Arrange(const std::vector<int>& caps, Style style) {
    // Only the last row is compared, so cups of equal size must be neighbours in caps. For
    // 8,8,8,8,8,6,6,4,4,4 the rows hold 5, 2 and 3 cups.
    std::vector<std::vector<int>> rows;
    for (int c : caps) {
        const int perRow = 7;
        if (rows.empty() || CupHeight(rows.back().front()) != CupHeight(c) || static_cast<int>(rows.back().size()) >= perRow)
            rows.push_back({});
        rows.back().push_back(c);
    }
    // Two short rows of different heights share a line when they fit.
    std::vector<std::vector<int>> lines;
    // In that example the rows of 2 and 3 join into a second line of five. Joining only appends,
    // so the positions still come out in the order of caps.
    for (auto& r : rows) {
        if (!lines.empty() && lines.back().size() + r.size() <= 7 && lines.back().size() <= 3 && r.size() <= 3)
            lines.back().insert(lines.back().end(), r.begin(), r.end());
        else
            lines.push_back(r);
    }
    const double gapY = style == Style::Rows ? 40 : 60;
    double total = 0;
    std::vector<double> lineHeight;
    for (auto& l : lines) {
        double h = 0;
        for (int c : l) h = std::max(h, CupHeight(c));
        // The line grows by the same 40 or 50 that is added to y below; without it the lifted cups
        // would reach into the gap above.
        if (style == Style::Stagger && l.size() > 1) h += 40;
        if (style == Style::Arch && l.size() > 2) h += 50;
        lineHeight.push_back(h);
        total += h;
    }
    // Needs at least one cup: size() is unsigned, so zero lines would wrap to a huge gap.
    total += gapY * static_cast<double>(lines.size() - 1);
    std::vector<std::string> pos;
    double top = total / 2;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& l = lines[li];
        const double n = static_cast<double>(l.size());
        // Seven cups get a pitch of 955 / 6, which puts the outer centres at 477.5 and their edges
        // exactly at 540. The max keeps a single cup from dividing by zero.
        const double pitch = std::min(200.0, (2 * kBoardHalfWidth - kCupWidth) / std::max(1.0, n - 1));
        const double rowBottom = top - lineHeight[li];
        for (std::size_t i = 0; i < l.size(); ++i) {
            const double x = (static_cast<double>(i) - (n - 1) / 2) * pitch;
            // Cups stand on the line's floor, so shorter cups line up at the base.
            double y = rowBottom + CupHeight(l[i]) / 2;
            if (style == Style::Stagger && i % 2 == 1) y += 40;
            if (style == Style::Arch && n > 2) {
                // u runs from -1 to 1 across the line, so five cups rise by 0, 37.5, 50, 37.5 and
                // 0.
                const double u = x / std::max(1.0, (n - 1) / 2 * pitch);
                y += 50 * (1 - u * u);
            }
            pos.push_back(Fmt(x, y));
        }
        top = rowBottom - gapY;
    }
    return pos;
}

std::vector<SpecialLayout> Build() {
    std::vector<SpecialLayout> out;
    // Layouts 1 and 2: the ordinary one-row arrangement (positions are not
    // read in play; they serve the preview).
    const double positionX[8] = {-470, -450, -435, -370, -285, -190, -100, 0};
    const double spaceX[8] = {135, 150, 175, 185, 190, 190, 200, 0};
    for (int n : {6, 8}) {
        SpecialLayout l;
        l.id = static_cast<int>(out.size()) + 1;
        l.caps.assign(static_cast<std::size_t>(n), 4);
        // Both tables are indexed by 8 - n: six cups start at -435 and step by 175 up to 440.
        for (int i = 0; i < n; ++i) l.pos.push_back(Fmt(positionX[8 - n] + spaceX[8 - n] * i, 0));
        out.push_back(l);
    }
    struct Set {
        int family;
        CupSet cups;
    };
    const std::vector<Set> sets = {
        {3, {{6, 6, 6, 3, 3}, {6, 6, 3}}},
        {3, {{6, 6, 4, 4, 4}, {6, 6, 6, 4}}},
        {3, {{4, 4, 4, 3, 3, 3, 3}, {4, 4, 4, 4, 3}}},
        {3, {{6, 6, 6, 6, 4, 4, 4}, {6, 6, 6, 4}}},
        {4, {{8, 8, 4, 4}, {8, 8, 4}}},
        {4, {{8, 8, 6, 6, 4}, {8, 8, 8, 4}}},
        {4, {{8, 8, 8, 4, 4}, {8, 8, 4}}},
        {4, {{8, 8, 8, 8, 4, 4}, {8, 8, 4}}},
    };
    for (const Set& s : sets) {
        std::vector<int> caps = s.cups.filled;
        caps.insert(caps.end(), s.cups.empty.begin(), s.cups.empty.end());
        caps.push_back(*std::min_element(s.cups.empty.begin(), s.cups.empty.end()));  // the added cup
        std::stable_sort(caps.begin(), caps.end(), std::greater<>());
        for (Style style : {Style::Rows, Style::Arch, Style::Stagger}) {
            SpecialLayout l;
            // The id counts the layouts kept so far, so a dropped style leaves no gap. Changing a
            // set or a board constant can therefore renumber every later layout.
            l.id = static_cast<int>(out.size()) + 1;
            l.family = s.family;
            l.cups = s.cups;
            l.caps = caps;
            // For 8,8,6,6,4 with 8,8,8,4, Rows is 1411 high and reaches 705.5, but Arch is 1531
            // high and reaches 765.5, beyond the limit of 720.
            l.pos = Arrange(caps, style);
            // A style that does not fit these cups is left out.
            if (CheckPlacement(l.caps, l.pos).empty()) out.push_back(std::move(l));
        }
    }
    return out;
}

}  // namespace

const std::vector<SpecialLayout>& SpecialLayouts() {
    static const std::vector<SpecialLayout> layouts = Build();
    return layouts;
}

PreviewRow PreviewOf(const SpecialLayout& l) {
    PreviewRow p;
    p.Id = l.id;
    for (std::size_t i = 0; i < l.caps.size(); ++i) {
        double x = 0, y = 0;
        std::sscanf(l.pos[i].c_str(), "%lf,%lf", &x, &y);
        p.Pos.push_back(Fmt(x * kPreviewScale, y * kPreviewScale));
        // A sorted look: two colours a cup, the lower half and the upper.
        std::string tube;
        const int cap = l.caps[i];
        for (int j = 0; j < cap; ++j) {
            // A cup of 3 at index 0 becomes "0,5,5", since cap / 2 rounds down.
            const int colour = static_cast<int>(j < cap / 2 ? i % 12 : (i + 5) % 12);
            tube += (j ? "," : "") + std::to_string(colour);
        }
        p.Tube.push_back(tube);
    }
    return p;
}

std::string CheckPlacement(const std::vector<int>& caps, const std::vector<std::string>& pos, double scale) {
    if (caps.size() != pos.size()) return "positions " + std::to_string(pos.size()) + " for " + std::to_string(caps.size()) + " cups";
    struct Rect {
        double x0, y0, x1, y1;
    };
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < caps.size(); ++i) {
        double x = 0, y = 0;
        char tail = 0;
        // The extra %c catches trailing text: "1.0,2.0x" converts three fields instead of two and
        // is refused.
        if (std::sscanf(pos[i].c_str(), "%lf,%lf%c", &x, &y, &tail) != 2) return "bad position \"" + pos[i] + "\"";
        const double w = kCupWidth * scale / 2, h = CupHeight(caps[i]) * scale / 2;
        const Rect r{x - w, y - h, x + w, y + h};
        if (r.x0 < -kBoardHalfWidth * scale || r.x1 > kBoardHalfWidth * scale || r.y0 < -kBoardHalfHeight * scale || r.y1 > kBoardHalfHeight * scale)
            return "cup " + std::to_string(i) + " leaves the board";
        for (std::size_t j = 0; j < rects.size(); ++j) {
            const Rect& o = rects[j];
            // The comparisons are strict, so cups may touch without counting as overlapping.
            if (r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1)
                return "cups " + std::to_string(j) + " and " + std::to_string(i) + " overlap";
        }
        rects.push_back(r);
    }
    return "";
}

}  // namespace Tovalen::LevelGen
