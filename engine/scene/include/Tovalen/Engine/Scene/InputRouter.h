#pragma once
// Pointer input for the scene: events in canvas units are hit-tested top-down
// and delivered to the widget that handles them (the hit node or its nearest
// ancestor with a pressable component). The state table per pointer:
//
//   Idle --down on a widget--> Pressed --moved > drag slop, a drag taker above--> Dragging
//   Pressed --up--> Idle (click when still over the widget)
//   Dragging --up--> Idle (end drag, no click)
//   any --cancel / input blocked--> Idle (press cancelled, drag ended)
//
// A global block (counted, with reasons) swallows new presses.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Tovalen/Engine/Core/Platform.h"
#include "Tovalen/Engine/Scene/CanvasMapping.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class Scene;
class Component;
class Node;

class InputRouter {
public:
    explicit InputRouter(Scene& scene) : scene_(scene) {}

    // Movement in canvas units before a press turns into a drag.
    static constexpr float kDragSlop = 12;

    // Window pixels through the mapping (set it on every resize).
    void SetMapping(const CanvasMapping& mapping) { mapping_ = mapping; }
    const CanvasMapping& Mapping() const { return mapping_; }
    void HandleWindowEvent(const PointerEvent& windowEvent);
    // Canvas units (y down), as `tap X Y` in a script gives them.
    void HandleCanvasEvent(const PointerEvent& canvasEvent);
    // A down and an up at one canvas point.
    void Tap(Vec2 canvas);
    // A tap at the centre of the node's canvas bounds (`tap-node PATH`).
    void TapNode(const Node& node);

    // Nested blocks: each Block needs its Unblock with the same reason.
    void Block(std::string reason);
    void Unblock(const std::string& reason);
    bool IsBlocked() const { return !blocks_.empty(); }
    const std::vector<std::string>& BlockReasons() const { return blocks_; }

    // The text input that has the keyboard (null when none).
    class TextInput* Focused() const;
    void SetFocus(class TextInput* input);

private:
    struct Press {
        NodeHandle target;  // node of the pressed component
        Component* press = nullptr;
        NodeHandle dragNode;
        Component* drag = nullptr;
        bool dragging = false;
        Vec2 pressWorld;
        Vec2 lastWorld;
        NodeHandle observed;  // the handler's node, whose observers hear the press
    };
    Component* Alive(NodeHandle node, Component* c) const;
    void Cancel(Press& p);
    void EndObserved(const Press& p);
    void CancelAll();

    Scene& scene_;
    CanvasMapping mapping_;
    std::map<int64_t, Press> presses_;
    std::vector<std::string> blocks_;
    NodeHandle focusNode_;
    class TextInput* focus_ = nullptr;
};

}  // namespace Tovalen::Engine
