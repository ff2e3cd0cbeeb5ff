/*
 * Looks up its image and emitter once, at construction, preferring an emitter on the node itself
 * over one on the child "Burst". Set stores the colour id and schedules a 40-particle burst;
 * without an emitter it only stores the id.
 */
#include "Game/Eff_BottleComplete.h"

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::Game {

Eff_BottleComplete::Eff_BottleComplete(Engine::Node& node, Engine::TweenManager& tweens)
    : Component(node), tweens_(tweens) {
    if (Engine::Node* c = node.Find("Color")) colorImage = c->GetComponent<Engine::Image>();
    burst = node.GetComponent<Engine::ParticleEmitter>();
    if (!burst)
        if (Engine::Node* b = node.Find("Burst")) burst = b->GetComponent<Engine::ParticleEmitter>();
}

void Eff_BottleComplete::Set(int completedColorId) {
    colorId = completedColorId;
    if (!burst) return;
    Engine::Scene* scene = &GetNode().GetScene();
    const Engine::NodeHandle handle = burst->GetNode().Handle();
    // Captures a handle instead of this or burst, so if the node is gone when the delay ends the
    // lookup fails and nothing fires.
    tweens_.DelayedCall(0.1, [scene, handle] {
        if (Engine::Node* n = scene->Resolve(handle))
            if (auto* emitter = n->GetComponent<Engine::ParticleEmitter>()) emitter->Burst(40);
    });
}

}  // namespace Tovalen::Game
