#pragma once
// The general yes/no box. The choice runs its callback once the box is gone;
// the close button leaves without a choice.

#include <functional>
#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_CommonTip : Engine::UIMessage {
    std::string Info;
    std::string TxtYes, TxtNo;  // empty: "Yes" / "No"
    std::function<void()> OnYes, OnNo;
    bool IsShowYes = true;
    bool IsShowNo = true;
};

struct Props_Window_CommonTip {
    std::string txtInfo;
    std::string txtYes;
    std::string txtNo;
    bool actYes = true;
    bool actNo = true;

    static void Describe(Engine::PropsSchema<Props_Window_CommonTip>& s);
};

class Window_CommonTip final : public GameWindow<Props_Window_CommonTip> {
public:
    using GameWindow::GameWindow;

    void BtnYes();
    void BtnNo();

protected:
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    enum class Choice { None, Yes, No };
    Choice choice_ = Choice::None;
    std::function<void()> onYes_, onNo_;
};

}  // namespace Tovalen::GameUI
