// What the gameplay screen asks of the redemption campaign and the star
// tournament (the pet answers in GameScreenPet.cpp). Each feature answers here when it joins the
// game; until then every answer is "not there": its widget stays hidden and
// its pop-up step and countdown do nothing. Only the two openers log, as
// nothing reaches them before their feature says something is due.
#include "Client/Client.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace Tovalen::GameUI {

// Campaign: open, not shown yet and not closed for automatic showing.
bool Window_Game::CampaignAutoShowDue() const { return false; }

// Campaign: its window with the source "active" (the queue, network back) or "icon".
void Window_Game::OpenCampaign(const std::string& source) {
    GameClient::Client::Log("[Window_Game] no campaign in this build: CDKey (" + source + ") not opened");
}

// Campaign: seconds until it closes; none while no campaign is open.
std::optional<int64_t> Window_Game::CampaignSecondsLeft() const { return std::nullopt; }

// Tournament: a reward is waiting to be taken.
bool Window_Game::TournamentHasReward() const { return false; }

// Tournament: seconds until the running one ends; none without one.
std::optional<int64_t> Window_Game::TournamentSecondsLeft() const { return std::nullopt; }

// Tournament: its stars from the last win (the screen flies them to the cup
// and sets them to 0); null while the tournament is locked.
int32_t* Window_Game::TournamentGetStar() const { return nullptr; }

}  // namespace Tovalen::GameUI
