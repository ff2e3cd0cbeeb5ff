/*
 * Turns pointer events into calls on the components under them, keeping one press record per
 * pointer id from down to up or cancel. Down looks for the nearest press handler and the nearest
 * drag handler, from the hit node up through its parents. A move beyond the slop hands the pointer
 * to the drag handler, and an up ends the drag or may click. Callbacks can destroy nodes, so a
 * record holds a node handle beside each component pointer, and later events check the pair again.
 * Blocking cancels the presses in progress.
 */
#include "Tovalen/Engine/Scene/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

namespace {

Component* FirstOn(const Node& node, bool (Component::*test)() const) {
    for (const auto& c : node.Components())
        if (!c->IsRemoved() && (c.get()->*test)()) return c.get();
    return nullptr;
}

}  // namespace

// c may point to a component that is gone, so it is compared with the components the node owns now
// before it is followed.
Component* InputRouter::Alive(NodeHandle node, Component* c) const {
    Node* n = scene_.Resolve(node);
    if (!n || !c || n->IsDestroying()) return nullptr;
    for (const auto& owned : n->Components())
        if (owned.get() == c) return c->IsRemoved() ? nullptr : c;
    return nullptr;
}

void InputRouter::HandleWindowEvent(const PointerEvent& windowEvent) {
    PointerEvent e = windowEvent;
    const Vec2 c = mapping_.WindowToCanvas({e.x, e.y});
    e.x = c.x;
    e.y = c.y;
    HandleCanvasEvent(e);
}

void InputRouter::Tap(Vec2 canvas) {
    HandleCanvasEvent({PointerPhase::Down, 0, canvas.x, canvas.y});
    HandleCanvasEvent({PointerPhase::Up, 0, canvas.x, canvas.y});
}

