// The gameplay screen's star chest and its once-per-second refresh: the
// chest's fill, the stars a win sends flying into it, its offline badge, and
// the countdowns of the tournament and the campaign.
#include <algorithm>

#include "Client/Client.h"
#include "Effect/EffectManager.h"
#include "Game/GameManager.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace Tovalen::GameUI {
using GameClient::Client;
using GameClient::EventEnum;

namespace {

GameClient::ModStarReward* Chest() { return Client::Inst ? Client::Inst->StarReward : nullptr; }

float ChestFraction(const GameClient::ModStarReward& chest) {
    return std::clamp(static_cast<float>(chest.StarCount) / static_cast<float>(GameClient::ModStarReward::RewardStar),
                      0.f, 1.f);
}

// Where the flying stars start: a little above the board's centre, as if
// they rose out of the finished tubes.
constexpr float kStarRise = 40;
constexpr float kStarFlight = 0.6f;

}  // namespace

void Window_Game::RefreshChestFill() {
    auto* chest = Chest();
    const bool canGet = chest && chest->CanGetReward();
    props.fillStarReward = canGet ? 1.f : chest ? ChestFraction(*chest) : 0.f;
    props.actStarRewardEffect = canGet;
}

void Window_Game::OnGetStarReward(EventEnum, const GameClient::EventArgs&) {
    RefreshChestFill();
    Commit();
}

void Window_Game::OnNetReached(EventEnum, const GameClient::EventArgs&) {
    if (CampaignAutoShowDue()) OpenCampaign("active");
}

void Window_Game::OnRefreshSliderChange(EventEnum, const GameClient::EventArgs&) {
    RefreshPetProgress();
    Commit();
}

// After a level change: the win's stars fly into the chest (and the
// tournament's cup), the chest fills, and a full chest opens its window.
void Window_Game::RefreshStarProgress() {
    twnStarProgress.Kill();
    starProgressRunning_ = false;
    auto* chest = Chest();
    int32_t* tournamentStars = TournamentGetStar();
    const int32_t chestStars = chest ? chest->GetStar : 0;
    const int32_t cupStars = tournamentStars ? *tournamentStars : 0;
    if (!chest || !chest->IsUnlock() || (chestStars <= 0 && cupStars <= 0)) {
        // Nothing to fly: a level-complete window may have shown this win's
        // stars already, so the bar still catches up with the chest.
        RefreshChestFill();
        return;
    }
    starProgressRunning_ = true;
    Engine::Scene& scene = GetScene();
    auto* effects = Effect::EffectManager::Instance();
    Engine::Node* board = scene.Resolve(board_);
    if (effects && board) {
        const Engine::Vec2 from = board->WorldPosition() + Engine::Vec2{0, kStarRise};
        if (Engine::Node* box = scene.Resolve(transStarReward); box && chestStars > 0)
            effects->StarCollect(chestStars, from, *box, Root(), kStarFlight, true, 0.2f, 0.5f, 0.5f);
        if (Engine::Node* cup = scene.Resolve(transStarTournament); cup && cupStars > 0)
            effects->StarCollect(cupStars, from, *cup, Root(), kStarFlight, true, 0.2f, 0.5f, 0.5f);
    }
    twnStarProgress = Manager().Tweens().DelayedCall(1.0, [this] { StarProgressFill(); }, true);
}

// The bar runs to the chest's stars; a full chest glows.
void Window_Game::StarProgressFill() {
    auto* chest = Chest();
    const float to = chest ? ChestFraction(*chest) : 0.f;
    twnStarProgress = Manager()
                          .Tweens()
                          .Value(props.fillStarReward, to, 0.5,
                                 [this](float v) {
                                     props.fillStarReward = v;
                                     Commit();
                                 })
                          .SetUnscaledTime()
                          .OnComplete([this] {
                              auto* full = Chest();
                              props.actStarRewardEffect = full && full->CanGetReward();
                              Commit();
                              twnStarProgress =
                                  Manager().Tweens().DelayedCall(0.1, [this] { StarProgressOpen(); }, true);
                          });
}

// A full chest opens; the win's stars are spent; the chest's windows are
// waited out before the pet may introduce itself.
void Window_Game::StarProgressOpen() {
    if (props.actStarRewardEffect) Manager().ShowWindow(ToInt(WindowEnum::StarRewardBox));
    if (auto* chest = Chest()) chest->GetStar = 0;
    if (int32_t* cup = TournamentGetStar()) *cup = 0;
    WaitWhileOpen(twnStarProgress,
                  {ToInt(WindowEnum::StarRewardBox), ToInt(WindowEnum::CoinClaim), ToInt(WindowEnum::AwardShow)},
                  [this] {
                      starProgressRunning_ = false;
                      if (PetFirstEntry()) OpenPetIntro(1);
                  });
}

void Window_Game::CountDownTimer() {
    ++countDownRuns_;
    const bool chestOnline = Client::Inst && Client::Inst->Player && Client::Inst->Player->IsNetReached();
    const bool clockOnline = Client::Inst && Client::Inst->System && Client::Inst->System->IsNetReached();
    props.actStarRewardNetNotReachable = !chestOnline;
    props.actTournamentNetNotReachable = !clockOnline;
    const bool reward = clockOnline && TournamentHasReward();
    props.actTournamentRedPoint = props.actTournamentEffect = reward;
    props.actTournamentTime = !props.actTournamentEffect;
    const std::optional<int64_t> tournamentLeft = clockOnline ? TournamentSecondsLeft() : std::nullopt;
    props.txtTournamentCountDown =
        tournamentLeft ? Plugin::Util::Utility::Kit_NumToDay(std::max<int64_t>(0, *tournamentLeft), true) : "00:00:00";
    const std::optional<int64_t> campaignLeft = CampaignSecondsLeft();
    props.actCDKey = campaignLeft.has_value();
    props.txtCDKeyCountDown =
        campaignLeft ? Plugin::Util::Utility::Kit_NumToDay(std::max<int64_t>(0, *campaignLeft), false) : "";
    Commit();
}

}  // namespace Tovalen::GameUI
