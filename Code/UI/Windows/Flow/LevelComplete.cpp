/*
 * Runs a level-complete window from opening to the start of the next level. Open fills the chest
 * fields and commits them, AfterEntry plays the star sequence or goes straight to idle, and
 * Continue closes the window by way of the coin counter. Chest state is read afresh from the
 * client at each stage, written into the window's own fields and pushed out by the commit
 * callback. The isTweenFinish flag holds the buttons back while the sequence runs, and the steps'
 * epoch drops whatever is still pending when the window closes.
 */
#include "UI/Windows/Flow/LevelComplete.h"

#include <algorithm>
#include <memory>

#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Effect/EffectManager.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_StageTaskIntro/Component_StageTask.h"

namespace Tovalen::GameUI::Flow {

using GameClient::EventEnum;

ChestView ReadChest() {
    ChestView v;
    GameClient::Client* client = ClientInst();
    if (!client || !client->StarReward) return v;
    const auto& chest = *client->StarReward;
    v.unlocked = chest.IsUnlock();
    v.canGet = chest.CanGetReward();
    v.starCount = chest.StarCount;
    v.getStar = chest.GetStar;
    // Kept at 1 or more because callers divide by it.
    v.rewardStar = std::max(1, chest.RewardStar);
    return v;
}

void ClearChestGetStar() {
    GameClient::Client* client = ClientInst();
    if (client && client->StarReward) client->StarReward->GetStar = 0;
}

LevelCompleteSteps::LevelCompleteSteps(Engine::UIWindow& window, StarChestFields& chest, std::function<void()> commit)
    : steps(window), window_(window), chest_(chest), commit_(std::move(commit)) {}

// Covers a window destroyed without OnClose: the listener points at this object and must not
// outlive it.
LevelCompleteSteps::~LevelCompleteSteps() {
    if (subscribed_) {
        if (auto* client = ClientInst(); client && client->Event)
            client->Event->RemoveEvent(EventEnum::GetStarReward, GameClient::Listener::Member(this, &LevelCompleteSteps::OnEvent));
    }
}

// With first false only the chest fields, the commit and the stage task are redone; the effect,
// the event listener and the one-second loop stay as they are and are not doubled.
void LevelCompleteSteps::Open(bool first) {
    const auto& links = GameClient::Links();
    if (links.SendWindowMessage) links.SendWindowMessage(ToInt(WindowEnum::Game), "HideUI", false);
    GameClient::Client* client = ClientInst();
    if (client && client->Event)
        client->Event->SendEvent(EventEnum::ChangeTheme, {ToInt(GameClient::ItemType::WallPaper), false});

    // The bar shows the chest before this win's stars; the sequence fills it.
    const ChestView chest = ReadChest();
    chest_.actStarReward = chest.unlocked;
    // With 7 stars held, 3 of them from this win, and 20 needed, the bar starts at 4 / 20 = 0.2.
    // The effect is lit from the start only if the earlier stars already filled the chest.
    chest_.fillStarReward = static_cast<float>(chest.starCount - chest.getStar) / static_cast<float>(chest.rewardStar);
    chest_.actStarRewardEffect = chest_.fillStarReward >= 1;

    if (first) {
        closing_ = false;
        isTryGetAdCoin = false;
        if (auto* audio = Audio::AudioManager::Instance()) audio->PauseMusic();
        if (Engine::Node* anchor = Part(window_, "Content/EffectPos")) {
            if (Engine::Node* effect = SpawnWinEffect(*anchor)) effect_ = effect->Handle();
        }
        if (!subscribed_ && client && client->Event) {
            client->Event->AddEvent(EventEnum::GetStarReward, GameClient::Listener::Member(this, &LevelCompleteSteps::OnEvent));
            subscribed_ = true;
        }
    }
    commit_();
    Component_StageTask::Show(window_);
    if (first) {
        // The first tick runs at once, so the network mark is right from the opening and not a
        // second later.
        steps.Every(1.0, [this] {
            chest_.actStarRewardNetNotReachable = !NetReachable();
            commit_();
        });
    }
}

void LevelCompleteSteps::OnClose() {
    // Comes first so that no delayed step or bar tween acts on a window that is going away.
    steps.Bump();
    Component_StageTask::Hide();
    if (subscribed_) {
        if (auto* client = ClientInst(); client && client->Event)
            client->Event->RemoveEvent(EventEnum::GetStarReward, GameClient::Listener::Member(this, &LevelCompleteSteps::OnEvent));
        subscribed_ = false;
    }
}

void LevelCompleteSteps::OnEvent(EventEnum type, const GameClient::EventArgs&) {
    if (type == EventEnum::GetStarReward) RefreshChest();
}

void LevelCompleteSteps::RefreshChest() {
    const ChestView chest = ReadChest();
    // A chest ready to claim shows as full whatever the count. After a claim that leaves 2 of 20
    // stars, the bar drops to 0.1.
    chest_.fillStarReward = chest.canGet ? 1.f : static_cast<float>(chest.starCount) / static_cast<float>(chest.rewardStar);
    chest_.actStarRewardEffect = chest.canGet;
    commit_();
}

void LevelCompleteSteps::AfterEntry() {
    if (!chest_.actStarReward) {
        Idle();
        return;
    }
    StarSequence();
}

// Counted from the call: stars fly at 0.5 s, the bar starts to fill at 1.5 s, it is set to its end
// value at 2.0 s, and the chest may open at 2.1 s. Each step is queued inside the one before, so a
// close at any point ends the whole chain.
void LevelCompleteSteps::StarSequence() {
    isTweenFinish = false;
    steps.After(0.5, [this] {
        const ChestView chest = ReadChest();
        auto* effects = Effect::EffectManager::Instance();
        Engine::Node* anchor = Part(window_, "Content/EffectPos");
        Engine::Node* to = Part(window_, "Content/BtnStarReward/Chest");
        if (effects && anchor && to && chest.getStar > 0) {
            const Engine::Vec2 start = anchor->WorldPosition();
            effects->StarCollect(chest.getStar, start, *to, window_.Root(), 0.6f, true, 0.2f, 0.5f, 0.5f);
        }
        steps.After(1.0, [this] {
            const ChestView now = ReadChest();
            // The bar stops at full even when stars are left over: 22 of 20 gives 1, not 1.1.
            const float target = std::min(1.f, static_cast<float>(now.starCount) / static_cast<float>(now.rewardStar));
            const float from = chest_.fillStarReward;
            auto& tweens = window_.Manager().Tweens();
            tweens.FromTo<float>({},
                                 [this, epoch = steps.Epoch()](const float& v) {
                                     // The tween is started directly on the manager, not through
                                     // steps, so it has to check the epoch itself.
                                     if (epoch != steps.Epoch()) return;
                                     chest_.fillStarReward = v;
                                     commit_();
                                 },
                                 from, target, 0.5)
                .SetUnscaledTime();
            steps.After(0.5, [this, target] {
                // Sets the exact end value, since this step and the tween's last update both fall
                // due after 0.5 s.
                chest_.fillStarReward = target;
                chest_.actStarRewardEffect = ReadChest().canGet;
                commit_();
                steps.After(0.1, [this] {
                    if (chest_.actStarRewardEffect) {
                        if (auto* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::StarRewardBox));
                    }
                    // This win's stars have now been shown. With the count at zero, a later Open
                    // starts the bar from the full total and does not replay them.
                    ClearChestGetStar();
                    // Every window the chest may lead to closes before the
                    // player can go on.
                    steps.When(
                        [] {
                            // Until all three are closed, isTweenFinish stays false and both the
                            // continue and the chest button are ignored.
                            return !IsWindowOpen(ToInt(WindowEnum::StarRewardBox)) &&
                                   !IsWindowOpen(ToInt(WindowEnum::CoinClaim)) &&
                                   !IsWindowOpen(ToInt(WindowEnum::AwardShow));
                        },
                        [this] { Idle(); });
                });
            });
        });
    });
}

