#pragma once
// The nickname editor: the current name in a one-line field of at most 16
// characters; leading spaces go while typing, trailing ones on OK. A name
// the game does not take stays in the field with the reason under it.
// Closing with a confirmed name opens the ranking.

#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::Engine {
class TextInput;
}

namespace Tovalen::GameUI {

struct Props_Window_ChangeNickname {
    std::string txtTip;

    static void Describe(Engine::PropsSchema<Props_Window_ChangeNickname>& s);
};

class Window_ChangeNickname final : public GameWindow<Props_Window_ChangeNickname> {
public:
    explicit Window_ChangeNickname(std::string assetPath) : GameWindow(std::move(assetPath)) {}

    void BtnOK();
    // The field's text as the player would type it (tests, scripts).
    void Type(const std::string& text);
    std::string Text() const;

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Engine::TextInput* Input() const;
};

}  // namespace Tovalen::GameUI
