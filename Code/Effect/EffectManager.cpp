/*
 * Plays pooled effects in a scene: single ones at a position, stars and coins that fly to a
 * target, and a burst of image pieces. LoadEffect settles once per name whether an effect exists,
 * Spawn takes an instance from the pool, and AutoDespawn or DeSpawn gives it back. Fly holds the
 * flight that both collect methods share and leaves the return of each flier to the arrive
 * callback. BoomHide works without the pool and destroys its pieces. The tweens run on unscaled
 * time, so they do not follow the game's time scale.
 */
#include "Effect/EffectManager.h"

#include <algorithm>
#include <memory>

#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Effect/AutoDespawn.h"
#include "Effect/ReplayBursts.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::Effect {
namespace {

using Engine::Node;
using Engine::NodeHandle;
using Engine::Vec2;

// Silent when there is no audio manager.
void PlaySfx(std::string_view clip) {
    if (auto* audio = Audio::AudioManager::Instance()) audio->SfxPlayer.Play(clip);
}

constexpr double kFlyStagger = 0.05;  // seconds between one flier and the next
constexpr float kPulseScale = 1.1f;   // the target's bump as a star lands
constexpr double kPulseTime = 0.2;    // each way
constexpr int kShatterPieces = 6;
constexpr double kShatterMove = 0.3;  // pieces fly out and turn
constexpr double kShatterFade = 0.5;
constexpr float kShatterSpread = 1.8f;  // pieces end at this multiple of where they start

}  // namespace

EffectManager::EffectManager(Node& node, EffectServices services) : Component(node), services_(services) {
    // The pool sits on the manager's own node, which is why PlayEffect can pass this node's handle
    // to AutoDespawn as the pool.
    effectPool = &node.AddComponent<EffectPool>(services_.assets);
}

EffectManager& EffectManager::Create(EffectServices services) {
    Node& node = services.scene.CreateNode("EffectManager");
    return node.AddComponent<EffectManager>(services);
}

void EffectManager::KeepRendering() {
    // Effects move every frame: no reduced render rate while they play.
    if (auto* client = GameClient::Client::Inst; client && client->System) client->System->ResetDemandRendering(1, 5);
}

// A failed load is cached as a null entry, so it is logged once and not tried again. The asset
// lives on the heap, so the returned pointer survives growth of the map.
const EffectAsset* EffectManager::LoadEffect(std::string_view effectName) {
    if (const auto it = assets_.find(effectName); it != assets_.end()) return it->second.get();
    std::unique_ptr<EffectAsset> asset;
    if (services_.assets.LoadJson(effectName)) {
        asset = std::make_unique<EffectAsset>();
        asset->path = std::string(effectName);
        // Lifetimes sit beside the layouts: a layout holds only what the
        // scene builds.
        if (const auto times = services_.assets.LoadJson(kAutoDespawnPath))
            if (const auto t = times->At(effectName); t && t->IsNumber()) {
                asset->autoDespawn = true;
                // A negative time becomes 0, so -2 gives a timer of no length.
                asset->destroyTime = std::max(0.0f, t->OptFloat(1.0f));
            }
    } else {
        GameClient::Client::LogError("[EffectManager] no effect: " + std::string(effectName) + " did not load");
    }
    // Taken before the move below empties asset.
    const EffectAsset* out = asset.get();
    assets_.emplace(std::string(effectName), std::move(asset));
    return out;
}

Node* EffectManager::PlayEffect(std::string_view effectName, Vec2 pos, Node* parent) {
    KeepRendering();
    const EffectAsset* asset = LoadEffect(effectName);
    return asset ? PlayEffect(*asset, pos, parent) : nullptr;
}

Node* EffectManager::PlayEffect(const EffectAsset& asset, Vec2 pos, Node* parent) {
    KeepRendering();
    Node* go = Spawn(asset.path, pos);
    if (!go) return nullptr;
    if (asset.autoDespawn) {
        // A reused instance already carries its timer component, with the time it was first given,
        // and only needs a restart. An effect without autoDespawn stays until DeSpawn is called
        // for it.
        auto* timer = go->GetComponent<AutoDespawn>();
        if (!timer) timer = &go->AddComponent<AutoDespawn>(services_.tweens, GetNode().Handle(), asset.destroyTime);
        timer->StartTimer();
    }
    if (parent) {
        go->SetParent(parent, true);
        go->SetRotation(0);
    }
    // Set last, so that the change of parent cannot shift the final place.
    go->SetWorldPosition(pos);
    return go;
}

