// The pop-ups due when the gameplay screen first opens, one after another:
// each step opens its window when it is due and the next waits until the
// windows it names have closed, so two pop-ups never stack.
#include <array>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Game/GameManager.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_StageTaskIntro/Window_StageTaskIntro.h"

namespace Tovalen::GameUI {

namespace {

constexpr double kQueuePoll = 0.1;     // seconds between looks at the windows waited for
constexpr float kPetGreeting = 10.0f;  // seconds the pet's greeting stays up

bool Due(const std::function<bool()>& link) { return link && link(); }

}  // namespace

void Window_Game::ShowMainTween() {
    twnQueue.Kill();
    queueStepsRun_ = 0;
    // One frame first: the board and the bars are on screen before anything covers them.
    twnQueue = Manager().Tweens().DelayedCall(1.0 / 60, [this] { RunQueueStep(0); }, true);
}

void Window_Game::RunQueueStep(size_t index) {
    using Step = QueueWait (Window_Game::*)();
    static constexpr std::array<Step, 8> kSteps = {
        &Window_Game::QueueCurtain,        &Window_Game::QueueCampaign,      &Window_Game::QueueDailyReward,
        &Window_Game::QueueAwardShow,      &Window_Game::QueueStageTaskIntro, &Window_Game::QueueTournamentTip,
        &Window_Game::QueuePet,            &Window_Game::QueueStuckCheck,
    };
    if (index >= kSteps.size()) return;
    ++queueStepsRun_;
    WaitWhileOpen(twnQueue, (this->*kSteps[index])(), [this, index] { RunQueueStep(index + 1); });
}

void Window_Game::WaitWhileOpen(Engine::Tween& slot, QueueWait windows, std::function<void()> then) {
    for (const int32_t id : windows)
        if (Manager().IsOpen(id)) {
            slot = Manager().Tweens().DelayedCall(
                kQueuePoll,
                [this, &slot, windows = std::move(windows), then = std::move(then)]() mutable {
                    WaitWhileOpen(slot, std::move(windows), std::move(then));
                },
                true);
            return;
        }
    then();
}

Window_Game::QueueWait Window_Game::QueueCurtain() {
    TryShowCurtainUnlockWindow();
    return {ToInt(WindowEnum::CurtainUnlock)};
}

Window_Game::QueueWait Window_Game::QueueCampaign() {
    if (CampaignAutoShowDue()) OpenCampaign("active");
    return {ToInt(WindowEnum::CDKey), ToInt(WindowEnum::Redeem)};
}

// Due: unlocked, not shown today and online (the daily module's link).
Window_Game::QueueWait Window_Game::QueueDailyReward() {
    if (Due(GameClient::Links().DailyRewardDue)) Manager().ShowWindow(ToInt(WindowEnum::DailyReward));
    return {ToInt(WindowEnum::DailyReward)};
}

// A claim from the calendar shows what it paid before anything else opens.
Window_Game::QueueWait Window_Game::QueueAwardShow() { return {ToInt(WindowEnum::AwardShow)}; }

// Due: stage tasks unlocked, their introduction not shown, online.
Window_Game::QueueWait Window_Game::QueueStageTaskIntro() {
    Window_StageTaskIntro::ShowIfDue(Manager());
    return {ToInt(WindowEnum::StageTaskIntro)};
}

// Due: a tournament running, its tip not shown, no star in it yet, online.
Window_Game::QueueWait Window_Game::QueueTournamentTip() {
    if (Due(GameClient::Links().TournamentTipDue)) Manager().ShowWindow(ToInt(WindowEnum::StarTournamentTip));
    return {ToInt(WindowEnum::StarTournamentTip)};
}

// An awake pet greets the player: its introduction on the first entry,
// otherwise one of its two hungry lines.
Window_Game::QueueWait Window_Game::QueuePet() {
    if (!PetAwake()) return {};
    if (PetFirstEntry()) {
        OpenPetIntro(1);
        return {ToInt(WindowEnum::PetIntro)};
    }
    ShowPetTip(PetGreeting(), kPetGreeting);
    return {};
}

Window_Game::QueueWait Window_Game::QueueStuckCheck() {
    if (Game::GameManager* board = Board()) board->CheckNoAvailableMoves();
    return {};
}

}  // namespace Tovalen::GameUI
