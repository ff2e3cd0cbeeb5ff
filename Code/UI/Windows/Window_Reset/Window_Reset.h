#pragma once
// Confirmation to play the levels again from level 1. Yes resets the ladder,
// deals the first level anew and closes the settings behind it; no and the
// close button only leave.

#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

class Window_Reset final : public GameWindow<Engine::NoProps> {
public:
    using GameWindow::GameWindow;

    void BtnYes();
    void BtnNo() { Close(); }

protected:
    void OnLoad() override;
};

}  // namespace Tovalen::GameUI
