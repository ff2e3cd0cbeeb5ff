#pragma once
// Object pools as components. A template object is a layout path
// ("Effect/Eff_Star"); per template the pool keeps the instances it handed
// out (spawned) and those it took back (despawned, hidden under the pool's
// node). Spawn reuses a despawned instance before it builds a new one, so a
// reward that throws dozens of coins builds them once.
//
// Pool<> is the plain pool. Pool<T> is the same with one shared instance per
// tag type T (Pool<T>::Instance()): the last one created is the shared one;
// destroying it clears it, destroying another leaves it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Math.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Util/Singleton.h"

namespace Tovalen::Engine {
class Assets;
}

namespace Tovalen::Plugin::Util {

// Told by the pool when its instance is handed out and taken back; any
// component on an instance or below it may implement it.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnPoolSpawn() {}
    virtual void OnPoolDespawn() {}
};

template <class T = void>
class Pool;

template <>
class Pool<void> : public Engine::Component {
public:
    Pool(Engine::Node& node, Engine::Assets& assets);
    ~Pool() override;

    // A despawned instance of the template, or a new one built from the
    // layout; active, at the world position and rotation when given, under
    // the scene's root. Null (logged by the assets) when the layout does not
    // load.
    Engine::Node* Spawn(std::string_view templatePath, std::optional<Engine::Vec2> position = std::nullopt,
                        std::optional<float> rotation = std::nullopt);
    // Hides the instance under the pool's node for reuse. False for a node
    // this pool did not hand out (or already took back).
    bool Despawn(Engine::Node& instance);
    // Every spawned instance of the template (or of every template).
    void DespawnAll(std::string_view templatePath);
    void DespawnAll();
    // Forgets every instance; with destroy, destroys them too (else they stay
    // in the scene as plain nodes).
    void Clean(bool destroy);

    size_t SpawnedCount(std::string_view templatePath) const;
    size_t DespawnedCount(std::string_view templatePath) const;
    // The template an instance was made from, or null.
    const std::string* TemplateOf(const Engine::Node& instance) const;

private:
    struct Lists {
        std::vector<Engine::NodeHandle> spawned;
        std::vector<Engine::NodeHandle> despawned;
    };
    // Drops handles of instances that were destroyed behind the pool's back.
    void Prune(Lists& lists) const;

    Engine::Assets& assets_;
    std::map<std::string, Lists, std::less<>> lists_;
};

template <class T>
class Pool final : public Pool<void>, public Singleton<Pool<T>> {
public:
    using Pool<void>::Pool;
};

}  // namespace Tovalen::Plugin::Util
