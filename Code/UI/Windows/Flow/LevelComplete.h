#pragma once
// What GameWin and Reward share: the opening (in-level screen hidden,
// default wallpaper, coins, the star chest button), the star sequence that
// fills the chest and may open it, the one-second network check, the
// continue path through the coin counter and the close step that starts the
// next level or the special level.

#include <cstdint>
#include <functional>
#include <string>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

// The special level that follows a win: whether one is due, and its window.
// Special levels plug in here; unset, no special level is ever due.
struct SpecialLevelSeam {
    static inline std::function<bool()> IsEnterSpecial;
};

// The star chest fields every level-complete props record carries.
struct StarChestFields {
    bool actStarReward = false;
    float fillStarReward = 0;
    bool actStarRewardEffect = false;
    bool actStarRewardNetNotReachable = false;
};

namespace Flow {

// The chest's state as the windows read it.
struct ChestView {
    bool unlocked = false;
    bool canGet = false;
    int32_t starCount = 0;
    int32_t getStar = 0;
    int32_t rewardStar = 1;
};
ChestView ReadChest();
void ClearChestGetStar();

// The opening's shared steps, apart from the props type.
class LevelCompleteSteps {
public:
    LevelCompleteSteps(Engine::UIWindow& window, StarChestFields& chest, std::function<void()> commit);
    ~LevelCompleteSteps();

    Steps steps;
    bool isTweenFinish = true;  // buttons accepted
    bool isTryGetAdCoin = false;

    // Steps 1, 4 and 6 of every opening; `first` also subscribes and spawns.
    void Open(bool first);
    void OnClose();
    // After the entry animation: the star sequence when the chest is
    // unlocked and can fill, else straight to idle.
    void AfterEntry();
    // BtnContinue / BtnNext: through the coin counter, then the close step.
    void Continue();
    void BtnStarReward();

    // How the next level starts once the window is gone; tests replace it.
    static inline std::function<void(bool showInterAd)> StartNextLevel;
    // Whether the close step asks for an interstitial (Reward always does).
    bool alwaysInterAd = false;

private:
    Engine::UIWindow& window_;
    StarChestFields& chest_;
    std::function<void()> commit_;
    Engine::NodeHandle effect_;
    bool subscribed_ = false;
    bool closing_ = false;

    void OnEvent(GameClient::EventEnum type, const GameClient::EventArgs& args);
    void RefreshChest();
    void StarSequence();
    void Idle();
    void CloseStep();
};

}  // namespace Flow
}  // namespace Tovalen::GameUI
