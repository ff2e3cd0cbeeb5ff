#pragma once
// The standard pop animations of windows, items and buttons. Each first
// stops the running animations of its target and runs in real time (the
// game's time scale does not slow it) unless noted; callbacks never run for
// a node that is gone.

#include <functional>
#include <vector>

#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

class Node;
class Scene;
class UIManager;

namespace UIExtensions {

using Callback = std::function<void()>;

// Scale 0 -> 1.15 (0.15 s) -> 1 (0.1 s; cb runs as this step starts)
// -> 1.01 (0.05 s) -> 1 (0.05 s, in game time).
void DoWindowOpen(UIManager& ui, Node& transform, Callback cb = {});
// Blocks all input (released after 15 s at the latest), scale -> 1.15
// (0.1 s) -> 0 (0.1 s), then releases input and runs cb.
void DoWindowClose(UIManager& ui, Node& transform, Callback cb = {});
// After delay: 0 -> 1.2 x scale (duration/2) -> scale (duration/2; cb as it starts).
void DoItemShow(UIManager& ui, Node& transform, Callback cb, float scale, double duration, double delay = 0);
// After delay: 0 -> 1.15 x scale (duration/3) -> scale (duration/3; cb as it
// starts) -> 1.01 x scale (duration/6) -> scale (duration/6, in game time).
void DoButtonShow(UIManager& ui, Node& transform, Callback cb, float scale, double duration, double delay = 0);
// After delay: 1 -> 1.15 x scale (duration/2) -> 0 (duration/2), then cb.
void DoButtonHide(UIManager& ui, Node& transform, Callback cb, float scale, double duration, double delay = 0);

// The interface elements under a window-pixel position, topmost first.
std::vector<Node*> Raycaster(UIManager& ui, Vec2 pixels);
int RaycasterCount(UIManager& ui, Vec2 pixels);

// The longest a window close keeps input blocked if it never finishes.
inline constexpr double kCloseBlockLimit = 15;

}  // namespace UIExtensions
}  // namespace Tovalen::Engine
