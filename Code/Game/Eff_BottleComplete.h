#pragma once
// The burst over a completed tube: its particle emitter fires 0.1 s after
// Set. The completed colour is handed over but the burst keeps its own
// gold-and-white colours, which read on every liquid colour.

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class Image;
class ParticleEmitter;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::Game {

class Eff_BottleComplete final : public Engine::Component {
public:
    Eff_BottleComplete(Engine::Node& node, Engine::TweenManager& tweens);

    Engine::Image* colorImage = nullptr;
    Engine::ParticleEmitter* burst = nullptr;
    int colorId = 0;

    void Set(int completedColorId);

private:
    Engine::TweenManager& tweens_;
};

}  // namespace Tovalen::Game
