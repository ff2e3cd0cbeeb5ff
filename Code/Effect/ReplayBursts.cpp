/*
 * Remembers how many particles each emitter under a node holds at construction, then on every pool
 * spawn empties those emitters and fires the same counts again.
 */
#include "Effect/ReplayBursts.h"

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Effect {
namespace {

template <class Fn>
void ForEachEmitter(Engine::Node& node, Fn&& fn) {
    if (auto* e = node.GetComponent<Engine::ParticleEmitter>()) fn(node, *e);
    for (Engine::Node* child : node.Children()) ForEachEmitter(*child, fn);
}

}  // namespace

ReplayBursts::ReplayBursts(Engine::Node& node) : Component(node) {
    ForEachEmitter(node, [this](Engine::Node& n, Engine::ParticleEmitter& e) {
        bursts_.push_back({n.Handle(), e.ParticleCount()});
    });
}

void ReplayBursts::OnPoolSpawn() {
    Engine::Scene& scene = GetNode().GetScene();
    // Nodes are looked up again by handle, so one that is gone, or has lost its emitter, is
    // skipped while the rest still replay.
    for (const Burst& b : bursts_)
        if (Engine::Node* n = scene.Resolve(b.node))
            if (auto* e = n->GetComponent<Engine::ParticleEmitter>()) {
                e->Clear();
                e->Burst(b.count);
            }
}

}  // namespace Tovalen::Effect