void LevelCompleteSteps::Idle() {
    FadeTo(window_, Part(window_, "Content/StageTaskPos"), 1, 0.3);
    isTweenFinish = true;
}

void LevelCompleteSteps::Continue() {
    // closing_ makes a second tap harmless while the coin animation is still running; the next
    // first Open clears it.
    if (!isTweenFinish || closing_) return;
    closing_ = true;
    auto ran = std::make_shared<bool>(false);
    std::function<void()> step = [this, ran, epoch = steps.Epoch()] {
        // The step can be reached both from the coin counter and from the fallback below, so ran
        // lets it through once. The epoch check stops a late call from closing a newer opening.
        if (*ran || epoch != steps.Epoch()) return;
        *ran = true;
        CloseStep();
    };
    GameClient::Client* client = ClientInst();
    if (client && client->Event) client->Event->SendEvent(EventEnum::PlayCoinAnimRefresh, {step});
    // No coin counter on screen: the window still has to go.
    if (!*ran) step();
}

void LevelCompleteSteps::BtnStarReward() {
    if (!isTweenFinish) return;
    if (NetReachable()) {
        if (auto* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::StarRewardBox));
    } else {
        // Called for the tip it shows; the result is not needed.
        CheckNetwork();
    }
}

void LevelCompleteSteps::CloseStep() {
    Component_AlphaBG::Hide();
    if (Engine::Node* coin = Part(window_, "Content/BtnCoin"); coin && coin->ActiveSelf())
        Engine::UIExtensions::DoButtonHide(window_.Manager(), *coin, {}, 1, 0.2);
    // The effect is kept as a handle and resolved here, so one that has already gone is simply
    // skipped.
    if (Engine::Node* effect = window_.Manager().GetScene().Resolve(effect_)) DespawnEffect(effect);
    effect_ = {};
    // Worked out before the flag is reset: a player who went for the advert coins is spared the
    // interstitial unless alwaysInterAd is set.
    const bool showInterAd = alwaysInterAd || !isTryGetAdCoin;
    isTryGetAdCoin = false;
    window_.Close();
    // A due special level takes the place of the next one, and showInterAd is not used on that
    // path.
    if (SpecialLevelSeam::IsEnterSpecial && SpecialLevelSeam::IsEnterSpecial()) {
        if (auto* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::SpecialLevel));
        return;
    }
    if (StartNextLevel) {
        StartNextLevel(showInterAd);
        return;
    }
    GameClient::Client* client = ClientInst();
    if (client && client->Game) client->Game->NextLevel(showInterAd);
}

}  // namespace Tovalen::GameUI::Flow
