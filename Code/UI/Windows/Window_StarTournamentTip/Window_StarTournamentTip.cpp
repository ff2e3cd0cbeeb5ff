/*
 * Introduces the tournament with a running countdown and offers a way straight into the game. The
 * first opening starts a one-second timer that rewrites the time text, and the destructor removes
 * it. Each opening also refreshes the text at once and marks the introduction as shown in the
 * tournament module.
 */
#include "UI/Windows/Window_StarTournamentTip/Window_StarTournamentTip.h"

#include "Client/Client.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Windows/Flow/FlowKit.h"

namespace Tovalen::GameUI {

using P = Props_Window_StarTournament_Tip;

void P::Describe(Engine::PropsSchema<P>& s) { s.Field("txtCountDown", "Content/Time/Text", &P::txtCountDown); }

Window_StarTournamentTip::~Window_StarTournamentTip() {
    // The timer's callback holds this window, so it is removed before the window goes.
    if (timerMade_ && GameClient::Client::Inst && GameClient::Client::Inst->System)
        GameClient::Client::Inst->System->RemoveUpdateTimer(1, GameClient::TimerAction::Of(this, "CountDown", {}));
}

void Window_StarTournamentTip::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    BindButton("Content/BtnContinue", &Window_StarTournamentTip::BtnContinue);
}

void Window_StarTournamentTip::OnFirstOpen() {
    // One timer serves the window for its whole life, however often it is opened.
    if (timerMade_) return;
    timerMade_ = true;
    OnRefreshCoutDown();
    if (GameClient::Client::Inst && GameClient::Client::Inst->System)
        GameClient::Client::Inst->System->AddUpdateTimer(
            1, GameClient::TimerAction::Of(this, "CountDown", [this] { OnRefreshCoutDown(); }));
}

void Window_StarTournamentTip::OnRefreshCoutDown() {
    GameClient::Client* client = Flow::ClientInst();
    // Without a client or tournament module the countdown shows zero time left.
    const int64_t left = client && client->StarTournament ? client->StarTournament->CountDown() : 0;
    props.txtCountDown = Plugin::Util::Utility::Kit_NumToDay(left, true);
    Commit();
}

void Window_StarTournamentTip::OnOpen(const Engine::UIMessage*) {
    OnRefreshCoutDown();
    GameClient::Client* client = Flow::ClientInst();
    // The flag is set and saved on the first showing only, so later openings do not save again.
    if (client && client->StarTournament && !client->StarTournament->HasShow) {
        client->StarTournament->HasShow = true;
        client->StarTournament->SaveInfo(true);
    }
}

void Window_StarTournamentTip::BtnContinue() {
    Close();
    if (GameClient::Client* client = Flow::ClientInst(); client && client->Game) client->Game->StartGame(false, 0);
}

}  // namespace Tovalen::GameUI
