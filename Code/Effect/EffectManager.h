#pragma once
// Reward feedback: particle bursts at fixed anchors, stars and coins that fly
// from where they are earned to the counter that holds them, and the shatter
// of a revealed hidden layer. One scene object for the program's life
// (EffectManager::Instance()); it loads each effect layout once, pools the
// instances and animates them with tweens in unscaled time, so effects play
// while the game is paused.
//
// Positions are world positions (canvas units, y up). Scatter ranges (rx, ry
// of the fly operations) are in view units: one unit is a tenth of the
// screen's height, kViewUnit canvas units, so callers written for a
// ten-unit-tall view scatter the same on every canvas.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Math.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Util/Pool.h"
#include "Util/Singleton.h"

namespace Tovalen::Engine {
class Assets;
class Random;
class Scene;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::Effect {

class EffectManager;
using EffectPool = Plugin::Util::Pool<EffectManager>;

struct EffectServices {
    Engine::Scene& scene;
    Engine::Assets& assets;
    Engine::TweenManager& tweens;
    Engine::Random& random;
};

// An effect layout loaded once: its path, and whether an instance goes back
// to the pool by itself destroyTime seconds after it starts (else its user
// despawns it). The lifetimes are the document kAutoDespawnPath:
// {"Effect/Eff_GameWin": seconds, ...}.
struct EffectAsset {
    std::string path;
    bool autoDespawn = false;
    float destroyTime = 1;
};

class EffectManager final : public Engine::Component, public Plugin::Util::Singleton<EffectManager> {
public:
    static constexpr std::string_view Eff_GameWin = "Effect/Eff_GameWin";
    static constexpr std::string_view Eff_BottleComplete = "Effect/Eff_BottleComplete";
    static constexpr std::string_view Eff_Star = "Effect/Eff_Star";
    static constexpr std::string_view Eff_Coin = "Effect/Eff_Coin";
    static constexpr std::string_view Hide = "Prefab/Hide";  // one shatter piece of a hidden layer
    static constexpr std::string_view kAutoDespawnPath = "Effect/AutoDespawn";
    static constexpr int32_t bezierPointCount = 30;  // samples of a curved flight; flights fly straight
    static constexpr float kViewUnit = 192;          // canvas units per view unit (1920 / 10)

    EffectManager(Engine::Node& node, EffectServices services);
    // A node "EffectManager" under the scene's root carrying the manager and
    // its pool.
    static EffectManager& Create(EffectServices services);

    // The effect at `pos`, under `parent` (identity local rotation) when
    // given; a burst listed in kAutoDespawnPath goes back to the pool by itself.
    // Null when the layout does not load (logged once per path).
    Engine::Node* PlayEffect(std::string_view effectName, Engine::Vec2 pos, Engine::Node* parent = nullptr);
    Engine::Node* PlayEffect(const EffectAsset& asset, Engine::Vec2 pos, Engine::Node* parent = nullptr);
    // The cached asset of a path, loading it on first use; null when it does
    // not load.
    const EffectAsset* LoadEffect(std::string_view effectName);
    void DeSpawn(Engine::Node& go);

    // `count` stars from startPos to target: each scatters by up to (rx, ry)
    // over randomDelayTime, 0.05 s after the one before, then flies in over
    // moveTime. With DoScale each arrival plays Get_Star and pulses target.
    void StarCollect(int count, Engine::Vec2 startPos, Engine::Node& target, Engine::Node* parent, float moveTime,
                     bool DoScale, float randomDelayTime = 0, float rx = 0, float ry = 0);
    // The same flight for coins; Get_Coin plays once, cb runs once per coin
    // as it lands.
    void CoinCollect(int count, Engine::Vec2 startPos, Engine::Node& target, Engine::Node* parent, float moveTime,
                     std::function<void()> cb = {}, float randomDelayTime = 0, float rx = 0, float ry = 0);
    // The shatter of a revealed layer: content's image turns transparent at
    // once and six copies of the layout `obj` fly apart under content and
    // fade; action runs once per copy as its fade ends.
    void BoomHide(std::string_view obj, Engine::Node& content, std::function<void()> action = {});

    EffectPool& Pool() { return *effectPool; }
    // Flying instances the collect operations handed out, each once.
    const std::vector<Engine::NodeHandle>& GoEffList() const { return goEffList; }

private:
    void KeepRendering();
    Engine::Node* Spawn(std::string_view path, Engine::Vec2 pos);
    void Fly(std::string_view path, int count, Engine::Vec2 startPos, Engine::Node& target, Engine::Node* parent,
             float moveTime, float randomDelayTime, float rx, float ry, std::function<void(Engine::Node&)> arrive);

    EffectServices services_;
    EffectPool* effectPool = nullptr;
    std::map<std::string, std::unique_ptr<EffectAsset>, std::less<>> assets_;  // null: did not load
    std::vector<Engine::NodeHandle> goEffList;
};

}  // namespace Tovalen::Effect
