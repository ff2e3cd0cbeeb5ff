#pragma once
// Reasons for a low rating: options that flip on a tap, a submit that wants
// at least one of them. Only the fixed codes of the chosen options are
// reported, never text the player typed.

#include <array>
#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_Feedback {
    bool actCheck1 = false, actCheck2 = false, actCheck3 = false, actCheck4 = false, actCheck5 = false;

    static void Describe(Engine::PropsSchema<Props_Window_Feedback>& s);
};

class Window_Feedback final : public GameWindow<Props_Window_Feedback> {
public:
    using GameWindow::GameWindow;
    static constexpr int kOptions = 5;

    void BtnOption(int n);  // 1..5
    void BtnSubmit();
    // The reported text of a choice: the codes of the chosen options in order.
    static std::string Codes(const std::array<bool, kOptions>& chosen);

protected:
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    void Show();
    std::array<bool, kOptions> chosen_{};
    std::string text_;
};

}  // namespace Tovalen::GameUI
