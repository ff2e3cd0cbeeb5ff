#pragma once
// The level-complete window of the two ladder levels between GameWin ones:
// the level's coins, progress towards the next big reward (every third
// level), the star chest's progress and the way on.

#include <cstdint>
#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/Flow/LevelComplete.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_Reward : Engine::UIMessage {
    int32_t CoinCount = 0;
};

struct Props_Window_Reward : StarChestFields {
    std::string txtCoinCount;
    std::string txtProgress;
    float sliderValue = 0;

    static void Describe(Engine::PropsSchema<Props_Window_Reward>& s);
};

class Window_Reward final : public GameWindow<Props_Window_Reward> {
public:
    explicit Window_Reward(std::string assetPath);

    void BtnContinue();
    void BtnStarReward();

    // Buttons are taken once the continue button has popped up and no star
    // sequence holds them.
    bool IsTweenFinish() const { return flow_.isTweenFinish && buttonShown_; }
    // Progress of the unlocked level towards the next GameWin: (shown, from, to).
    struct Progress {
        int32_t step;
        float from, to;
    };
    static Progress ProgressOf(int32_t unlockedLevel);

protected:
    float BackdropAlpha() const override { return 0.f; }
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::LevelCompleteSteps flow_;
    bool first_ = false;
    bool buttonShown_ = true;
    Progress progress_{0, 0, 0};
    void EntryAnimation();
};

}  // namespace Tovalen::GameUI
