#pragma once
// Particles in the node's own space (they move with the node), or with
// worldSpace in the world (they stay where they were emitted, so a moving
// emitter leaves a trail; gravity and speeds are then world units): emitted at
// `rate` per second while emitting and in bursts, each living `lifetime`
// seconds, launched at a speed and angle drawn from their ranges, pulled by
// gravity, with size and colour blended from start to end over the life.
// The same seed and the same sequence of Update steps give the same
// particles.

#include <cstdint>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Sprite.h"

namespace Tovalen::Engine {

class ParticleEmitter : public Component {
public:
    explicit ParticleEmitter(Node& node, uint64_t seed = 1) : Component(node) { Reseed(seed); }

    bool emitting = true;
    bool worldSpace = false;
    float rate = 10;            // particles per second
    float lifetime = 1;         // seconds
    float speedMin = 100, speedMax = 200;   // units per second
    float angle = 90, spread = 30;          // degrees: direction (90 = up) +- spread
    Vec2 gravity{0, 0};         // units per second squared
    float startSize = 20, endSize = 0;
    Color startColor, endColor{1, 1, 1, 0};
    int maxParticles = 200;
    Sprite sprite;              // untextured squares without one
    Render::BlendMode blend = Render::BlendMode::Blend;

    void Burst(int count);
    void Clear() { particles_.clear(); }
    void Reseed(uint64_t seed);
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 position, velocity;
        float age = 0;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    void Update(float dt) override;
    void Draw(DrawContext& ctx) override;

private:
    float Random01();
    void Emit();
    std::vector<Particle> particles_;
    uint64_t state_ = 1;
    float carry_ = 0;  // fractional particles owed to the rate
};

}  // namespace Tovalen::Engine
