#pragma once
// Decorations that drift sideways and come back: every frame each element
// inside [leftLimit, rightLimit] stays put (the two sideways steps cancel);
// one outside walks back at twice moveSpeed, rising while it is left of the
// range and sinking while it is right of it.

#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Effect {

class RotateUI final : public Engine::Component {
public:
    using Component::Component;

    std::vector<Engine::NodeHandle> uiElements;
    float leftLimit = -230;
    float rightLimit = 191;
    float moveSpeed = 1;  // units per second

    void Update(float dt) override;
};

}  // namespace Tovalen::Effect
