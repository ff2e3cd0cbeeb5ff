#pragma once
// The code entry of the campaign: a one-line field and the redeem button,
// which answers with one tip (campaign closed, wrong code, already used)
// or closes and redeems.

#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::Engine {
class TextInput;
}

namespace Tovalen::GameUI {

struct Msg_Window_Redeem : Engine::UIMessage {
    std::string Source;
};

class Window_Redeem final : public GameWindow<Engine::NoProps> {
public:
    explicit Window_Redeem(std::string assetPath) : GameWindow(std::move(assetPath)) {}

    void BtnClose();
    void BtnRedeem();
    void Type(const std::string& text);
    // The tip the last press showed ("" when it redeemed or did nothing).
    const std::string& LastTip() const { return lastTip_; }

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    std::string source_;
    std::string lastTip_;
    bool isOpen_ = false;
    Engine::TextInput* Input() const;
};

}  // namespace Tovalen::GameUI