Node* EffectManager::Spawn(std::string_view path, Vec2 pos) {
    Node* go = effectPool->Spawn(path, pos);
    // Built now: its emitters hold their first burst, to replay on each reuse
    // (and their old particles are cleared then).
    if (go && !go->GetComponent<ReplayBursts>()) go->AddComponent<ReplayBursts>();
    return go;
}

void EffectManager::DeSpawn(Node& go) {
    KeepRendering();
    // Must come before the return to the pool: a tween left running would go on moving the
    // instance in its next use.
    Engine::KillNodeTweens(services_.tweens, go.Handle());
    effectPool->Despawn(go);
}

// Flier i waits 0.05 * i seconds, drifts to its scatter point for randomDelayTime, then flies for
// moveTime. Despite its name, randomDelayTime is the same for each flier. With count 10,
// randomDelayTime 0.2 and moveTime 0.5, the last one lands after 0.45 + 0.2 + 0.5 = 1.15 seconds.
void EffectManager::Fly(std::string_view path, int count, Vec2 startPos, Node& target, Node* parent, float moveTime,
                        float randomDelayTime, float rx, float ry, std::function<void(Node&)> arrive) {
    Engine::Scene& scene = services_.scene;
    Engine::TweenManager& tweens = services_.tweens;
    const Vec2 end = target.WorldPosition();  // where the target is now, not where it goes
    for (int i = 0; i < count; ++i) {
        Node* go = Spawn(path, startPos);
        if (!go) return;  // the layout does not load: the assets logged it
        if (parent) go->SetParent(parent, true);
        // A pooled instance keeps the state of its last use and may have a new parent, so scale,
        // activity and position are set afresh.
        go->SetLocalScale({1, 1});
        go->SetActive(true);
        go->SetWorldPosition(startPos);
        // Pooled fliers come back: the list names each instance once.
        if (std::find(goEffList.begin(), goEffList.end(), go->Handle()) == goEffList.end())
            goEffList.push_back(go->Handle());

        // A range of 0 or less means no scatter on that axis, and no random number is drawn for
        // it.
        const float dx = rx > 0 ? services_.random.Float(-rx, rx) : 0;
        const float dy = ry > 0 ? services_.random.Float(-ry, ry) : 0;
        const Vec2 scatter{startPos.x + dx * kViewUnit, startPos.y + dy * kViewUnit};
        const NodeHandle h = go->Handle();
        auto seq = tweens.MakeSequence(Engine::NodeTarget(scene, h));
        seq.AppendInterval(kFlyStagger * i)
            .Append(Engine::DoMoveWorld(tweens, scene, h, scatter, randomDelayTime))
            .Append(Engine::DoMoveWorld(tweens, scene, h, end, moveTime).SetEase(Engine::Ease::InQuad))
            .AppendCallback([&scene, h, arrive] {
                // A flier destroyed on the way does not arrive, so arrive can run fewer than count
                // times.
                if (Node* n = scene.Resolve(h)) arrive(*n);
            });
        seq.SetUnscaledTime();
    }
}

void EffectManager::StarCollect(int count, Vec2 startPos, Node& target, Node* parent, float moveTime, bool DoScale,
                                float randomDelayTime, float rx, float ry) {
    KeepRendering();
    if (count <= 0 || !LoadEffect(Eff_Star)) return;
    Engine::Scene& scene = services_.scene;
    Engine::TweenManager& tweens = services_.tweens;
    const NodeHandle targetHandle = target.Handle();
    Fly(Eff_Star, count, startPos, target, parent, moveTime, randomDelayTime, rx, ry,
        [DoScale, &scene, &tweens, targetHandle](Node& star) {
            // The manager may have gone with its scene while the star flew.
            if (auto* self = Instance()) self->DeSpawn(star);
            // DoScale governs the sound as well as the bump: without it, or with the target gone,
            // a star lands silently.
            if (!DoScale || !scene.IsAlive(targetHandle)) return;
            PlaySfx(Audio::AudioClipPath::Get_Star);
            // The second step goes to scale 1, not to the scale the target had before, so this
            // suits targets that rest at 1. Stars land 0.05 seconds apart and a pulse takes 0.4,
            // so pulses overlap.
            auto pulse = tweens.MakeSequence(Engine::NodeTarget(scene, targetHandle));
            pulse
                .Append(Engine::DoScale(tweens, scene, targetHandle, kPulseScale, kPulseTime)
                            .SetEase(Engine::Ease::OutQuart))
                .Append(Engine::DoScale(tweens, scene, targetHandle, 1.0f, kPulseTime).SetEase(Engine::Ease::OutQuart));
            pulse.SetUnscaledTime();
        });
}

