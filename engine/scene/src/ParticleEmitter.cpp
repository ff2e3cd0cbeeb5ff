/*
 * Simulates and draws a bounded pool of particles. Each update ages and moves the living, drops
 * the expired and then emits what the rate owes, keeping the fraction for later. Random numbers
 * come from the emitter's own state, so one seed with the same settings and steps repeats the same
 * emission.
 */
#include "Tovalen/Engine/Scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {

void ParticleEmitter::Reseed(uint64_t seed) {
    // splitmix64 of the seed: any seed (0 too) gives a good xorshift state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The low bit is forced on because xorshift can never leave an all-zero state.
    state_ = (z ^ (z >> 31)) | 1;
    carry_ = 0;
}

float ParticleEmitter::Random01() {
    // xorshift64*: fixed across platforms and standard libraries.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // An angle of 90 with a spread of 15 gives 75 to 105 degrees. The angle is drawn before the
    // speed, and swapping them would change what a seed produces.
    const float a = (angle + (Random01() * 2 - 1) * spread) * 3.14159265358979f / 180.0f;
    const float speed = speedMin + (speedMax - speedMin) * Random01();
    Vec2 position{0, 0}, velocity{std::cos(a) * speed, std::sin(a) * speed};
    if (worldSpace) {
        const Affine world = GetNode().WorldMatrix();
        position = world.Apply(position);
        // The launch direction turns with the node; the speed stays in world units.
        const Vec2 turned = world.ApplyVector(velocity);
        const float len = std::hypot(turned.x, turned.y);
        // A node scaled to nothing has no direction to give, so the unturned velocity is kept.
        if (len > 0) velocity = turned * (speed / len);
    }
    particles_.push_back({position, velocity, 0});
}

void ParticleEmitter::Burst(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Emit();
}

void ParticleEmitter::Update(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is advanced before position, so gravity already acts on this step's move.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees their places in the same step.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (!emitting || rate <= 0) return;
    // Never owe more than the pool holds: a huge rate or step stays bounded.
    carry_ = std::min(carry_ + rate * dt, static_cast<float>(std::max(maxParticles, 0)) + 1);
    // With a rate of 10 and steps of 0.25 s, 2.5 are owed: 2 are emitted and 0.5 is carried, so
    // the next step emits 3, given room in the pool.
    const int due = static_cast<int>(carry_);
    carry_ -= static_cast<float>(due);
    Burst(due);
}

void ParticleEmitter::Draw(DrawContext& ctx) {
    const float life = lifetime > 0 ? lifetime : 1;
    // World-space particles already hold world positions, so the node's own transform must not be
    // applied again.
    const Affine toCanvas = worldSpace ? ctx.scene.CanvasFromWorld() : ctx.toCanvas;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        const float size = startSize + (endSize - startSize) * t;
        if (size <= 0) continue;
        Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        c = MulAlpha(c, ctx.alpha);
        if (c.a <= 0) continue;
        const Rect r{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
        Geometry::AddRect(ctx.list, toCanvas, r, c, sprite.texture, sprite.uv, blend);
    }
}

}  // namespace Tovalen::Engine
