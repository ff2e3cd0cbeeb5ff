#pragma once
// The level-complete window of every third ladder level (and of special
// levels): the level's coins, the coin advert that adds 300 more, the star
// chest's progress, and the way on to the next level.

#include <cstdint>
#include <memory>
#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/Flow/LevelComplete.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_GameWin : Engine::UIMessage {
    int32_t CoinCount = 0;   // coins already paid for the level
    bool CanAdCoin = false;  // offer the coin advert
};

struct Props_Window_GameWin : StarChestFields {
    std::string txtCoinCount;
    std::string txtAdCoinCount;
    bool actBtnCoin = false;
    bool actBtnContinue = false;
    bool actBtnNext = true;

    static void Describe(Engine::PropsSchema<Props_Window_GameWin>& s);
};

class Window_GameWin final : public GameWindow<Props_Window_GameWin> {
public:
    static constexpr int32_t AdCoin = 300;
    static constexpr const char* AdCoinPlacement = "WinCoin";

    explicit Window_GameWin(std::string assetPath);

    void BtnCoin();
    void BtnContinue();
    void BtnNext();
    void BtnStarReward();

    bool IsTweenFinish() const { return flow_.isTweenFinish; }
    bool IsTryGetAdCoin() const { return flow_.isTryGetAdCoin; }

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
    void EntryAnimation();
};

}  // namespace Tovalen::GameUI
