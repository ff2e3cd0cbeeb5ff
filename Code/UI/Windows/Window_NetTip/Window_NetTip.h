#pragma once
// Asks the player to connect: OK opens the device's network settings.

#include <string>

#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

class Window_NetTip final : public GameWindow<Engine::NoProps> {
public:
    using GameWindow::GameWindow;

    void BtnOK();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
};

}  // namespace Tovalen::GameUI
