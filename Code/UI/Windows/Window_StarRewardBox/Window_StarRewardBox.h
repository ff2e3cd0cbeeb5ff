#pragma once
// The star chest: its progress, and when full the button that opens it (a
// coin chest goes on to the coin multiplier, a prop chest straight to the
// award window).

#include <cstdint>
#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_StarRewardBox {
    float sliProgress = 0;
    std::string txtProgress;
    std::string txtTip;
    bool actEffect = false;
    bool actBtnGet = false;
    bool actBtnPlay = true;

    static void Describe(Engine::PropsSchema<Props_Window_StarRewardBox>& s);
};

class Window_StarRewardBox final : public GameWindow<Props_Window_StarRewardBox> {
public:
    static constexpr int32_t ClaimCoins = 100;

    explicit Window_StarRewardBox(std::string assetPath);

    void BtnGet();
    void BtnPlay();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    bool opening_ = false;
};

}  // namespace Tovalen::GameUI
