/*
 * Wires the two buttons of the reset dialog; yes has the game module reset progress, then restarts
 * the game, and closes this window and the settings.
 */
#include "UI/Windows/Window_Reset/Window_Reset.h"

#include "Client/Client.h"
#include "Client/Modules/Game/ModGame.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI {

using GameClient::Client;

void Window_Reset::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Bottom/BtnYes", &Window_Reset::BtnYes);
    BindButton("Content/Bottom/BtnNo", &Window_Reset::BtnNo);
}

void Window_Reset::BtnYes() {
    // A tap arriving after the window has closed must not reset progress.
    if (!isOpen) return;
    if (GameClient::ModGame* game = Client::Inst ? Client::Inst->Game : nullptr) {
        game->ResetProgress();
        game->RestartGame(false, "ResetGame", true);
    }
    Close();
    Manager().CloseWindow(ToInt(WindowEnum::Setting));
}

}  // namespace Tovalen::GameUI
