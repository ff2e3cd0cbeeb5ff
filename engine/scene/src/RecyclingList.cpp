/*
 * Shows a long list with a small pool of cell nodes, moving each cell to a new row as the content
 * scrolls. Changes to the data only set a flag, and Layout does the work: it sizes the content,
 * finds the rows in view, frees cells outside them and binds free or new cells to the rows that
 * lack one. It needs a ScrollRect with content on the same node.
 */
#include "Tovalen/Engine/Scene/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

void RecyclingList::SetItemCount(int count) {
    count_ = std::max(0, count);
    rebindAll_ = true;
}

void RecyclingList::Refresh() { rebindAll_ = true; }

Node* RecyclingList::CellFor(int index) const {
    for (const Cell& c : cells_)
        if (c.index == index)
            if (Node* n = GetNode().GetScene().Resolve(c.node); n && n->ActiveSelf()) return n;
    return nullptr;
}

void RecyclingList::ScrollToIndex(int index) {
    ScrollRect* sr = GetNode().GetComponent<ScrollRect>();
    if (!sr || count_ == 0) return;
    const float stride = itemHeight + spacing;
    sr->SetContentPosition({0, stride * static_cast<float>(std::clamp(index, 0, count_ - 1))});
    // Laid out at once, so that CellFor can find the row's cell without waiting for the next
    // frame.
    Layout();
}

void RecyclingList::Layout() {
    ScrollRect* sr = GetNode().GetComponent<ScrollRect>();
    Node* content = sr ? sr->Content() : nullptr;
    if (!content || itemHeight <= 0) return;
    Scene& scene = GetNode().GetScene();
    const float stride = itemHeight + spacing;
    // There is no gap after the last row: 10 rows of 40 with spacing 5 give 445.
    const float total = count_ > 0 ? static_cast<float>(count_) * stride - spacing : 0;
    // Once the content has these anchors and pivot, later passes leave its scroll position alone.
    if (!(content->AnchorMin() == Vec2{0, 1}) || !(content->AnchorMax() == Vec2{1, 1}) ||
        !(content->Pivot() == Vec2{0.5f, 1})) {
        // Taking the content over: rows hang from its top edge, scrolled to the top.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
    }
    content->SetSizeDelta({0, total});
    sr->Layout();  // clamp to the new size before reading the position

    const float offset = std::max(0.0f, content->AnchoredPosition().y);
    const float view = GetNode().Size().y;
    // Row numbers are clamped as floats before the cast: sizes from a layout
    // may be anything finite.
    const auto rowAt = [&](float y) {
        return static_cast<int>(std::clamp(std::floor(y / stride), -1.0f, static_cast<float>(count_)));
    };
    // One extra row is kept on either side. With a stride of 45, an offset of 100 and a view of
    // 200, rows 2 to 6 are in view and 1 to 7 get cells. An empty list gives last = -1, so the
    // loop does not run.
    const int first = std::max(0, rowAt(offset) - 1);
    const int last = std::min({count_ - 1, rowAt(offset + view) + 1, first + kMaxCells - 1});

    // Cells whose nodes were destroyed elsewhere go first, because the code below uses a resolved
    // cell without a null check.
    std::erase_if(cells_, [&](const Cell& c) { return !scene.Resolve(c.node); });
    // Free the cells whose rows left the window.
    for (Cell& c : cells_)
        if (rebindAll_ || c.index < first || c.index > last) c.index = -1;
    // Cells that kept their row are not bound again; a full rebind has just freed them all.
    rebindAll_ = false;
    for (int row = first; row <= last; ++row) {
        auto has = std::find_if(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.index == row; });
        if (has != cells_.end()) continue;
        auto spare = std::find_if(cells_.begin(), cells_.end(), [](const Cell& c) { return c.index < 0; });
        if (spare == cells_.end()) {
            if (!createCell) {
                Plugin::Util::LogError("[RecyclingList] '" + GetNode().Path() + "' has no createCell");
                return;
            }
            Node& made = createCell(*content);
            if (made.Parent() != content) made.SetParent(content, false);
            cells_.push_back({made.Handle(), -1});
            // Taken again after push_back, which may have moved the storage.
            spare = cells_.end() - 1;
        }
        spare->index = row;
        Node* cell = scene.Resolve(spare->node);
        cell->SetActive(true);
        cell->SetAnchors({0, 1}, {1, 1});
        cell->SetPivot({0.5f, 1});
        cell->SetSizeDelta({0, itemHeight});
        // Up is positive, so rows hang downwards: row 3 with a stride of 45 sits at -135.
        cell->SetAnchoredPosition({0, -static_cast<float>(row) * stride});
        if (bind) bind(*cell, row);
    }
    // Leftovers are hidden last, so a cell reused in this pass is not switched off and on.
    for (const Cell& c : cells_)
        if (c.index < 0)
            if (Node* n = scene.Resolve(c.node)) n->SetActive(false);
}

}  // namespace Tovalen::Engine
