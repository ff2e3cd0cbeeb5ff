// The daily calendar window over the whole program, headless: what its cells
// and panels show before and after a claim, a doubled claim whose video is
// aborted or watched, and a close that still takes today's gift.
#include <gtest/gtest.h>

#include <fstream>

#include "../engine/backend/sdl/SdlTestSupport.h"
#include "Client/Client.h"
#include "Runner.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Windows/Window_CurtainUnlock/Window_CurtainUnlock.h"
#include "UI/Windows/Window_DailyReward/Window_DailyReward.h"

namespace Tovalen::App {
namespace {

using GameUI::WindowEnum;

// Shared by the calendar and curtain tests. The accessors below go through runner, which is null
// until Boot has built it, so a test calls Boot before it uses them. GoogleTest makes a fresh
// fixture, and with it a fresh scratch folder, for each test.
class DailyRewardWindowTest : public ::testing::Test {
protected:
    // Starts the program from nothing with the given SDK behaviour as JSON text. A failed ASSERT
    // here returns from Boot alone and the test body goes on, so the first failure reported is the
    // one to read. A test may call it again once the earlier runner is gone.
    void Boot(const std::string& sdkConfig) {
        AppOptions o;
        o.headless = true;
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        o.dataDir = (scratch.Path() / "data").string();
        o.deviceTime = 1798761600;  // 2027-01-01
        o.sdkConfigFile = (scratch.Path() / "sdk.json").string();
        // The temporary stream is closed at the end of this statement, so the whole config is on
        // disk before the Runner is built.
        std::ofstream(o.sdkConfigFile) << sdkConfig;
        runner = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner->LoadScript());
        ASSERT_TRUE(runner->Start());
        // Start-up needs no fixed number of frames. The loop stops as soon as the client is ready
        // and gives up after 1800 frames, where the assert below turns a hang into a failure.
        for (int i = 0; i < 1800 && !GameClient::Client::IsInited(); ++i) runner->RunFrames(1);
        ASSERT_TRUE(GameClient::Client::IsInited());
        Client().Level->UnlockedLevel = 6;
        // Cleared here so that finding it true after Open proves that showing the window set it.
        Daily().HasDailyShow = false;
    }
    GameClient::Client& Client() { return runner->GetClient(); }
    GameClient::ModDailyReward& Daily() { return *Client().DailyReward; }
    Engine::UIManager& Ui() { return runner->GetUi(); }
    int32_t Coins() { return Client().Bag->GetItem(GameClient::ItemEnum::Coin)->Amount(); }
    GameUI::Window_DailyReward& Open() {
        auto* w = dynamic_cast<GameUI::Window_DailyReward*>(Ui().ShowWindow(ToInt(WindowEnum::DailyReward)));
        EXPECT_NE(w, nullptr);
        runner->RunFrames(30);
        return *w;
    }
    // Reads the node's own flag, not its parents'. A path that does not exist fails the test as
    // well as returning false, so a mistyped path cannot slip through an EXPECT_FALSE.
    bool Shown(Engine::UIWindow& w, const std::string& path) {
        const Engine::Node* n = w.Root()->Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->ActiveSelf();
    }
    // The day cell's parts that show, as "Gift Now", "Items Get".
    std::string Cell(Engine::UIWindow& w, int day) {
        // Days count from 1 and children from 0, so day 1 is child 0.
        const Engine::Node* cell = w.Root()->Find("Content/Rewards")->Child(day - 1);
        std::string out;
        // The parts are tried in this fixed order, which makes the result comparable as one
        // string: day 1 after a claim gives "Items Get", never "Get Items".
        for (const char* part : {"Gift", "Now", "Items", "Get"})
            if (cell->Find(part)->ActiveSelf()) out += std::string(out.empty() ? "" : " ") + part;
        return out;
    }

    // Rewarded videos the desktop SDK showed for the calendar.
    int VideosShown() const {
        // The log holds one call on a line, so both marks must be on the same line to count. A log
        // that cannot be opened counts as no videos.
        std::ifstream log(scratch.Path() / "data" / "sdk-log.jsonl");
        int shown = 0;
        for (std::string line; std::getline(log, line);)
            if (line.find(R"("call":"adShow")") != std::string::npos &&
                line.find(R"("Placement":"DailyReward")") != std::string::npos)
                ++shown;
        return shown;
    }

    // Asks for visibility through the whole parent chain, unlike Shown. With no panel at all the
    // backdrop counts as hidden.
    static bool BackdropShown() {
        const Engine::Node* panel = GameUI::Component_AlphaBG::Panel();
        return panel && panel->ActiveInHierarchy();
    }

