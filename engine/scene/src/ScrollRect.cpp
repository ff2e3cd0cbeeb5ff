/*
 * Scrolls a content node behind a viewport, by code, by drag and by gliding on after a drag.
 * Limits are measured in the viewport's space, and a shift is then converted to the space of the
 * content's parent. Moves end in Clamp, and listeners are told only if the position really changed
 * after it. Drag events add up the distance travelled, which Update turns into a speed and later
 * spends as the glide.
 */
#include "Tovalen/Engine/Scene/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {
namespace {

// Bounds of a node's rectangle in another node's space.
Rect BoundsIn(const Node& space, const Node& node) {
    // Goes through world space, so the two nodes may sit anywhere in the tree. The result is the
    // upright box around the mapped corners.
    const Affine m = space.WorldMatrix().Inverse() * node.WorldMatrix();
    const Rect r = node.LocalRect();
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (const Vec2& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Node* ScrollRect::Content() const { return GetNode().GetScene().Resolve(content); }

Vec2 ScrollRect::ContentPosition() const {
    const Node* c = Content();
    return c ? c->AnchoredPosition() : Vec2{0, 0};
}

bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) const {
    const Node* c = Content();
    if (!c) return false;
    contentRect = BoundsIn(GetNode(), *c);
    viewRect = GetNode().LocalRect();
    return true;
}

// Returns the shift that brings the content back within its limits, or zero. With a view from -50
// to 50 and content 300 high whose top is at 30, the top falls short by 20 and d.y is 20. Content
// that fits is aligned to the top and left edges.
Vec2 ScrollRect::Overshoot(const Rect& c, const Rect& v) const {
    Vec2 d{0, 0};
    if (vertical) {
        const float cTop = c.y + c.h, vTop = v.y + v.h;
        if (c.h <= v.h || cTop < vTop) d.y = vTop - cTop;
        else if (c.y > v.y) d.y = v.y - c.y;
    }
    if (horizontal) {
        const float cRight = c.x + c.w, vRight = v.x + v.w;
        if (c.w <= v.w || c.x > v.x) d.x = v.x - c.x;
        else if (cRight < vRight) d.x = vRight - cRight;
    }
    return d;
}

namespace {
// Moves the content by a vector given in the viewport's space.
void MoveContent(const Node& viewport, Node& content, Vec2 delta) {
    if (delta.x == 0 && delta.y == 0) return;
    const Affine parentWorld = content.Parent() ? content.Parent()->WorldMatrix() : Affine{};
    // Converted as a vector, so scale and rotation between the two spaces count but their offset
    // does not.
    const Vec2 d = (parentWorld.Inverse() * viewport.WorldMatrix()).ApplyVector(delta);
    content.SetAnchoredPosition(content.AnchoredPosition() + d);
}
}  // namespace

void ScrollRect::Clamp() {
    Rect c, v;
    if (!Bounds(c, v)) return;
    MoveContent(GetNode(), *Content(), Overshoot(c, v));
}

void ScrollRect::SetContentPosition(Vec2 position) {
    Node* c = Content();
    if (!c) return;
    velocity_ = {0, 0};  // a position set from code ends any glide
    const Vec2 before = c->AnchoredPosition();
    c->SetAnchoredPosition(position);
    Clamp();
    // Compared after clamping, so a request that is clamped back to the old place raises no event.
    if (!(c->AnchoredPosition() == before) && onValueChanged) onValueChanged(c->AnchoredPosition());
}

// x runs from 0 at the left to 1 at the right, y from 1 at the top to 0 at the bottom. Content 300
// high in a view of 100 has a range of 200, so a top edge 50 above the view gives 0.75. An axis
// with nothing to scroll reports its start.
Vec2 ScrollRect::NormalizedPosition() const {
    Rect c, v;
    if (!Bounds(c, v)) return {0, 1};
    const float rangeX = c.w - v.w, rangeY = c.h - v.h;
    return {rangeX > 0 ? std::clamp((v.x - c.x) / rangeX, 0.0f, 1.0f) : 0.0f,
            rangeY > 0 ? std::clamp(1 - (c.y + c.h - (v.y + v.h)) / rangeY, 0.0f, 1.0f) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    Rect c, v;
    Node* node = Content();
    if (!Bounds(c, v)) return;
    Vec2 d{0, 0};
    if (horizontal && c.w > v.w) d.x = (v.x - std::clamp(n.x, 0.0f, 1.0f) * (c.w - v.w)) - c.x;
    if (vertical && c.h > v.h) {
        // The inverse of NormalizedPosition: 0.75 with a range of 200 wants the top edge 50 above
        // the view.
        const float wantTop = v.y + v.h + (1 - std::clamp(n.y, 0.0f, 1.0f)) * (c.h - v.h);
        d.y = wantTop - (c.y + c.h);
    }
    SetContentPosition(node->AnchoredPosition() + d);
}

void ScrollRect::ScrollToItem(const Node& item, float margin) {
    Node* c = Content();
    if (!c || !item.IsDescendantOf(c)) return;
    velocity_ = {0, 0};
    const Rect it = BoundsIn(GetNode(), item);
    const Rect v = GetNode().LocalRect();
    Vec2 d{0, 0};
    if (vertical) {
        // The shortest move that shows the item with its margin; an item already in view does not
        // move. The top edge is tested first, so it wins when the item is taller than the view.
        if (it.y + it.h + margin > v.y + v.h) d.y = v.y + v.h - (it.y + it.h + margin);
        else if (it.y - margin < v.y) d.y = v.y - (it.y - margin);
    }
    if (horizontal) {
        if (it.x - margin < v.x) d.x = v.x - (it.x - margin);
        else if (it.x + it.w + margin > v.x + v.w) d.x = v.x + v.w - (it.x + it.w + margin);
    }
    const Vec2 before = c->AnchoredPosition();
    MoveContent(GetNode(), *c, d);
    // Near the ends the clamp may take back part of the margin.
    Clamp();
    if (!(c->AnchoredPosition() == before) && onValueChanged) onValueChanged(c->AnchoredPosition());
}

// Returns the distance actually covered in the viewport's space, which falls short of d when a
// bound is reached. OnDrag and Update depend on that difference.
Vec2 ScrollRect::Move(Vec2 d) {
    Node* c = Content();
    if (!c) return {0, 0};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Rect before, view;
    Bounds(before, view);
    const Vec2 position = c->AnchoredPosition();
    MoveContent(GetNode(), *c, d);
    Clamp();
    Rect after;
    Bounds(after, view);
    if (!(c->AnchoredPosition() == position) && onValueChanged) onValueChanged(c->AnchoredPosition());
    return {after.x - before.x, after.y - before.y};
}

void ScrollRect::OnDrag(const PointerData& p) {
    // Adds the real travel, not the pointer's, so pulling against a bound builds up no speed.
    // Several events may add up before the next Update.
    dragMoved_ = dragMoved_ + Move(GetNode().WorldMatrix().Inverse().ApplyVector(p.delta));
}

void ScrollRect::Update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // The speed of the last frames of the drag, smoothed.
        const Vec2 now = dragMoved_ * (1.0f / dt);
        velocity_ = velocity_ * 0.5f + now * 0.5f;
        dragMoved_ = {0, 0};
        return;
    }
    // Below 1 unit per second on both axes the glide ends, since the decay alone would not reach
    // zero.
    if (!inertia || (std::abs(velocity_.x) < 1 && std::abs(velocity_.y) < 1)) {
        velocity_ = {0, 0};
        return;
    }
    const Vec2 wanted = velocity_ * dt;
    const Vec2 moved = Move(wanted);
    // A bound stops the axis it was reached on.
    if (std::abs(moved.x) < std::abs(wanted.x) * 0.5f) velocity_.x = 0;
    // Covering less than half the wanted distance counts as blocked, which leaves room for
    // rounding.
    if (std::abs(moved.y) < std::abs(wanted.y) * 0.5f) velocity_.y = 0;
    // The rate is the share of speed kept after one second, so the decay does not depend on the
    // frame rate: 0.25 over half a second keeps 0.5.
    velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
}

}  // namespace Tovalen::Engine
