/*
 * Helpers shared by the flow windows: epoch-guarded delayed steps, part lookup and fades, rewarded
 * adverts, and thin access to the client, effect, audio and window managers. A step remembers the
 * epoch it was queued under and does nothing if that has changed by the time it fires. Repeating
 * and polling steps are built on the single delayed call, so they end by the same rule. Managers
 * and nodes may be missing; the helpers check for null and then skip the work or return null or
 * false.
 */
#include "UI/Windows/Flow/FlowKit.h"

#include <memory>

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Effect/EffectManager.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::GameUI::Flow {

GameClient::Client* ClientInst() { return GameClient::Client::Inst; }

void Steps::After(double seconds, std::function<void()> fn) {
    // The tween manager is reached through the window, so a step queued before loading is dropped,
    // not kept for later.
    if (!window_.IsLoaded()) return;
    const uint64_t epoch = epoch_;
    window_.Manager().Tweens().DelayedCall(
        seconds,
        [this, epoch, fn = std::move(fn)] {
            // Bump() cancels nothing in the tween manager; the call still arrives here and is
            // ignored. Queued at epoch 3 and fired at epoch 4, fn is skipped.
            if (epoch == epoch_) fn();
        },
        true);
}

void Steps::Every(double interval, std::function<void()> fn) {
    auto tick = std::make_shared<std::function<void()>>();
    const uint64_t epoch = epoch_;
    *tick = [this, epoch, interval, fn = std::move(fn), weak = std::weak_ptr<std::function<void()>>(tick)] {
        // This check is needed besides the one in After: if fn bumps the epoch, the next tick is
        // queued under the new epoch and would otherwise keep the old loop going.
        if (epoch != epoch_) return;
        fn();
        if (auto self = weak.lock()) After(interval, [self] { (*self)(); });
    };
    (*tick)();
}

void Steps::When(std::function<bool()> cond, std::function<void()> fn) {
    if (cond()) {
        fn();
        return;
    }
    // Each failed poll queues a fresh call, so the wait ends with the opening like any other step.
    After(0.1, [this, cond = std::move(cond), fn = std::move(fn)]() mutable { When(std::move(cond), std::move(fn)); });
}

Engine::Node* Part(Engine::UIWindow& window, const std::string& path) {
    Engine::Node* root = window.Root();
    return root ? root->Find(path) : nullptr;
}

void SetAlpha(Engine::UIWindow& /*window*/, Engine::Node* node, float alpha) {
    if (!node) return;
    auto* group = node->GetComponent<Engine::OpacityGroup>();
    if (!group) group = &node->AddComponent<Engine::OpacityGroup>();
    group->alpha = alpha;
}

void FadeTo(Engine::UIWindow& window, Engine::Node* node, float alpha, double seconds, double delay, bool linear) {
    if (!node || !window.IsLoaded()) return;
    Engine::Tween t = Engine::DoFade(window.Manager().Tweens(), window.Manager().GetScene(), node->Handle(), alpha, seconds);
    t.SetUnscaledTime().SetDelay(delay);
    if (linear) t.SetEase(Engine::Ease::Linear);
}

void ShowRewardedAd(const std::string& placement, std::function<void(bool)> started,
                    std::function<void(bool)> finished) {
    GameClient::Client* client = ClientInst();
    if (!client || !client->Ad) {
        GameClient::Client::Log("[Flow] no advertising: " + placement + " not shown");
        if (started) started(false);
        if (finished) finished(false);
        return;
    }
    // A video that cannot start reports only its start; the finish path is
    // the caller's way back, so it hears of the failure too.
    auto done = std::make_shared<bool>(false);
    // Both callbacks share the done flag so that finished runs at most once. After a failed start
    // it has already run with false, and a later finish report is ignored.
    client->Ad->ShowVideo(
        placement,
        [started, finished, done](bool ok) {
            if (started) started(ok);
            if (!ok && !*done) {
                *done = true;
                if (finished) finished(false);
            }
        },
        [finished, done](bool ok) {
            if (*done) return;
            *done = true;
            if (finished) finished(ok);
        });
}

bool NetReachable() {
    GameClient::Client* client = ClientInst();
    return client && client->System && client->System->IsNetReached();
}

bool CheckNetwork() {
    GameClient::Client* client = ClientInst();
    return client && client->System && client->System->CheckNetwork();
}

Engine::Node* SpawnWinEffect(Engine::Node& anchor) {
    auto* effects = Effect::EffectManager::Instance();
    if (!effects) return nullptr;
    Engine::Node* effect = effects->PlayEffect(Effect::EffectManager::Eff_GameWin, {0, 0}, &anchor);
    if (effect) {
        effect->SetLocalPosition({0, 0});
        effect->SetLocalScale({1, 1});
    }
    return effect;
}

void DespawnEffect(Engine::Node* effect) {
    auto* effects = Effect::EffectManager::Instance();
    if (effects && effect) effects->DeSpawn(*effect);
}

void PlaySound(std::string_view clip) {
    if (auto* audio = Audio::AudioManager::Instance()) audio->SfxPlayer.Play(clip);
}

bool IsWindowOpen(int32_t id) {
    auto* ui = Engine::UIManager::Current();
    return ui && ui->IsOpen(id);
}

}  // namespace Tovalen::GameUI::Flow
