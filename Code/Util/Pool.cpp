/*
 * Keeps two handle lists per template path and moves an instance between them: Spawn takes from
 * the despawned list or builds, Despawn puts it back under the pool's node. Handles are resolved
 * against the scene before use, because users may destroy an instance without telling the pool.
 * Components on the instance are told of each move.
 */
#include "Util/Pool.h"

#include <algorithm>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Plugin::Util {
namespace {

// Walks the whole subtree, inactive nodes included. The cast goes sideways from the component to
// the interface, which a component implements separately.
void Notify(Engine::Node& node, bool spawn) {
    for (const auto& c : node.Components())
        if (auto* p = dynamic_cast<IPoolObject*>(c.get()); p && !c->IsRemoved()) {
            if (spawn)
                p->OnPoolSpawn();
            else
                p->OnPoolDespawn();
        }
    for (Engine::Node* child : node.Children()) Notify(*child, spawn);
}

bool Erase(std::vector<Engine::NodeHandle>& list, Engine::NodeHandle h) {
    const auto it = std::find(list.begin(), list.end(), h);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

Pool<void>::Pool(Engine::Node& node, Engine::Assets& assets) : Component(node), assets_(assets) {}

// Despawned instances are children of the pool's node and go with it;
// spawned ones belong to their users.
Pool<void>::~Pool() = default;

// A node that still resolves but is being destroyed counts as gone too, so it is neither reused
// nor counted.
void Pool<void>::Prune(Lists& lists) const {
    const Engine::Scene& scene = GetNode().GetScene();
    const auto gone = [&](Engine::NodeHandle h) {
        const Engine::Node* n = scene.Resolve(h);
        return n == nullptr || n->IsDestroying();
    };
    std::erase_if(lists.spawned, gone);
    std::erase_if(lists.despawned, gone);
}

Engine::Node* Pool<void>::Spawn(std::string_view templatePath, std::optional<Engine::Vec2> position,
                                std::optional<float> rotation) {
    Engine::Scene& scene = GetNode().GetScene();
    auto it = lists_.find(templatePath);
    if (it == lists_.end()) it = lists_.emplace(std::string(templatePath), Lists{}).first;
    Lists& lists = it->second;
    // Must come before the reuse below, which uses the resolved node without a null check.
    Prune(lists);

    Engine::Node* ins = nullptr;
    if (!lists.despawned.empty()) {
        // The instance taken back last is reused first.
        ins = scene.Resolve(lists.despawned.back());
        lists.despawned.pop_back();
        ins->SetParent(&scene.Root(), false);
    } else {
        ins = assets_.Instantiate(templatePath, scene, &scene.Root());
        if (!ins) return nullptr;
    }
    lists.spawned.push_back(ins->Handle());
    ins->SetActive(true);
    if (position) ins->SetWorldPosition(*position);
    if (rotation) ins->SetRotation(*rotation);
    // Told last, so OnPoolSpawn finds the instance active and placed. A position or rotation left
    // out is not reset here for a reused instance.
    Notify(*ins, true);
    return ins;
}

bool Pool<void>::Despawn(Engine::Node& instance) {
    for (auto& [path, lists] : lists_) {
        // Being in a spawned list is the proof of ownership, so a second Despawn of the same
        // instance finds nothing and returns false.
        if (!Erase(lists.spawned, instance.Handle())) continue;
        lists.despawned.push_back(instance.Handle());
        // Told before hiding, so components hear it while the instance is still where its user had
        // it.
        Notify(instance, false);
        instance.SetActive(false);
        instance.SetParent(&GetNode(), false);
        return true;
    }
    return false;
}

void Pool<void>::DespawnAll(std::string_view templatePath) {
    const auto it = lists_.find(templatePath);
    if (it == lists_.end()) return;
    Prune(it->second);
    // Copied: Despawn edits the list.
    const std::vector<Engine::NodeHandle> spawned = it->second.spawned;
    // Resolved one by one, since a callback during an earlier Despawn may have destroyed a later
    // instance.
    for (Engine::NodeHandle h : spawned)
        if (Engine::Node* n = GetNode().GetScene().Resolve(h)) Despawn(*n);
}

void Pool<void>::DespawnAll() {
    // The paths are copied because callbacks may spawn from a new template and so change the map
    // during the loop.
    std::vector<std::string> paths;
    for (const auto& entry : lists_) paths.push_back(entry.first);
    for (const std::string& p : paths) DespawnAll(p);
}

void Pool<void>::Clean(bool destroy) {
    if (destroy) {
        Engine::Scene& scene = GetNode().GetScene();
        for (auto& entry : lists_) {
            for (Engine::NodeHandle h : entry.second.spawned)
                if (Engine::Node* n = scene.Resolve(h)) n->Destroy();
            for (Engine::NodeHandle h : entry.second.despawned)
                if (Engine::Node* n = scene.Resolve(h)) n->Destroy();
        }
    }
    // From here on Despawn returns false and TemplateOf null for instances handed out earlier.
    lists_.clear();
}

size_t Pool<void>::SpawnedCount(std::string_view templatePath) const {
    const auto it = lists_.find(templatePath);
    if (it == lists_.end()) return 0;
    // Pruned on a copy, since a const count must leave the pool's own lists alone.
    Lists copy = it->second;
    Prune(copy);
    return copy.spawned.size();
}

size_t Pool<void>::DespawnedCount(std::string_view templatePath) const {
    const auto it = lists_.find(templatePath);
    if (it == lists_.end()) return 0;
    Lists copy = it->second;
    Prune(copy);
    return copy.despawned.size();
}

// The pointer is to the map's key: it stays valid until Clean or the pool's end.
const std::string* Pool<void>::TemplateOf(const Engine::Node& instance) const {
    for (const auto& [path, lists] : lists_)
        if (std::find(lists.spawned.begin(), lists.spawned.end(), instance.Handle()) != lists.spawned.end() ||
            std::find(lists.despawned.begin(), lists.despawned.end(), instance.Handle()) != lists.despawned.end())
            return &path;
    return nullptr;
}

}  // namespace Tovalen::Plugin::Util
