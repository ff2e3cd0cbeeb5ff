#pragma once
// Returns a pooled effect to its pool destroyTime seconds (unscaled) after
// the timer starts. Taken back early, it forgets its timer, so a later use
// of the same instance gets its full time.

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Util/Pool.h"

namespace Tovalen::Engine {
class TweenManager;
}

namespace Tovalen::Effect {

class AutoDespawn final : public Engine::Component, public Plugin::Util::IPoolObject {
public:
    // pool: the node of the pool the instance came from.
    AutoDespawn(Engine::Node& node, Engine::TweenManager& tweens, Engine::NodeHandle pool, float destroyTime = 1);

    float destroyTime = 1;

    void StartTimer();
    bool IsTiming() const { return timer_.IsActive(); }
    void OnPoolDespawn() override { timer_.Kill(); }

private:
    Engine::TweenManager& tweens_;
    Engine::NodeHandle pool_;
    Engine::Tween timer_;
};

}  // namespace Tovalen::Effect
