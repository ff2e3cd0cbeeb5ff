#pragma once
// A won pet level: the coins it paid and the dog's bottle, drawn with the
// liquid renderer, taking one more portion of milk. The fifth portion fills
// the bottle, sparkles, and the dog goes to sleep: the window leaves the
// pet mode and opens the sleep window; otherwise the next pet level deals.

#include <cstdint>
#include <string>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::Game {
class Fluid;
}

namespace Tovalen::GameUI {

struct Msg_Window_PetWin : Engine::UIMessage {
    int32_t CoinCount = 0;
};

struct Props_Window_PetWin {
    std::string txtCoinCount;
    bool actWater1 = false, actWater2 = false, actWater3 = false, actWater4 = false, actWater5 = false;
    bool actLine = true;

    static void Describe(Engine::PropsSchema<Props_Window_PetWin>& s);
};

class Window_PetWin final : public GameWindow<Props_Window_PetWin> {
public:
    static constexpr float kLayerHeight = 0.172f;  // one portion of the bottle
    static constexpr double kPourSeconds = 0.7;
    explicit Window_PetWin(std::string assetPath);

    void BtnContinue();
    // The portions shown, 1..5, and the layer that grows (0-based).
    int32_t Portions() const;
    bool IsTweenFinish() const { return ready_; }
    float FillHeight() const { return fill_; }  // of the growing layer, 0..kLayerHeight

protected:
    float BackdropAlpha() const override { return 0.f; }
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    bool first_ = false;
    bool ready_ = false;
    bool closing_ = false;
    float fill_ = 0;
    Engine::NodeHandle fluid_, effect_;
    Engine::Tween pour_;
    void BuildBottle();
    void PourPortion();
    void EntryAnimation();
    void CloseStep();
    Game::Fluid* BottleFluid() const;
};

}  // namespace Tovalen::GameUI
