/*
 * Connects the game's windows to the framework and the game modules to those windows. Launch needs
 * only the framework it is given, while InstallLinks does nothing until the client and its Item
 * module exist, so it has to run after they are made. The praise link looks up the current
 * framework when it is called instead of keeping one.
 */
#include "UI/UILauncher.h"

#include <memory>
#include <string>

#include "Audio/AudioButton.h"
#include "Client/Client.h"
#include "Client/Modules/Item/ModItem.h"
#include "Client/Modules/Player/ModPlayer.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_CommonTip.h"
#include "UI/ScreenViews/ScreenView_Main.h"
#include "UI/Windows/Flow/FlowLinks.h"
#include "UI/Windows/WindowRoster.h"

namespace Tovalen::GameUI {

void UILauncher::Launch(Engine::UIManager& ui) {
// The roster expands this once per window; an entry of Window_Shop and Shop would register that
// class under 1002 with "Windows/Window_Shop".
#define TOVALEN_REGISTER_WINDOW(cls, member) \
    ui.Register<cls>(ToInt(WindowEnum::member), std::string(WindowPath(WindowEnum::member)));
    TOVALEN_WINDOW_ROSTER(TOVALEN_REGISTER_WINDOW)
#undef TOVALEN_REGISTER_WINDOW
    ui.onButtonBound = [](Engine::Node& button) {
        // A button may be bound more than once, and the check keeps it to one AudioButton.
        if (!button.GetComponent<Audio::AudioButton>()) button.AddComponent<Audio::AudioButton>();
    };
    ui.AddScreenView(std::make_unique<ScreenView_Main>());
}

void UILauncher::InstallLinks() {
    GameClient::Client* client = GameClient::Client::Inst;
    if (!client || !client->Item) return;
    client->Item->Links.ShowTip = [](const std::string& text) { Component_CommonTip::Show(text); };
    FlowLinks::Install();
    Window_SpecialLevel::InstallLinks();
    if (client->Player) {
        client->Player->Links.OpenPraise = [](std::function<void()> onDone) {
            Engine::UIManager* ui = Engine::UIManager::Current();
            if (!ui) {
                // With no framework to show the window, onDone still runs so that the waiting flow
                // can go on.
                if (onDone) onDone();
                return;
            }
            Msg_Window_Praise msg;
            msg.OnDone = std::move(onDone);
            ui->ShowWindow(ToInt(WindowEnum::Praise), &msg);
        };
    }
}

}  // namespace Tovalen::GameUI
