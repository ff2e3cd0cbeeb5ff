// The level-complete loop end to end: the program headless, the solver
// playing ladder levels through the windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../engine/backend/sdl/SdlTestSupport.h"
#include "Autoplay.h"
#include "BoardTaps.h"
#include "Game/GameManager.h"
#include "UI/WindowEnum.h"
#include "Client/Client.h"
#include "Runner.h"
#include "TestSupport.h"

namespace Tovalen::App {
namespace {

class AutoplayTest : public ::testing::Test {
protected:
    // Each boot a new player, in a data folder of its own.
    std::unique_ptr<Runner> Boot(const std::string& sdkConfig = {}) {
        AppOptions o;
        o.headless = true;
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        dataDir = scratch.Path() / ("data" + std::to_string(++boots));
        o.dataDir = dataDir.string();
        // A virtual device clock: advert pacing and new-player protection
        // count device seconds, which a loaded machine would stretch.
        o.deviceTime = 1798761600;  // 2027-01-01
        if (!sdkConfig.empty()) {
            o.sdkConfigFile = (scratch.Path() / ("sdk" + std::to_string(boots) + ".json")).string();
            std::ofstream(o.sdkConfigFile) << sdkConfig;
        }
        auto runner = std::make_unique<Runner>(o);
        EXPECT_TRUE(runner->LoadScript());
        EXPECT_TRUE(runner->Start());
        for (int i = 0; i < 1800 && !GameClient::Client::IsInited(); ++i) runner->RunFrames(1);
        EXPECT_TRUE(GameClient::Client::IsInited());
        return runner;
    }
    static bool Saw(const AutoplayResult& r, const std::string& window) {
        return std::find(r.windowsSeen.begin(), r.windowsSeen.end(), window) != r.windowsSeen.end();
    }
    // Interstitials the desktop SDK showed at a placement, from its call log.
    int InterstitialsShown(const std::string& placement) const {
        std::ifstream log(dataDir / "sdk-log.jsonl");
        const std::string wanted = R"("Type":"Inter","Placement":")" + placement + '"';
        int shown = 0;
        for (std::string line; std::getline(log, line);)
            if (line.find(R"("call":"adShow")") != std::string::npos && line.find(wanted) != std::string::npos) ++shown;
        return shown;
    }
    // Long past the new player's protection, and the first entry's
    // interstitial seen on an earlier day: the next level's start is due one.
    static void MakeAnInterstitialDue(GameClient::Client& client) {
        client.Player->PlayGameCount = 10;
        client.Player->OpenGameTime -= 3600;
        client.Player->HasShowFirstInterAd = true;
    }
    static int32_t Coins(Runner& runner) {
        return runner.GetClient().Bag->GetItem(GameClient::ItemEnum::Coin)->Amount();
    }

    Testing::ScratchDir scratch;
    int boots = 0;
    std::filesystem::path dataDir;  // the last boot's
};

TEST_F(AutoplayTest, ThreeLevelsClimbTheLadderThroughBothLevelCompleteWindows) {
    auto runner = Boot();
    AutoplayOptions options;
    options.levels = 3;
    options.shotDir = (scratch.Path() / "shots").string();
    std::vector<std::string> lines;
    const AutoplayResult r = Autoplay(*runner, options).Run([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.won, 3);
    EXPECT_EQ(r.endLevel, r.startLevel + 3);
    EXPECT_EQ(r.boardRefusals, 0) << "every pour went in by taps on the board";
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("[Autoplay] ladder level 1 won in ", 0), 0u) << lines[0];
    // Levels 1 and 2 end on the progress window, level 3 on the coin offer.
    EXPECT_EQ(r.windowsSeen, (std::vector<std::string>{"Window_Reward", "Window_GameWin"}));
    for (const std::string& shot : r.shots) EXPECT_GT(std::filesystem::file_size(shot), 1000u) << shot;
    EXPECT_EQ(r.shots.size(), 2u);
}

TEST_F(AutoplayTest, AFullStarChestOpensDuringTheWinAndLeadsThroughTheMultiplierAndTheAward) {
    auto runner = Boot();
    GameClient::Client& client = runner->GetClient();
    client.Level->UnlockedLevel = client.Level->NowLevel = 9;  // its win opens GameWin
    client.StarReward->StarCount = GameClient::ModStarReward::RewardStar - 1;
    const int32_t before = Coins(*runner);
    AutoplayOptions options;
    options.levels = 1;
    // TOVALEN_UI_SHOTS=DIR keeps the chest road's windows for review.
    if (const char* dir = std::getenv("TOVALEN_UI_SHOTS")) options.shotDir = dir;
    const AutoplayResult r = Autoplay(*runner, options).Run();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.won, 1);
    for (const char* w : {"Window_StarRewardBox", "Window_CoinClaim", "Window_AwardShow", "Window_GameWin"})
        EXPECT_TRUE(Saw(r, w)) << w;
    EXPECT_EQ(client.StarReward->RewardCount, 1);
    EXPECT_LT(client.StarReward->StarCount, GameClient::ModStarReward::RewardStar);
    // The level's coins and the chest's 100, no multiplier without adverts;
    // the level change also opens the daily calendar, whose closing takes
    // day 1's coins.
    EXPECT_TRUE(Saw(r, "Window_DailyReward"));
    EXPECT_EQ(Coins(*runner) - before, 25 + 100 + 50);
}

