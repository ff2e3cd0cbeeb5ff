/*
 * Wires the two buttons: both close the tip, and OK first calls OpenWifiSetting if the client and
 * its Vask exist.
 */
#include "UI/Windows/Window_NetTip/Window_NetTip.h"

#include "Client/Client.h"

namespace Tovalen::GameUI {

void Window_NetTip::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    BindButton("Content/BtnOK", &Window_NetTip::BtnOK);
}

void Window_NetTip::BtnOK() {
    if (!isOpen) return;
    if (auto* client = GameClient::Client::Inst; client && client->Vask) client->Vask->OpenWifiSetting();
    Close();
}

}  // namespace Tovalen::GameUI