void InputRouter::TapNode(const Node& node) {
    const Rect r = CanvasBounds(scene_, node);
    Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

void InputRouter::EndObserved(const Press& p) {
    if (Node* n = scene_.Resolve(p.observed); n && !n->IsDestroying())
        for (const auto& c : n->Components())
            if (!c->IsRemoved() && c->ObservesPress()) c->OnPressEnded();
}

void InputRouter::Cancel(Press& p) {
    EndObserved(p);
    // A press that became a drag gets OnEndDrag with empty pointer data; OnPressCancelled goes to
    // one that did not.
    if (p.dragging) {
        if (Component* d = Alive(p.dragNode, p.drag)) d->OnEndDrag({});
    } else if (Component* c = Alive(p.target, p.press)) {
        c->OnPressCancelled();
    }
}

void InputRouter::CancelAll() {
    for (auto& [id, p] : presses_) Cancel(p);
    presses_.clear();
}

void InputRouter::HandleCanvasEvent(const PointerEvent& e) {
    const Vec2 world = scene_.CanvasToWorld({e.x, e.y});
    auto found = presses_.find(e.id);
    switch (e.phase) {
    case PointerPhase::Down: {
        // A down for an id that still has a record closes the old press first, even when blocked,
        // so its component is not left pressed.
        if (found != presses_.end()) {
            Cancel(found->second);
            presses_.erase(found);
        }
        if (IsBlocked()) return;
        Press p;
        p.pressWorld = p.lastWorld = world;
        Node* hit = scene_.HitTest(world);
        for (Node* n = hit; n && !p.press; n = n->Parent())
            if (Component* c = FirstOn(*n, &Component::HandlesPress)) {
                p.press = c;
                p.target = n->Handle();
            }
        for (Node* n = hit; n && !p.drag; n = n->Parent())
            if (Component* c = FirstOn(*n, &Component::HandlesDrag)) {
                p.drag = c;
                p.dragNode = n->Handle();
            }
        // A tap anywhere but on the focused field takes its focus away.
        if (TextInput* f = Focused(); f && static_cast<Component*>(f) != p.press) SetFocus(nullptr);
        // Tested after the focus step, so that a tap on empty canvas still blurs the field.
        if (!hit) return;
        const PointerData data{e.id, world, world, {0, 0}};
        if (p.press) {
            const bool interactable = p.press->IsInteractableInHierarchy();
            p.observed = p.target;
            for (const auto& c : p.press->GetNode().Components())
                if (!c->IsRemoved() && c->ObservesPress()) c->OnPressObserved(data, interactable);
            // Dropped only after the observers have heard of it: p.observed stays set, so they
            // still get OnPressEnded for a press on a disabled widget.
            if (!interactable) p.press = nullptr;
        }
        if (p.drag && !p.drag->IsInteractableInHierarchy()) p.drag = nullptr;
        if (p.press && p.press == p.drag && p.press->DragsAtOnce()) {
            p.dragging = true;
            p.press->OnPointerDown(data);
            p.press->OnBeginDrag(data);
        } else if (p.press) {
            p.press->OnPointerDown(data);
        }
        presses_[e.id] = p;
        return;
    }
    case PointerPhase::Move: {
        if (found == presses_.end()) return;
        Press& p = found->second;
        const PointerData data{e.id, world, p.pressWorld, world - p.lastWorld};
        // Updated even below the slop, so the first OnDrag carries just the latest step, not the
        // whole distance from the press.
        p.lastWorld = world;
        if (!p.dragging) {
            const Vec2 moved = world - p.pressWorld;
            if (!Alive(p.dragNode, p.drag) || std::hypot(moved.x, moved.y) <= kDragSlop) return;
            // The drag takes over: the press will not click.
            if (Component* c = Alive(p.target, p.press); c && c != p.drag) c->OnPressCancelled();
            p.dragging = true;
            p.drag->OnBeginDrag(data);
        }
        if (Component* d = Alive(p.dragNode, p.drag)) d->OnDrag(data);
        return;
    }
    case PointerPhase::Up: {
        if (found == presses_.end()) return;
        // Copied and erased before the callbacks run, since a handler that calls Block or
        // CancelAll would otherwise cancel this press again and empty the map it lives in.
        Press p = found->second;
        presses_.erase(found);
        const PointerData data{e.id, world, p.pressWorld, world - p.lastWorld};
        EndObserved(p);
        if (p.dragging) {
            if (Component* d = Alive(p.dragNode, p.drag)) {
                d->OnEndDrag(data);
                // A component that handles both the press and the drag was not sent
                // OnPressCancelled when the drag began, so it gets its OnPointerUp here, though no
                // click.
                if (d == p.press) d->OnPointerUp(data);
            }
            return;
        }
        Component* c = Alive(p.target, p.press);
        if (!c) return;
        c->OnPointerUp(data);
        // Released over the pressed widget (or inside it): a click. The
        // handler may destroy anything; nothing is used after it.
        Node* over = scene_.HitTest(world);
        if (over && over->IsDescendantOf(&c->GetNode())) c->OnClick(data);
        return;
    }
    case PointerPhase::Cancel:
        if (found == presses_.end()) return;
        Cancel(found->second);
        presses_.erase(found);
        return;
    }
}

void InputRouter::Block(std::string reason) {
    // Reasons may repeat: blocking twice with the same one takes two Unblock calls, as each erases
    // a single entry.
    blocks_.push_back(std::move(reason));
    CancelAll();
}

void InputRouter::Unblock(const std::string& reason) {
    auto it = std::find(blocks_.begin(), blocks_.end(), reason);
    if (it == blocks_.end()) {
        Plugin::Util::LogError("[Input] Unblock without a Block for '" + reason + "'");
        return;
    }
    blocks_.erase(it);
}

// The field may have been destroyed or removed since it took the focus, which then reads as no
// focus.
TextInput* InputRouter::Focused() const {
    return focus_ && Alive(focusNode_, focus_) ? focus_ : nullptr;
}

void InputRouter::SetFocus(TextInput* input) {
    focus_ = input;
    focusNode_ = input ? input->GetNode().Handle() : NodeHandle{};
}

}  // namespace Tovalen::Engine
