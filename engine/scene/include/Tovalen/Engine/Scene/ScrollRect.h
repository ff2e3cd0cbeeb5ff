#pragma once
// A viewport (this node) that scrolls a content node (normally a child, with
// the viewport clipped by a ClipMask). The content position is the content
// node's anchored position; dragging moves it and it is kept inside bounds:
// content larger than the viewport never shows a gap at either end, smaller
// content sits at the top (vertical) or the left (horizontal).

#include <functional>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class ScrollRect : public Component {
public:
    using Component::Component;

    NodeHandle content;
    bool horizontal = false;
    bool vertical = true;
    std::function<void(Vec2)> onValueChanged;  // the new content position

    Node* Content() const;
    Vec2 ContentPosition() const;
    // Clamped to the bounds; notifies when it moved.
    void SetContentPosition(Vec2 position);
    // 0..1 along each scrolling axis: y 1 = top, x 0 = left.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 normalized);
    // The smallest move that brings the item (a descendant of the content)
    // fully into view, `margin` units from the edges; no move when it is in
    // view already.
    void ScrollToItem(const Node& item, float margin = 0);
    bool IsDragging() const { return dragging_; }

    void Layout() override { Clamp(); }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerData&) override { dragging_ = true; }
    void OnDrag(const PointerData& p) override;
    void OnEndDrag(const PointerData&) override { dragging_ = false; }

private:
    // The content's bounds and the viewport's, both in viewport node space.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    // The correction that puts the content back inside the bounds.
    Vec2 Overshoot(const Rect& contentRect, const Rect& viewRect) const;
    void Clamp();
    bool dragging_ = false;
};

}  // namespace Tovalen::Engine
