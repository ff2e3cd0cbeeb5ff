/*
 * Positions the live children of its node, measures the box they cover, then scales and shifts the
 * node so that box fits its parent. ApplyLayout does all three steps when the tubes change; Layout
 * repeats only the fit when the parent's size differs from the last one fitted. The steps share
 * extentMin and extentMax, so tubes must be placed and have their cup heights before the box is
 * measured.
 */
#include "Game/BottleLayoutManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "Game/Tube.h"
#include "Tovalen/Engine/Scene/Node.h"

namespace Tovalen::Game {

namespace {

// Reads "x,y" with spaces allowed around either number. Trailing text such as "12px" fails, and
// since x may already be written when y fails, out counts only on true.
bool ParsePoint(const std::string& text, Engine::Vec2& out) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto parse = [](std::string_view part, float& v) {
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
        return r.ec == std::errc() && r.ptr == part.data() + part.size();
    };
    const std::string_view all(text);
    return parse(all.substr(0, comma), out.x) && parse(all.substr(comma + 1), out.y);
}

void Place(Engine::Node& node, Engine::Vec2 p) {
    node.SetAnchoredPosition(p);
    if (auto* tube = node.GetComponent<Tube>()) tube->OriginPos = p;
}

// The rectangles the tubes take at rest and lifted, from their recorded positions.
void Extent(const std::vector<Engine::Node*>& children, Engine::Vec2& lo, Engine::Vec2& hi) {
    // Starts inverted so the first child replaces both corners; ApplyLayout returns early on no
    // children, so the box does not stay that way.
    lo = {1e9f, 1e9f};
    hi = {-1e9f, -1e9f};
    for (const Engine::Node* child : children) {
        const Engine::Vec2 p = child->AnchoredPosition();
        const Engine::Vec2 size = child->Size();
        const Engine::Vec2 pivot = child->Pivot();
        const auto* tube = child->GetComponent<Tube>();
        // Only the top edge gets the lift: a cup 500 high reserves 100 above its resting
        // rectangle.
        const float lift = (tube ? tube->CupHeight() : size.y) * BottleLayoutManager::kLiftShare;
        lo.x = std::min(lo.x, p.x - size.x * pivot.x);
        hi.x = std::max(hi.x, p.x + size.x * (1 - pivot.x));
        lo.y = std::min(lo.y, p.y - size.y * pivot.y);
        hi.y = std::max(hi.y, p.y + size.y * (1 - pivot.y) + lift);
    }
}

}  // namespace

void BottleLayoutManager::Layout() {
    const Engine::Node* parent = GetNode().Parent();
    if (!parent) return;
    const Engine::Vec2 area = parent->Size();
    if (area.x != fittedArea_.x || area.y != fittedArea_.y) Fit();
}

void BottleLayoutManager::Fit() {
    Engine::Node& node = GetNode();
    const Engine::Node* parent = node.Parent();
    const Engine::Vec2 area = parent ? parent->Size() : Engine::Vec2{0, 0};
    // Stored before the early return below, so an area that cannot be fitted is not retried by
    // Layout until its size changes.
    fittedArea_ = area;
    const Engine::Vec2 size{extentMax.x - extentMin.x, extentMax.y - extentMin.y};
    if (!(area.x > 0 && area.y > 0 && size.x > 0 && size.y > 0)) return;
    // One scale for both axes keeps the layout's proportions; tubes never grow
    // past their drawn size.
    fitScale = std::min({1.0f, area.x / size.x, area.y / size.y});
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node.SetLocalScale({fitScale, fitScale});
    const Engine::Vec2 centre{(extentMin.x + extentMax.x) * 0.5f, (extentMin.y + extentMax.y) * 0.5f};
    // The area's centre, wherever its pivot is.
    const Engine::Vec2 pivot = parent->Pivot();
    const Engine::Vec2 mid{(0.5f - pivot.x) * area.x, (0.5f - pivot.y) * area.y};
    // Scaling also moves the tubes' centre, hence centre * fitScale: a box from y -250 to 350 has
    // its centre at 50, so at scale 0.5 the node sits 25 below mid.
    node.SetAnchoredPosition({mid.x - centre.x * fitScale, mid.y - centre.y * fitScale});
    if (onFit) onFit(node);
}

void BottleLayoutManager::ApplyLayout(bool isSpecial, int layout, bool isPet) {
    // Tubes of a board just destroyed stay children until the frame ends.
    std::vector<Engine::Node*> children;
    for (Engine::Node* child : GetNode().Children())
        if (!child->IsDestroying()) children.push_back(child);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const bool special = isSpecial && !isPet;
    // With an odd count the first row gets the extra tube: 7 tubes make rows of 4 and 3.
    int k = n <= maxPerRow ? n : (n + 1) / 2;
    rowHeight = 565;
    if (special) {
        std::vector<Engine::Vec2> points;
        if (layout != 1 && layout != 2 && layoutPositions) {
            for (const auto& text : layoutPositions(layout)) {
                Engine::Vec2 p;
                if (ParsePoint(text, p)) points.push_back(p);
            }
        }
        // Malformed strings were dropped above, so this counts usable points. Surplus points are
        // ignored; too few, or layouts 1 and 2, fall through to a single row.
        if (static_cast<int>(points.size()) >= n) {
            // Tallest cups take the first positions; equal heights keep their build order.
            std::vector<Engine::Node*> order = children;
            std::stable_sort(order.begin(), order.end(), [](const Engine::Node* a, const Engine::Node* b) {
                const auto* ta = a->GetComponent<Tube>();
                const auto* tb = b->GetComponent<Tube>();
                const float ha = ta ? ta->CupHeight() : a->Size().y;
                const float hb = tb ? tb->CupHeight() : b->Size().y;
                return ha > hb;
            });
            for (int i = 0; i < n; ++i) Place(*order[i], points[i]);
            Extent(children, extentMin, extentMax);
            Fit();
            return;
        }
        rowHeight = 665;
        k = n;
    }
    auto at = [](const std::array<float, 8>& table, int index) { return table[std::clamp(index, 0, 7)]; };
    const int r = n - k;
    // The tables are indexed by 8 minus the row's tube count. Four tubes read entry 4, start -285
    // and spacing 190, giving x = -285, -95, 95, 285; three read entry 5 and give -190, 0, 190.
    pos1 = at(positionX, 8 - k);
    if (r > 0) pos2 = at(positionX, 8 - r);
    const int rows = (n + k - 1) / k;
    // Centres the rows on y = 0: two rows 565 apart sit at 282.5 and -282.5.
    const float topY = static_cast<float>(rows - 1) * rowHeight * 0.5f;
    for (int i = 0; i < n; ++i) {
        const int d = i / k;
        const float spacing = at(spaceX, 8 - (d > 0 ? r : k));
        OffsetX = spacing;
        const float x = (d > 0 ? pos2 : pos1) + spacing * static_cast<float>(i % k);
        Place(*children[i], {x, topY - rowHeight * static_cast<float>(d)});
    }
    Extent(children, extentMin, extentMax);
    Fit();
}

}  // namespace Tovalen::Game
