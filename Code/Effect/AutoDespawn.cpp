/*
 * Counts down on a pooled node and then hands it back to the Pool component of the pool's node.
 */
#include "Effect/AutoDespawn.h"

#include "Tovalen/Engine/Scene/NodeTweens.h"

namespace Tovalen::Effect {

AutoDespawn::AutoDespawn(Engine::Node& node, Engine::TweenManager& tweens, Engine::NodeHandle pool, float time)
    : Component(node), destroyTime(time), tweens_(tweens), pool_(pool) {}

void AutoDespawn::StartTimer() {
    timer_.Kill();
    Engine::Scene& scene = GetNode().GetScene();
    const Engine::NodeHandle self = GetNode().Handle();
    // Bound to the instance: destroyed with it, the timer goes too.
    timer_ =
        tweens_.Empty(destroyTime, Engine::NodeTarget(scene, self)).SetUnscaledTime().OnComplete([&scene, self, this] {
            // Cleared before Despawn, so that OnPoolDespawn finds no running timer to kill from
            // inside its own callback.
            timer_ = {};
            Engine::Node* pool = scene.Resolve(pool_);
            Engine::Node* me = scene.Resolve(self);
            // Either node may have gone during the countdown.
            if (!pool || !me) return;
            if (auto* p = pool->GetComponent<Plugin::Util::Pool<>>()) p->Despawn(*me);
        });
}

}  // namespace Tovalen::Effect
