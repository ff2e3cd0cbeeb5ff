#pragma once
// The base of everything attached to a node. Three optional steps, kept
// apart: Update (animation, once per Scene::Update), Draw (geometry into the
// frame's draw list) and pointer handling (a small state table per widget,
// driven by the scene's input router). Components are owned by their node.

#include <cstdint>

#include "Tovalen/Engine/Render/DrawList.h"
#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

class Node;
class Scene;

// What a drawing step knows about its node this frame.
struct DrawContext {
    Render::DrawList& list;
    Affine toCanvas;  // node space -> canvas units (y-down)
    Rect rect;        // the node's rectangle in node space (x, y = bottom-left)
    float alpha = 1;  // product of the enclosing opacity groups
    Scene& scene;

    Vec2 Canvas(Vec2 local) const { return toCanvas.Apply(local); }
    // The rectangle's corners on the canvas: top-left, top-right,
    // bottom-right, bottom-left (the draw list's quad order).
    void Corners(const Rect& r, Vec2 out[4]) const {
        out[0] = Canvas({r.x, r.y + r.h});
        out[1] = Canvas({r.x + r.w, r.y + r.h});
        out[2] = Canvas({r.x + r.w, r.y});
        out[3] = Canvas({r.x, r.y});
    }
};

// One pointer as a widget sees it. World positions are canvas units, y-up.
struct PointerData {
    int64_t id = 0;
    Vec2 world;       // now
    Vec2 pressWorld;  // where it went down
    Vec2 delta;       // since the last event (world)
};

class Component {
public:
    explicit Component(Node& node) : node_(node) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return node_; }
    // Set by Node::RemoveComponent: the component is inert from then on and
    // deleted at the end of the frame.
    bool IsRemoved() const { return removed_; }
    // False when the widget's own flag or an enclosing opacity group says so.
    bool IsInteractableInHierarchy() const;

    // Layout runs top-down before Update and before drawing (layout groups,
    // scroll lists place their children here).
    virtual void Layout() {}
    virtual void Update(float /*dt*/) {}
    virtual void Draw(DrawContext& /*ctx*/) {}
    // Does this component draw something that takes taps (raycast target)?
    virtual bool IsRaycastTarget() const { return false; }

    // Pointer: a component that returns true from HandlesPress receives
    // down/up/click; from HandlesDrag it can take a drag (after a small
    // movement, or at once when DragsAtOnce).
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool DragsAtOnce() const { return false; }
    virtual bool Interactable() const { return true; }
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnClick(const PointerData&) {}
    virtual void OnPressCancelled() {}  // a drag or an input block took the press
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}

    // Watching presses without taking them (a button's tap sound): an
    // observer on the node of the press handler a press lands on hears of
    // the press also when that handler is not interactable, and of its end
    // (release, drag or cancel) once.
    virtual bool ObservesPress() const { return false; }
    virtual void OnPressObserved(const PointerData&, bool /*interactable*/) {}
    virtual void OnPressEnded() {}

private:
    friend class Node;
    Node& node_;
    bool removed_ = false;
};

}  // namespace Tovalen::Engine
