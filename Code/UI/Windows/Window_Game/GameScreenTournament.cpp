// The gameplay screen's tournament and campaign widgets: what they show,
// their once-a-second countdowns, their buttons and their steps in the
// first opening's pop-up queue.
#include "Client/Client.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Windows/Window_CDKey/Window_CDKey.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using Plugin::Util::Utility;

// Only sets the props; showing them is left to the caller. Without a client the tournament stays
// hidden and the country is empty, which selects the general icon. Exactly one of the three icons
// is on: "EG" turns on the EG one and turns the other two off.
void Window_Game::RefreshEventWidgets() {
    const Client* client = Client::Inst;
    props.actTournament = client && client->StarTournament && client->StarTournament->IsUnlock();
    const std::string country = client && client->CDKey ? client->CDKey->CountryCode : "";
    props.actCDKeyIcon_PK = country == "PK";
    props.actCDKeyIcon_EG = country == "EG";
    props.actCDKeyIcon = !props.actCDKeyIcon_PK && !props.actCDKeyIcon_EG;
}

// What the queue, the once-a-second refresh and the star flight ask of the
// tournament and the campaign.
bool Window_Game::TournamentHasReward() const {
    const Client* client = Client::Inst;
    return client && client->StarTournament && client->StarTournament->HasReward();
}

std::optional<int64_t> Window_Game::TournamentSecondsLeft() const {
    const Client* client = Client::Inst;
    // No value makes CountDownTimer show "00:00:00"; a negative count is raised to 0 there.
    if (!client || !client->StarTournament) return std::nullopt;
    return client->StarTournament->CountDown();
}

int32_t* Window_Game::TournamentGetStar() const {
    Client* client = Client::Inst;
    GameClient::ModStarTournament* t = client ? client->StarTournament : nullptr;
    // Points at the module's own counter, so the star flight can set it to 0 once the stars are
    // spent. The pointer is fetched again for that step instead of being kept through the
    // animation.
    return t && t->IsUnlock() ? &t->GetStar : nullptr;
}

bool Window_Game::CampaignAutoShowDue() const {
    const Client* client = Client::Inst;
    const GameClient::ModCDKey* campaign = client ? client->CDKey : nullptr;
    // IsOpen belongs to the class, not the instance, yet a missing module still means not due.
    return campaign && GameClient::ModCDKey::IsOpen && !campaign->HasShow && !campaign->CloseAutoShow;
}

std::optional<int64_t> Window_Game::CampaignSecondsLeft() const {
    const Client* client = Client::Inst;
    const GameClient::ModCDKey* campaign = client ? client->CDKey : nullptr;
    // No value also hides the campaign button, as CountDownTimer sets actCDKey from it.
    if (!campaign || !GameClient::ModCDKey::IsOpen) return std::nullopt;
    return campaign->CountDown();
}

void Window_Game::BtnStarTournament() {
    Client* client = Client::Inst;
    if (!client || !client->System || !client->StarTournament) return;
    if (!client->System->CheckNetwork()) return;  // the network tip opens instead
    GameClient::ModStarTournament& t = *client->StarTournament;
    // A waiting reward comes before everything else. After that, a player without stars gets the
    // tip, and one with stars gets the tournament only once the nickname has been changed.
    if (t.HasReward()) {
        t.GetReward();
    } else if (t.MyStar <= 0) {
        Manager().ShowWindow(ToInt(WindowEnum::StarTournamentTip));
    } else {
        Manager().ShowWindow(ToInt(t.HasChangeNickname ? WindowEnum::StarTournament : WindowEnum::ChangeNickname));
    }
}

void Window_Game::BtnCDKey() { OpenCampaign("icon"); }

// The source travels in the message, so the window can tell a tap ("icon") from an automatic
// opening ("active").
void Window_Game::OpenCampaign(const std::string& source) {
    Msg_Window_CDKey msg;
    msg.Source = source;
    Manager().ShowWindow(ToInt(WindowEnum::CDKey), &msg);
}

}  // namespace Tovalen::GameUI
