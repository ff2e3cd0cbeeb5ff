#pragma once
// A viewport (this node) that scrolls a content node (normally a child, with
// the viewport clipped by a ClipMask). The content position is the content
// node's anchored position; dragging moves it and it is kept inside bounds:
// content larger than the viewport never shows a gap at either end, smaller
// content sits at the top (vertical) or the left (horizontal). With inertia
// a released drag keeps moving at its last speed, slowing by
// decelerationRate per second (the fraction of speed left after one second),
// and stops at the bounds.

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
    bool inertia = true;
    float decelerationRate = 0.135f;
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
    Vec2 Velocity() const { return velocity_; }  // content units per second
    void StopMovement() { velocity_ = {0, 0}; }

    void Layout() override { Clamp(); }
    void Update(float dt) override;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerData&) override {
        dragging_ = true;
        velocity_ = dragMoved_ = {0, 0};
    }
    void OnDrag(const PointerData& p) override;
    void OnEndDrag(const PointerData&) override { dragging_ = false; }

private:
    // The content's bounds and the viewport's, both in viewport node space.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    // The correction that puts the content back inside the bounds.
    Vec2 Overshoot(const Rect& contentRect, const Rect& viewRect) const;
    void Clamp();
    // Moves the content (viewport space); returns the move it really made.
    Vec2 Move(Vec2 delta);
    bool dragging_ = false;
    Vec2 velocity_{0, 0};
    Vec2 dragMoved_{0, 0};  // drag movement since the last Update
};

}  // namespace Tovalen::Engine
