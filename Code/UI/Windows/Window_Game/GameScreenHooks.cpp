// What the gameplay screen asks of the redemption campaign, the star
// tournament and the pet level. Each feature answers here when it joins the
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

// Pet: unlocked and awake.
bool Window_Game::PetAwake() const { return false; }

// Pet: unlocked and this is the player's first entry with it.
bool Window_Game::PetFirstEntry() const { return false; }

// Pet: its introduction window at page `index`.
void Window_Game::OpenPetIntro(int32_t index) {
    GameClient::Client::Log("[Window_Game] no pet in this build: PetIntro (" + std::to_string(index) +
                            ") not opened");
}

// Pet: the live pet level's progress (0..5); none once it is finished.
std::optional<int32_t> Window_Game::PetLevelProgress() const { return std::nullopt; }

}  // namespace Tovalen::GameUI
