#pragma once
// Asked before a restart ends the win streak; offers one more slot on the added tube instead.

#include <string>

#include "UI/Windows/Flow/RestartWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_WinStreakConfirm : RestartOfferFields {
    static void Describe(Engine::PropsSchema<Props_Window_WinStreakConfirm>& s);
};

class Window_WinStreakConfirm final : public RestartWindow<Props_Window_WinStreakConfirm> {
public:
    using RestartWindow::RestartWindow;

protected:
    WindowShape Shape() const override;
};

}  // namespace Tovalen::GameUI