    // Members are destroyed in reverse order, so the runner goes first, while the folder it writes
    // to still exists.
    Testing::ScratchDir scratch;
    std::unique_ptr<Runner> runner;
};

TEST_F(DailyRewardWindowTest, AnAbortedVideoKeepsTheOfferAndAWatchedOneTakesTheDayDoubled) {
    Boot(R"({"ads": {"video": "abort", "interReady": false}})");
    const int32_t coins = Coins();
    auto& w = Open();
    EXPECT_TRUE(Daily().HasDailyShow) << "shown today";
    EXPECT_EQ(w.Root()->Find("Content/Rewards")->ChildCount(), 7);
    EXPECT_EQ(Cell(w, 1), "Gift Now");
    EXPECT_EQ(Cell(w, 2), "Gift");
    EXPECT_TRUE(Shown(w, "Content/Ads"));
    EXPECT_FALSE(Shown(w, "Content/Tip"));
    EXPECT_FALSE(Shown(w, "Content/BtnGet"));

    w.BtnDouble();
    w.BtnDouble();  // a second tap while the video runs is ignored
    runner->RunFrames(4 * 60);
    EXPECT_EQ(VideosShown(), 1) << "one video for two taps";
    EXPECT_EQ(Coins(), coins) << "an aborted video pays nothing";
    EXPECT_FALSE(Daily().IsTodayGet);
    EXPECT_TRUE(Shown(w, "Content/Ads")) << "the offer stays";
    EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::AwardShow)));

    // The same window, now with videos that run to the end.
    runner.reset();
    // The old runner must be gone by now, since both use the same folder and Boot would otherwise
    // build the new one beside it. It took its windows with it, so w is dead from here and the
    // second half uses again.
    Boot(R"({"ads": {"video": "finish", "interReady": false}})");
    // Taken afresh after the restart, so that the sum below measures this claim alone.
    const int32_t before = Coins();
    auto& again = Open();
    again.BtnDouble();
    runner->RunFrames(8 * 60);
    EXPECT_EQ(Coins(), before + 100) << "day 1's 50 coins doubled";
    EXPECT_TRUE(Ui().IsOpen(ToInt(WindowEnum::AwardShow)));
    EXPECT_EQ(Cell(again, 1), "Items Get");
    EXPECT_FALSE(Shown(again, "Content/Ads"));
    EXPECT_TRUE(Shown(again, "Content/Tip"));
    EXPECT_EQ(again.Root()->Find("Content/Tip")->GetComponent<Engine::Text>()->GetText(),
              "Claim Rewards DAY 2 tomorrow");
    // The plain claim after a doubled one must add nothing: a second payment of day 1 would show
    // as 50 coins more.
    again.BtnClaim();
    EXPECT_EQ(Coins(), before + 100) << "taken once";
}

// Close is called with neither claim button pressed, so the 50 coins can come only from the
// closing itself.
TEST_F(DailyRewardWindowTest, ClosingWithoutAClaimStillTakesTodaysGift) {
    Boot(R"({"ads": {"interReady": false}})");
    const int32_t coins = Coins();
    auto& w = Open();
    w.Close();
    runner->RunFrames(60);
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_TRUE(Daily().IsTodayGet);
    EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::DailyReward)));
    EXPECT_TRUE(Ui().IsOpen(ToInt(WindowEnum::AwardShow))) << "the award shows what was taken";
    // Opening again after the claim and closing takes nothing more.
    Open().Close();
    // The total is still compared with the amount from before the first opening, so a second gift
    // would show as 100 instead of 50.
    runner->RunFrames(60);
    EXPECT_EQ(Coins(), coins + 50);
}

// The curtain introduction runs on the same program.
using CurtainUnlockWindowTest = DailyRewardWindowTest;

TEST_F(CurtainUnlockWindowTest, TheWinEffectPlaysUntilATapAnywhereClosesIt) {
    Boot(R"({"ads": {"interReady": false}})");
    // Two rounds, because the second shows that closing left nothing behind that stops the effect
    // or the backdrop from coming back.
    for (int opening = 0; opening < 2; ++opening) {
        auto* w = dynamic_cast<GameUI::Window_CurtainUnlock*>(Ui().ShowWindow(ToInt(WindowEnum::CurtainUnlock)));
        ASSERT_NE(w, nullptr);
        runner->RunFrames(30);
        EXPECT_TRUE(w->HasEffect()) << opening;
        EXPECT_TRUE(BackdropShown()) << opening;
        w->BtnClose();
        runner->RunFrames(30);
        // The pointer from ShowWindow is read after the close, so this check relies on the window
        // object outliving its closing.
        EXPECT_FALSE(w->HasEffect()) << "the effect goes with the window: " << opening;
        EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::CurtainUnlock))) << opening;
        EXPECT_FALSE(BackdropShown()) << opening;
    }
}

}  // namespace
}  // namespace Tovalen::App
