#pragma once
// A pooled effect's particle bursts play when its layout is built; this
// replays them (fresh, from empty) each time the pool hands the instance out
// again, so a reused effect looks like a new one.

#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Util/Pool.h"

namespace Tovalen::Effect {

class ReplayBursts final : public Engine::Component, public Plugin::Util::IPoolObject {
public:
    // Records what every emitter in the subtree holds now: its burst, when
    // called on a freshly built layout.
    explicit ReplayBursts(Engine::Node& node);

    void OnPoolSpawn() override;

private:
    struct Burst {
        Engine::NodeHandle node;
        int count = 0;
    };
    std::vector<Burst> bursts_;
};

}  // namespace Tovalen::Effect