void EffectManager::CoinCollect(int count, Vec2 startPos, Node& target, Node* parent, float moveTime,
                                std::function<void()> cb, float randomDelayTime, float rx, float ry) {
    KeepRendering();
    // cb does not run at all on this path, so a caller must not rely on it to continue.
    if (count <= 0 || !LoadEffect(Eff_Coin)) return;
    PlaySfx(Audio::AudioClipPath::Get_Coin);
    Fly(Eff_Coin, count, startPos, target, parent, moveTime, randomDelayTime, rx, ry, [cb](Node& coin) {
        // Runs once per landed coin, not once per call. The manager is looked up afterwards, since
        // cb may have removed it.
        if (cb) cb();
        if (auto* self = Instance()) self->DeSpawn(coin);
    });
}

void EffectManager::BoomHide(std::string_view obj, Node& content, std::function<void()> action) {
    KeepRendering();
    Engine::Scene& scene = services_.scene;
    Engine::TweenManager& tweens = services_.tweens;
    Engine::Random& random = services_.random;
    // Only the image's alpha is cleared; the node stays active, because the pieces are its
    // children and must remain visible.
    if (auto* image = content.GetComponent<Engine::Image>()) image->color.a = 0;
    for (int i = 0; i < kShatterPieces; ++i) {
        Node* piece = services_.assets.Instantiate(obj, scene, &content);
        // The content is already hidden at this point, and if the first piece fails, action never
        // runs.
        if (!piece) {
            GameClient::Client::LogError("[EffectManager] no shatter: " + std::string(obj) + " did not load");
            return;
        }
        const Vec2 at{static_cast<float>(random.IntInclusive(-70, 69)),
                      static_cast<float>(random.IntInclusive(-70, 69))};
        // Centred anchors make the position below an offset from the middle of content.
        piece->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        piece->SetAnchoredPosition(at);
        piece->SetLocalScale(Vec2{1, 1} * random.Float(0.5f, 1.0f));
        const float angle = static_cast<float>(random.IntInclusive(-90, 89));
        const NodeHandle h = piece->Handle();
        // Scaling the offset drives a piece straight outwards: one at (50, -20) ends at (90, -36).
        Engine::DoMove(tweens, scene, h, at * kShatterSpread, kShatterMove)
            .SetEase(Engine::Ease::Linear)
            .SetUnscaledTime();
        Engine::DoRotate(tweens, scene, h, angle, kShatterMove).SetEase(Engine::Ease::Linear).SetUnscaledTime();
        Engine::Tween fade;
        if (auto* image = piece->GetComponent<Engine::Image>()) {
            Engine::Color clear = image->color;
            clear.a = 0;
            fade = Engine::DoColor(tweens, scene, h, clear, kShatterFade);
        } else {
            fade = Engine::DoFade(tweens, scene, h, 0.0f, kShatterFade);
        }
        // The fade lasts 0.5 seconds and the move and turn 0.3, so the piece is destroyed only
        // after all three are done. action runs at the end of each piece's fade, six times for a
        // full burst.
        fade.SetEase(Engine::Ease::Linear).SetUnscaledTime().OnComplete([&scene, h, action] {
            if (action) action();
            // Resolved after action, which may already have destroyed the content together with
            // its pieces.
            if (Node* n = scene.Resolve(h)) n->Destroy();
        });
    }
}

}  // namespace Tovalen::Effect
