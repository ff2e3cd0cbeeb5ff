#pragma once
// What the game and level modules ask of the rest of the game that has no
// module of its own yet: the data tables, windows, the scene, the level
// variants, the event modules and advertising.
//
// Every link is optional. An unset one does nothing and answers its stated
// default, so the puzzle runs on its own (tests, tools) and each neighbour
// plugs itself in when it lands. docs/game-module.md lists which module
// fills which link.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Client/Table/LevelData.h"
#include "Client/Table/TableAccess.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::GameClient {

struct GameLinks {
    // The game's table database; none: every table reads empty.
    std::shared_ptr<TableAccess> Tables;

    // The BuyProp window for an item: the shop's Normal offer to buy, its Ad
    // offer for free.
    std::function<void(int32_t item)> OpenBuyProp;

    // Player: one more level started; the rating prompt (true when handled).
    std::function<void()> AddPlayGameCount;
    std::function<bool()> Praise;
    // Current wallpaper (1..13) for the hidden-layer colour; unset: 1.
    std::function<int32_t()> CurrentWallpaper;

    // Special levels: the row in play, its number, its win, the gap count.
    std::function<std::optional<SpecialLevelData>()> SpecialLevelRow;
    std::function<int32_t()> SpecialLevelNumber;
    std::function<void()> SpecialOnGameWin;
    std::function<void()> AddSpecialGapLevel;
    // The player leaves a special level from the in-level screen.
    std::function<void()> QuitSpecialLevel;
    // The special level cannot be played (no row, a refused row): passed over.
    std::function<void()> DropSpecialLevel;

    // Stage tasks: a water-collecting task is current; start the tasks.
    std::function<bool()> IsWaterTask;
    std::function<void()> StartStageTasks;

    // Stars: the tournament's share of a win and whether its level-complete
    // window applies (unlocked, the player holds stars); the star chest.
    std::function<void(int32_t stars)> WinStar;
    std::function<bool()> TournamentHasStars;
    std::function<void(int32_t stars)> AddStar;

    // What may follow a level change, in the order it is asked: daily reward
    // due (unlocked, not shown today, online), stage-task introduction due,
    // tournament tip due, the star chest can open.
    std::function<bool()> DailyRewardDue;
    std::function<bool()> StageTaskIntroDue;
    std::function<bool()> TournamentTipDue;
    std::function<bool()> StarChestCanOpen;
    // Advertising: an interstitial may show for the placement; show it
    // (onFinish when it closed); request one at a win under the ad policy.
    std::function<bool(const std::string& placement)> CanShowInterAd;
    std::function<void(const std::string& placement, std::function<void()> onFinish)> ShowInterAd;
    std::function<void(const std::string& placement)> RequestInterAd;
    // The remove-ads offer is due after an interstitial (not shown today, the
    // shop sells it, enough interstitials today); mark it shown today.
    std::function<bool()> RemoveAdsOfferDue;
    std::function<void()> MarkRemoveAdsOfferShown;

    // Windows by identifier (bottom layer) with a message object, and a
    // message to an open window.
    std::function<void(int32_t windowId, const Plugin::Json::JObjectPtr& msg)> OpenWindow;
    std::function<void(int32_t windowId, const std::string& message, bool arg)> SendWindowMessage;

    // Scene controller: rebuild the board, the board is won, curtains opened.
    std::function<void()> SceneRestartGame;
    std::function<bool()> SceneIsOver;
    std::function<void()> SceneCurtainsOpened;
};

// The one set of links of the process.
inline GameLinks& Links() {
    static GameLinks links;
    return links;
}

// Window identifiers the two modules open.
struct GameWindowId {
    static constexpr int32_t Game = 1001;
    static constexpr int32_t GameWin = 1003;
    static constexpr int32_t Reward = 1005;
    static constexpr int32_t RemoveAds = 1008;
    static constexpr int32_t DailyReward = 1014;
    static constexpr int32_t StarTournamentTip = 1019;
    static constexpr int32_t GameWinTournament = 1021;
    static constexpr int32_t StageTaskIntro = 1022;
};

}  // namespace Tovalen::GameClient
