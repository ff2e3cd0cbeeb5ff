#pragma once
// A virtualised vertical list on a ScrollRect's node: `itemCount` rows of
// `itemHeight`, of which only those in view (plus one either side) exist as
// cells. Cells are made once by `createCell` under the content node and
// reused as the list scrolls; `bind` fills a cell for a row index, and runs
// only when a cell takes a new row (or on Refresh).

#include <functional>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class RecyclingList : public Component {
public:
    using Component::Component;

    // More rows than this are never in view at once (a cap against a
    // viewport far taller than its rows).
    static constexpr int kMaxCells = 256;

    float itemHeight = 100;
    float spacing = 0;
    std::function<Node&(Node& content)> createCell;
    std::function<void(Node& cell, int index)> bind;

    int ItemCount() const { return count_; }
    void SetItemCount(int count);
    // Binds every visible cell again (the data changed).
    void Refresh();
    void ScrollToIndex(int index);
    // The cell showing a row, or null when that row is out of view.
    Node* CellFor(int index) const;
    int CellCount() const { return static_cast<int>(cells_.size()); }

    void Layout() override;

private:
    struct Cell {
        NodeHandle node;
        int index = -1;
    };
    std::vector<Cell> cells_;
    int count_ = 0;
    bool rebindAll_ = false;
};

}  // namespace Tovalen::Engine
