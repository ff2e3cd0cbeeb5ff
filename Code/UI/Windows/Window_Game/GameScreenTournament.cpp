// The gameplay screen's tournament and campaign widgets: what they show,
// their once-a-second countdowns, their buttons and their steps in the
// first opening's pop-up queue.
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Windows/Window_CDKey/Window_CDKey.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using Plugin::Util::Utility;

void Window_Game::RefreshEventWidgets() {
    const Client* client = Client::Inst;
    props.actTournament = client && client->StarTournament && client->StarTournament->IsUnlock();
    const std::string country = client && client->CDKey ? client->CDKey->CountryCode : "";
    props.actCDKeyIcon_PK = country == "PK";
    props.actCDKeyIcon_EG = country == "EG";
    props.actCDKeyIcon = !props.actCDKeyIcon_PK && !props.actCDKeyIcon_EG;
}

void Window_Game::EventCountDowns() {
    const Client* client = Client::Inst;
    const bool online = client && client->System && client->System->IsNetReached();
    const GameClient::ModStarTournament* t = client ? client->StarTournament : nullptr;
    props.actTournamentNetNotReachable = !online;
    props.actTournamentRedPoint = props.actTournamentEffect = online && t && t->HasReward();
    props.actTournamentTime = !props.actTournamentEffect;
    props.txtTournamentCountDown = online && t ? Utility::Kit_NumToDay(t->CountDown(), true) : "00:00:00";
    const GameClient::ModCDKey* campaign = client ? client->CDKey : nullptr;
    props.actCDKey = campaign && GameClient::ModCDKey::IsOpen;
    props.txtCDKeyCountDown = Utility::Kit_NumToDay(campaign ? campaign->CountDown() : int64_t{0}, false);
}

void Window_Game::BtnStarTournament() {
    Client* client = Client::Inst;
    if (!client || !client->System || !client->StarTournament) return;
    if (!client->System->CheckNetwork()) return;  // the network tip opens instead
    GameClient::ModStarTournament& t = *client->StarTournament;
    if (t.HasReward()) {
        t.GetReward();
    } else if (t.MyStar <= 0) {
        Manager().ShowWindow(ToInt(WindowEnum::StarTournamentTip));
    } else {
        Manager().ShowWindow(ToInt(t.HasChangeNickname ? WindowEnum::StarTournament : WindowEnum::ChangeNickname));
    }
}

void Window_Game::BtnCDKey() { OpenCampaign("icon"); }

void Window_Game::OpenCampaign(const std::string& source) {
    Msg_Window_CDKey msg;
    msg.Source = source;
    Manager().ShowWindow(ToInt(WindowEnum::CDKey), &msg);
}

bool Window_Game::ShowCampaignIfDue() {
    const Client* client = Client::Inst;
    const GameClient::ModCDKey* campaign = client ? client->CDKey : nullptr;
    if (!campaign || !GameClient::ModCDKey::IsOpen || campaign->HasShow || campaign->CloseAutoShow) return false;
    OpenCampaign("active");
    return true;
}

// The network time arriving later may bring the campaign's country with it.
void Window_Game::OnCampaignNetReached(GameClient::EventEnum, const GameClient::EventArgs&) {
    RefreshEventWidgets();
    ShowCampaignIfDue();
    Commit();
}

bool Window_Game::ShowTournamentTipIfDue() {
    const auto& due = GameClient::Links().TournamentTipDue;
    if (!due || !due()) return false;
    Manager().ShowWindow(ToInt(WindowEnum::StarTournamentTip));
    return true;
}

// The campaign, then the tournament's introduction, each waited out; then next.
void Window_Game::QueueEventSteps(int step, std::function<void()> next) {
    const bool waiting = Manager().IsOpen(ToInt(WindowEnum::CDKey)) || Manager().IsOpen(ToInt(WindowEnum::Redeem)) ||
                         Manager().IsOpen(ToInt(WindowEnum::StarTournamentTip)) ||
                         Manager().IsOpen(ToInt(WindowEnum::AwardShow));
    if (waiting) {
        twnQueue = Manager().Tweens().DelayedCall(0.1, [this, step, next] { QueueEventSteps(step, next); }, true);
        return;
    }
    if (step == 0) {
        ShowCampaignIfDue();
        return QueueEventSteps(1, next);
    }
    if (step == 1) {
        ShowTournamentTipIfDue();
        return QueueEventSteps(2, next);
    }
    if (next) next();
}

}  // namespace Tovalen::GameUI