// The rating prompt comes with the level change that reaches rate_open,
// not before; it is closed with "later", which is no rating.
TEST_F(AutoplayTest, TheRatingPromptComesOnceAtItsLevel) {
    auto runner = Boot();
    GameClient::ModPlayer& player = *runner->GetClient().Player;
    const int rateOpen = runner->GetClient().Config->rate_open;
    AutoplayOptions options;
    options.levels = rateOpen - 2;  // up to the level before it
    AutoplayResult r = Autoplay(*runner, options).Run();
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(Saw(r, "Window_Praise"));
    EXPECT_FALSE(player.HasShowTodayPraise);
    options.levels = 3;
    r = Autoplay(*runner, options).Run();
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(Saw(r, "Window_Praise"));
    EXPECT_TRUE(player.HasShowTodayPraise);
    EXPECT_EQ(player.LastShowPraiseLevel, rateOpen);
    EXPECT_FALSE(player.HasPraise()) << "closed, not rated";
}

TEST_F(AutoplayTest, AnAdvertThatFailsPaysNothingAndTheFlowGoesOn) {
    // Aborted after it started (the interstitial is then skipped too), or
    // never ready at all.
    for (const char* behaviour : {R"({"ads": {"video": "abort", "videoSeconds": 2, "abortAfter": 0.5}})",
                                  R"({"ads": {"videoReady": false}})"}) {
        SCOPED_TRACE(behaviour);
        auto runner = Boot(behaviour);
        GameClient::Client& client = runner->GetClient();
        client.Level->UnlockedLevel = client.Level->NowLevel = 3;  // GameWin with the coin offer
        const int32_t before = Coins(*runner);
        AutoplayOptions options;
        options.levels = 1;
        options.watchAds = true;
        const AutoplayResult r = Autoplay(*runner, options).Run();
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.won, 1);
        EXPECT_TRUE(Saw(r, "Window_GameWin"));
        EXPECT_EQ(Coins(*runner) - before, 25) << "no advert coins for a failed advert";
    }
}

TEST_F(AutoplayTest, AnInterstitialAfterTheWinLeadsOnToTheNextLevel) {
    auto runner = Boot(R"({"ads": {"videoReady": false}})");
    GameClient::Client& client = runner->GetClient();
    client.Level->UnlockedLevel = client.Level->NowLevel = 3;
    MakeAnInterstitialDue(client);
    AutoplayOptions options;
    options.levels = 1;
    const AutoplayResult r = Autoplay(*runner, options).Run();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.won, 1);
    EXPECT_EQ(InterstitialsShown("NextLevel"), 1);
}

TEST_F(AutoplayTest, AWatchedCoinAdvertPaysThreeHundredMoreAndSkipsTheNextInterstitial) {
    auto runner = Boot(R"({"ads": {"video": "finish", "videoSeconds": 1}})");
    GameClient::Client& client = runner->GetClient();
    client.Level->UnlockedLevel = client.Level->NowLevel = 3;
    MakeAnInterstitialDue(client);
    const int32_t before = Coins(*runner);
    AutoplayOptions options;
    options.levels = 1;
    options.watchAds = true;
    const AutoplayResult r = Autoplay(*runner, options).Run();
    EXPECT_EQ(r.won, 1);
    EXPECT_EQ(Coins(*runner) - before, 25 + 300);
    EXPECT_EQ(InterstitialsShown("NextLevel"), 0) << "the watched advert stands for the interstitial";
}

// The first curtain level opens its introduction over the board once the
// level is under way; the run answers it as a player would and plays on.
TEST_F(AutoplayTest, AWindowThatOpensOverTheBoardMidLevelIsAnsweredAndTheLevelWon) {
    // No first-entry advert over it: the picture is the introduction's own.
    auto runner = Boot(R"({"ads": {"interReady": false}})");
    runner->GetClient().Game->CurtainContinuousRemain = 1;
    AutoplayOptions options;
    options.levels = 1;
    options.fromLevel = 301;
    options.shotDir = (scratch.Path() / "shots").string();
    const AutoplayResult r = Autoplay(*runner, options).Run();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.won, 1);
    EXPECT_EQ(r.boardRefusals, 0);
    EXPECT_TRUE(Saw(r, "Window_CurtainUnlock"));
    EXPECT_TRUE(runner->GetClient().Game->HasShowCurtainUnlock) << "shown once for good";
    // The introduction as it stood over the board: its title and text drawn.
    const auto shot = std::find_if(r.shots.begin(), r.shots.end(), [](const std::string& f) {
        return f.find("Window_CurtainUnlock") != std::string::npos;
    });
    ASSERT_NE(shot, r.shots.end());
    if (const char* keep = std::getenv("TOVALEN_UI_SHOTS"))
        std::filesystem::copy_file(*shot, std::filesystem::path(keep) / "curtain_301.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// A board that takes no taps (here: one that thinks its level is over) is
// what a player meets as a tap doing nothing. The run stops there and names
// the level and the pour; told to let refused pours through, it makes them
// in the level's model and wins on.
TEST_F(AutoplayTest, ARefusedPourStopsTheRunUnlessRefusedPoursAreAllowed) {
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        auto runner = Boot();
        GameClient::Client& client = runner->GetClient();
        ASSERT_TRUE(RunUntil(*runner, [&] {
            return Game::GameManager::Instance() && !client.Game->TubeInfos.empty() &&
                   !runner->GetUi().IsOpen(GameUI::ToInt(GameUI::WindowEnum::Start));
        }, 30));
        Game::GameManager::Instance()->IsOver = true;
        AutoplayOptions options;
        options.levels = 1;
        options.allowRefused = allow;
        const AutoplayResult r = Autoplay(*runner, options).Run();
        EXPECT_GE(r.boardRefusals, 1);
        if (allow) {
            EXPECT_EQ(r.won, 1) << r.error;
        } else {
            EXPECT_EQ(r.won, 0);
            EXPECT_EQ(r.error, "level 1: pour 1 of 1 (tube 0 to tube 1) was refused by the board");
        }
    }
}

}  // namespace
}  // namespace Tovalen::App
