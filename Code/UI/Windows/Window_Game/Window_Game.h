#pragma once
// The screen while a level is played: it starts the level when it first
// opens and hosts the board under its content, shows the level title, the
// move budget with its star marks, the counts of the prop items with their
// buy-or-advert badges and the widgets of the features that are unlocked,
// forwards its buttons to the game module and the board, and runs the queue
// of pop-ups due at its first opening. Other parts talk to the open window
// through Msg_Window_Game.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/GameWindow.h"
#include "UI/Windows/Window_Game/Props_Window_Game.h"

namespace Tovalen::Game {
class GameManager;
class PetController;
struct GameManagerDef;
}

namespace Tovalen::GameUI {

enum class Window_Game_MsgEnum : int32_t { RefreshUI = 0, HideUI = 1, ShowPetTip = 2, AddAction = 3 };

struct Msg_Window_Game : Engine::UIMessage {
    Window_Game_MsgEnum msgEnum = Window_Game_MsgEnum::RefreshUI;
    bool isRestart = false;
    std::string desc;      // tip text
    float duration = 0;    // seconds
};

class Window_Game final : public GameWindow<Props_Window_Game> {
public:
    // The banner's strip the bottom HUD keeps free, from the advert module.
    static float BannerHeight();
    using GameWindow::GameWindow;
    ~Window_Game() override;

    static constexpr int32_t threeStar = 10;
    static constexpr int32_t secondStar = 5;
    static constexpr int32_t firstStar = 0;
    static constexpr double kWinStreakTip = 5.0;

    // Hard levels: 13, 19, 25, ... (ordinary levels only).
    static bool IsHardLevel(int32_t level) { return level >= 13 && (level - 13) % 6 == 0; }

    void OnMessage(const Engine::UIMessage* message) override;
    void RefreshUI(const Msg_Window_Game* msg = nullptr);

    // Buttons.
    void BtnSetting();
    void BtnQuit();
    void BtnShop();
    void BtnAddBottle();
    void BtnRefresh();
    void BtnHint();
    void BtnFaucet();
    void BtnCancelFaucet();
    void BtnUndo();
    void BtnStarTournament();
    void BtnStarReward();
    void BtnCDKey();
    void BtnPet();
    void BtnWinStreak();

    Game::GameManager* Board() const;
    bool IsHardLevelPlaying() const { return hardLevelPlaying_; }
    // The star icons of markers 1 and 2 as lit now.
    bool StarLit(int marker) const;
    int CountDownRuns() const { return countDownRuns_; }
    // The star chest's flight and fill after a level change is still running.
    bool IsStarProgressRunning() const { return starProgressRunning_; }
    // Pop-up queue steps run so far at this opening (0 before the first).
    int QueueStepsRun() const { return queueStepsRun_; }

    // Star chest (GameScreenStar.cpp).
    void RefreshStarProgress();
    void OnRefreshSliderChange(GameClient::EventEnum, const GameClient::EventArgs&);
    void OnGetStarReward(GameClient::EventEnum, const GameClient::EventArgs&);
    void OnNetReached(GameClient::EventEnum, const GameClient::EventArgs&);
    // The dog on the pet button and the one beside the milk bar (GameScreenPet.cpp).
    Game::PetController* PetFigure() const;
    Game::PetController* BoardDog() const;

protected:
    bool IsFullScreen() const override { return true; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    void FullRefresh();
    void RefreshStar();
    void RefreshItems();
    void PlayHardLevelAnim();
    void OnSliderChange(GameClient::EventEnum, const GameClient::EventArgs&);
    void OnAddBottle(GameClient::EventEnum, const GameClient::EventArgs&);
    void CountDownTimer();
    void TryShowCurtainUnlockWindow();
    void RefreshChestFill();
    void StarProgressFill();
    void StarProgressOpen();

    // The pop-up queue (GameScreenQueue.cpp): each step opens what is due and
    // names the windows to wait out before the next one.
    using QueueWait = std::vector<int32_t>;
    void ShowMainTween();
    void RunQueueStep(size_t index);
    void WaitWhileOpen(Engine::Tween& slot, QueueWait windows, std::function<void()> then);
    QueueWait QueueCurtain();
    QueueWait QueueCampaign();
    QueueWait QueueDailyReward();
    QueueWait QueueAwardShow();
    QueueWait QueueStageTaskIntro();
    QueueWait QueueTournamentTip();
    QueueWait QueuePet();
    QueueWait QueueStuckCheck();

    // What the screen asks of the campaign and the tournament
    // (GameScreenTournament.cpp) and of the pet (GameScreenPet.cpp).
    bool CampaignAutoShowDue() const;
    void OpenCampaign(const std::string& source);
    std::optional<int64_t> CampaignSecondsLeft() const;
    bool TournamentHasReward() const;
    std::optional<int64_t> TournamentSecondsLeft() const;
    int32_t* TournamentGetStar() const;
    bool PetAwake() const;
    bool PetFirstEntry() const;
    void OpenPetIntro(int32_t index);
    std::optional<int32_t> PetLevelProgress() const;
    std::string PetGreeting() const;
    // The tournament's and the campaign's side (GameScreenTournament.cpp).
    void RefreshEventWidgets();
    void ShowWinStreakTip();
    void ShowPetTip(const std::string& text, float seconds);
    void SetOpacity(float alpha);
    void HostBoard();
    bool IsOver() const;
    int32_t Owned(int32_t item) const;
    void Subscribe(bool on);
    // The pet mode's side of the screen (GameScreenPet.cpp).
    static void FillPetBoard(Game::GameManagerDef& def);
    void InstallPetLinks();
    static void ClearPetLinks();
    void StartLevel();
    void RefreshPetIcon();
    void RefreshPetProgress();
    void PetAte();
    bool PetRefreshProp();

    Engine::NodeHandle transContent, transMain, transStar, animHardLevel, trmIconEG;
    Engine::NodeHandle transStarReward, transStarTournament;  // where the won stars fly
    Engine::NodeHandle board_;
    Engine::Tween twnSlider, twnHardLevel, twnWinStreakTip, twnPetTip, seqIconEG, twnQueue, twnStarProgress;
    Engine::NodeHandle petFigure_, boardDog_;
    Engine::Tween twnPetEat;
    int petLockedClip_ = -1;  // the locked dog's clip, drawn once
    bool hardLevelPlaying_ = false;
    bool starProgressRunning_ = false;
    int queueStepsRun_ = 0;
    bool countDownSet_ = false;
    int countDownRuns_ = 0;
};

}  // namespace Tovalen::GameUI
