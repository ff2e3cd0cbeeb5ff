#pragma once
// Tweens on scene nodes: move, scale, rotate, size and fade, with the node's
// handle as the tween target. Every write first resolves the handle, so a
// node destroyed mid-tween stops its tweens and is never touched, whether
// or not anyone kills them. KillNodeTweens(node) kills by the same key.
//
// Each returns the tween for chaining (SetEase, SetDelay, OnComplete, ...),
// or an empty Tween when the node is already gone.

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::Engine {

// The target key of a node's tweens: its handle, which no other node reuses.
TweenTarget NodeTarget(const Scene& scene, NodeHandle node);

Tween DoMove(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 anchoredPosition, double duration);
Tween DoMoveWorld(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 worldPosition, double duration);
Tween DoScale(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 scale, double duration);
Tween DoScale(TweenManager& tweens, Scene& scene, NodeHandle node, float scale, double duration);
Tween DoRotate(TweenManager& tweens, Scene& scene, NodeHandle node, float degrees, double duration);
Tween DoSize(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 sizeDelta, double duration);
// The node's OpacityGroup alpha (a group is added when it has none).
Tween DoFade(TweenManager& tweens, Scene& scene, NodeHandle node, float alpha, double duration);
// The colour of the node's Image (Text when it has no image); an empty Tween
// when it has neither.
Tween DoColor(TweenManager& tweens, Scene& scene, NodeHandle node, Color color, double duration);

int KillNodeTweens(TweenManager& tweens, NodeHandle node, bool complete = false);

}  // namespace Tovalen::Engine
