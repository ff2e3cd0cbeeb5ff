/*
 * Animates the length of a single image to show a stream pouring and then running out. The
 * constructor prepares an image of zero length, PlayFluidFlowAni tweens that length up for the
 * head or down to zero for the tail, and Clear removes the stream's whole node tree. The tween
 * reaches the node through its handle, so writes to a destroyed stream are skipped.
 */
#include "Game/FluidFlow.h"

#include <cmath>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::Game {

const std::map<int, float> FluidFlow::SPLIT_HEIGHT = {{3, 218.0f}, {4, 262.0f}, {6, 354.0f}, {8, 444.0f}};

FluidFlow::FluidFlow(Engine::Node& node, Engine::TweenManager& tweens) : Component(node), tweens_(tweens) {
    lineImage = node.GetComponent<Engine::Image>();
    if (!lineImage) lineImage = &node.AddComponent<Engine::Image>();
    lineImage->raycastTarget = false;
    // The asset may set a wider stream than the default.
    if (node.Size().x > 0) defaultLineWidth.x = node.Size().x;
    node.SetSize(defaultLineWidth);
    node.SetWorldPosition({0, 0});
}

void FluidFlow::SetColor(Engine::Color color) {
    if (lineImage) lineImage->color = color;
}

// The position moves by the pivot's shift, turned by the node's rotation, so the image stays in
// place: for an upright 10 by 200 image, pivot y from 1 to 0 moves the position down 200.
void FluidFlow::SetPivotKeep(Engine::Vec2 pivot) {
    Engine::Node& n = GetNode();
    const Engine::Vec2 size = n.Size();
    const Engine::Vec2 old = n.Pivot();
    const float dx = (pivot.x - old.x) * size.x;
    const float dy = (pivot.y - old.y) * size.y;
    const float t = n.Rotation() * 3.14159265358979f / 180.0f;
    const Engine::Vec2 pos = n.AnchoredPosition();
    n.SetPivot(pivot);
    n.SetAnchoredPosition({pos.x + dx * std::cos(t) - dy * std::sin(t), pos.y + dx * std::sin(t) + dy * std::cos(t)});
}

void FluidFlow::PlayFluidFlowAni(Engine::Vec2 from, Engine::Vec2 to, float seconds, bool isTail, int split,
                                 std::function<void()> done) {
    duration = seconds;
    onComplete = std::move(done);
    Engine::Node& n = GetNode();
    if (!isTail) {
        const auto it = SPLIT_HEIGHT.find(split);
        // With 4 layers and to.y = -100 the length is |262 + 100| = 362.
        height = it == SPLIT_HEIGHT.end() ? 0.0f : std::fabs(it->second - to.y);
        n.SetPivot({0.5f, 1});
        n.SetAnchoredPosition(from);
    } else {
        height = 0;
        SetPivotKeep({0.5f, 0});
    }
    const Engine::NodeHandle handle = n.Handle();
    Engine::Scene* scene = &n.GetScene();
    auto alive = [scene, handle] { return scene->IsAlive(handle); };
    Engine::TweenTarget target{reinterpret_cast<const void*>(static_cast<uintptr_t>(handle.value)), alive};
    // Head and tail drive the same height, so a running head must stop before the tail starts.
    tweens_.KillTarget(target.key);
    tweens_
        .To<float>(
            target, [scene, handle] { auto* m = scene->Resolve(handle); return m ? m->Size().y : 0.0f; },
            [scene, handle](const float& v) {
                if (auto* m = scene->Resolve(handle)) m->SetSize({m->Size().x, v});
            },
            height, duration)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] {
            if (onComplete) {
                // Moved out and cleared before the call, since the callback may destroy this
                // stream.
                auto fn = std::move(onComplete);
                onComplete = nullptr;
                fn();
            }
        });
}

void FluidFlow::Clear() {
    Engine::Node* root = GetNode().Parent();
    if (!root) return;
    // Called before Destroy, while the root's handle can still be matched in the list.
    if (onClear) onClear(*root);
    root->Destroy();
}

}  // namespace Tovalen::Game
