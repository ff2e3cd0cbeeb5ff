// The tournament's and the campaign's windows over the whole program,
// headless: the ranking's rows and scroll, the nickname editor's rules, the
// code entry's answers, and the pictures of each window for docs/ when
// TOVALEN_SHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../engine/backend/sdl/SdlTestSupport.h"
#include "Client/Client.h"
#include "Client/Modules/StageTask/ModStageTask.h"
#include "Runner.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_CDKey/Window_CDKey.h"
#include "UI/Windows/Window_ChangeNickname/Window_ChangeNickname.h"
#include "UI/Windows/Window_GameWinTournament/Window_GameWinTournament.h"
#include "UI/Windows/Window_Redeem/Window_Redeem.h"
#include "UI/Windows/Window_StarTournament/Window_StarTournament.h"
#include "UI/Windows/Window_StarTournamentTip/Window_StarTournamentTip.h"

namespace Tovalen::App {
namespace {

using GameUI::WindowEnum;

// Unlike a fixture whose tests boot by hand, this one has the level reached, the nickname set and
// the random generator seeded before a test body begins. The tests then change the modules' fields
// directly and look at what the windows make of them.
class EventWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        o.dataDir = (scratch.Path() / "data").string();
        o.deviceTime = 1772618400;  // Wednesday 2026-03-04 10:00 UTC
        runner = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner->LoadScript());
        ASSERT_TRUE(runner->Start());
        for (int i = 0; i < 1800 && !GameClient::Client::IsInited(); ++i) runner->RunFrames(1);
        ASSERT_TRUE(GameClient::Client::IsInited());
        runner->RunSeconds(12);  // the start screen gives way to the level
        Client().Level->UnlockedLevel = 30;
        T().MyNickname = "Maya";
        // A fixed seed makes whatever draws on this generator come out the same in each run.
        T().Random.seed(3);
    }
    // IsOpen is static and so outlives the runner. The code entry test sets it, and clearing it
    // here, which happens even when an assert ends the test early, keeps it from leaking into the
    // next test in the process.
    void TearDown() override { GameClient::ModCDKey::IsOpen = false; }
    GameClient::Client& Client() { return runner->GetClient(); }
    GameClient::ModStarTournament& T() { return *Client().StarTournament; }
    Engine::UIManager& Ui() { return runner->GetUi(); }
    template <class W>
    W& Open(WindowEnum id, const Engine::UIMessage* msg = nullptr) {
        // The message is passed by pointer and belongs to the caller. A window of another type
        // gives null here and fails the test.
        auto* w = dynamic_cast<W*>(Ui().ShowWindow(ToInt(id), msg));
        EXPECT_NE(w, nullptr);
        runner->RunSeconds(0.6);
        return *w;
    }
    std::string TextAt(Engine::UIWindow& w, const std::string& path) {
        const Engine::Node* n = w.Root()->Find(path);
        const auto* t = n ? n->GetComponent<Engine::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    void Shot(const char* name) {
        // Unset and empty both mean no pictures, so an ordinary run writes none and does not
        // depend on a folder.
        const char* dir = std::getenv("TOVALEN_SHOTS");
        if (dir == nullptr || *dir == 0) return;
        EXPECT_TRUE(runner->Screenshot(std::string(dir) + "/" + name, 540, 960)) << name;
    }
    // The player at `rank` among rivals of 100 stars down to 52.
    void RankAt(int32_t rank) {
        for (std::size_t i = 0; i < T().PlayerInfos.size(); ++i)
            T().PlayerInfos[i].Star = 100 - static_cast<int32_t>(i);
        // The player ties with one rival and relies on the tie going to the player. For rank 20
        // this gives 81 stars: rivals 0 to 18 hold 100 down to 82, which puts 19 above, and rival
        // 19 also holds 81.
        T().MyStar = 100 - (rank - 1);
        T().LastCalcRankingTime = Client().System->Timestamp;  // no new minutes
        T().CalcRankingStartTime = Client().System->Timestamp;
    }

    Testing::ScratchDir scratch;
    std::unique_ptr<Runner> runner;
};

// The window is shown by hand, not with Open, because Open would let 0.6 s pass before the
// starting offset could be read.
TEST_F(EventWindowsTest, TheRankingScrollsToThePlayerOnlyBelowTheFirstFive) {
    struct Case {
        int32_t rank;
        bool scrolls;
    };
    // 5 and 6 sit on both sides of the limit, and 30 needs a long scroll.
    for (const Case c : {Case{5, false}, Case{6, true}, Case{30, true}}) {
        RankAt(c.rank);
        auto& w = *dynamic_cast<GameUI::Window_StarTournament*>(Ui().ShowWindow(ToInt(WindowEnum::StarTournament)));
        runner->RunSeconds(0.2);
        const float start = w.ContentOffset();
        runner->RunSeconds(0.4);  // still within the 0.7 s wait
        EXPECT_FLOAT_EQ(w.ContentOffset(), start) << c.rank;
        // The time allowed grows by 0.04 s a rank, so a longer scroll can finish: rank 6 gets 0.74
        // s and rank 30 gets 1.7 s.
        runner->RunSeconds(0.2 + c.rank * 0.04 + 0.3);
        // One comparison covers both outcomes: for rank 5 the offset must not have grown, for 6
        // and 30 it must have.
        EXPECT_EQ(w.ContentOffset() > start, c.scrolls) << c.rank;
        const Engine::Node* list = w.Root()->Find(GameUI::Window_StarTournament::ListPath);
        // 49 rivals and the player. It is an ASSERT because the rows are indexed next.
        ASSERT_EQ(list->ChildCount(), 50);
        const Engine::Node* mine = list->Child(c.rank - 1);
        EXPECT_EQ(mine->Find("Name")->GetComponent<Engine::Text>()->GetText(), "Maya");
        EXPECT_EQ(list->Child(10)->Find("Box")->ActiveSelf(), false) << "rank 11 has no prize box";
        // Child 9 is rank 10, the last with a box, so the two checks pin the limit from both
        // sides.
        EXPECT_EQ(list->Child(9)->Find("Box")->ActiveSelf(), true);
        if (c.rank == 30) {
            // From Wednesday 10:00 to Thursday 18:00 is 32 hours, or 1d 8h. A few seconds have run
            // since the start, and the part minute is dropped, which leaves 7h 59m. Letting more
            // than a minute run before this line would change the text.
            EXPECT_EQ(TextAt(w, "Content/Time/Text"), "1d 7h 59m") << "Wednesday 10:00 and a little to Thursday 18:00";
            Shot("tournament_ranking.png");
        }
        w.Close();
        // Lets the closing finish before the next round shows the same window again.
        runner->RunSeconds(0.6);
    }
}

TEST_F(EventWindowsTest, TheNicknameEditorKeepsToItsRules) {
    auto& w = Open<GameUI::Window_ChangeNickname>(WindowEnum::ChangeNickname);
    EXPECT_EQ(w.Text(), "Maya");
    w.Type("   Lu");
    EXPECT_EQ(w.Text(), "Lu") << "leading spaces go while typing";
    // The escaped bytes are a single four-byte UTF-8 character. Type replaces the whole text, so
    // nothing of "Lu" is left in front.
    w.Type("Star\xF0\x9F\x8C\x9F");
    w.BtnOK();
    EXPECT_TRUE(Ui().IsOpen(ToInt(WindowEnum::ChangeNickname)));
    EXPECT_EQ(TextAt(w, "Content/Tip"), "This nickname has characters that can't be used");
    // A refused name must leave the stored one alone, not just keep the editor open.
    EXPECT_EQ(T().MyNickname, "Maya");
    Shot("change_nickname.png");
    // Closed before any name was confirmed: no ranking.
    runner->TapNode("UIRoot/Bottom/Window_ChangeNickname/Content/Top/BtnClose");
    runner->RunSeconds(0.8);
    EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::StarTournament)));

    auto& again = Open<GameUI::Window_ChangeNickname>(WindowEnum::ChangeNickname);
    // Spaces at the end stay while typing and are gone from the stored name. The accented letter
    // passes, so the rule that refused the earlier name is not a plain ASCII check.
    again.Type("Lucía  ");
    again.BtnOK();
    runner->RunSeconds(0.8);
    EXPECT_EQ(T().MyNickname, "Lucía");
    EXPECT_TRUE(T().HasChangeNickname);
    EXPECT_TRUE(Ui().IsOpen(ToInt(WindowEnum::StarTournament))) << "a confirmed name opens the ranking";
}

// One code goes through its answers in order: refused outside the activity, accepted once, then
// refused as used. The order matters, since the last answer depends on the payment before it.
TEST_F(EventWindowsTest, TheCodeEntryAnswersOnceAndPaysOnce) {
    GameUI::Msg_Window_CDKey from;
    from.Source = "icon";
    Client().CDKey->SetStartTime("BD");
    Open<GameUI::Window_CDKey>(WindowEnum::CDKey, &from);
    Shot("campaign.png");
    runner->TapNode("UIRoot/Bottom/Window_CDKey/Content/BtnRedeem");
    runner->RunSeconds(0.6);
    auto* w = Ui().GetWindow<GameUI::Window_Redeem>(ToInt(WindowEnum::Redeem));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Ui().IsOpen(ToInt(WindowEnum::Redeem)));
    // A valid code, entered while IsOpen is still false. It is refused for the time, and the later
    // success shows that this attempt did not use it up.
    w->Type("pourfest");
    Shot("redeem.png");
    w->BtnRedeem();
    EXPECT_EQ(w->LastTip(), "Not within the activity time");
    // Looks the amount up in the bag at each call, so it can be compared before and after a
    // payment.
    const auto coins = [&] { return Client().Bag->GetItem(GameClient::ItemEnum::Coin)->Amount(); };
    const int32_t before = coins();

    // Opens the activity by its flag, leaving the clock as it is. TearDown closes it again.
    GameClient::ModCDKey::IsOpen = true;
    // Overlong input must get an ordinary answer, not a special one.
    w->Type(std::string(1000, 'P'));
    w->BtnRedeem();
    EXPECT_EQ(w->LastTip(), "Invalid redemption code");
    // Lower case, an inner space and a trailing tab are all forgiven: this pays as the same code
    // that is written POURFEST below.
    w->Type("pour fest\t");
    w->BtnRedeem();
    // An empty tip is the sign of success here; the coins and the closed window are checked after
    // a wait.
    EXPECT_EQ(w->LastTip(), "");
    runner->RunSeconds(0.8);
    EXPECT_EQ(coins(), before + 500);
    EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::Redeem)));
    // The accepted code closed the first window, so the entry is opened anew. The other spelling
    // must still be recognised as the used code.
    auto& second = Open<GameUI::Window_Redeem>(WindowEnum::Redeem);
    second.Type("POURFEST");
    second.BtnRedeem();
    EXPECT_EQ(second.LastTip(), "Redemption code has been used");
    EXPECT_EQ(coins(), before + 500);
}

TEST_F(EventWindowsTest, TheTournamentWinShowsTheClimbAndTheTipItsTime) {
    RankAt(20);
    // GetStar is what this win brought and MyStar the total that includes it, so the two are
    // raised together.
    T().GetStar = 3;
    T().MyStar += 3;  // rank 20 -> 18 or so
    GameUI::Msg_Window_GameWinTournament msg;
    msg.CoinCount = 25;
    auto& w = Open<GameUI::Window_GameWinTournament>(WindowEnum::GameWinTournament, &msg);
    EXPECT_EQ(T().DoubleStarLevel, Client().Level->NowLevel);
    const auto [first, last] = w.Shown();
    // 81 + 3 = 84 stars ties with rival 16, so 16 rivals stay above and the new rank is 17. The
    // shown rows must reach from there down to the old rank, 20.
    EXPECT_LE(first, 17);
    EXPECT_GE(last, 20);
    // The climb is animated; it has to run out before IsTweenFinish can be true.
    runner->RunSeconds(4);
    Shot("game_win_tournament.png");
    EXPECT_TRUE(w.IsTweenFinish());
    w.Close();
    runner->RunSeconds(0.6);
    Open<GameUI::Window_StarTournamentTip>(WindowEnum::StarTournamentTip);
    EXPECT_TRUE(T().HasShow);
    Shot("tournament_tip.png");
}

// Checks a link between two modules: stars gained by doubling in the win window must also count
// towards the stage task that collects stars.
TEST_F(EventWindowsTest, DoubledStarsPayAFinishedStarChallenge) {
    GameClient::ModStageTask& stage = *Client().StageTask;
    ASSERT_TRUE(stage.IsUnlock());
    stage.SetFirstTask();
    for (int claimed = 0; claimed < 2; ++claimed) {  // the day's third task collects stars
        // Filling the progress and claiming moves on to the next task, so two rounds lead from the
        // first to the third.
        stage.TaskInfo->SetProgress(stage.TaskInfo->Goal());
        stage.GetTaskReward(false);
    }
    ASSERT_TRUE(stage.TaskInfo);
    // Guards the set-up: if the order of the tasks changes, the test stops here and not at a
    // puzzling reward count below.
    ASSERT_EQ(stage.TaskInfo->Data.Checker, "CollectStar");
    // Both starting values are read after the two claims above, so that those are not counted as
    // part of the result.
    const int32_t rewarded = stage.RewardCount;
    const int32_t hints = Client().Bag->GetItem(GameClient::ItemEnum::Hint)->Amount();

    RankAt(20);
    T().GetStar = 3;
    T().MyStar += 3;
    // Stands in for the advert and reports a watched video at once, within the call, so the
    // doubling needs no waiting for a video.
    T().ShowVideo = [](const std::string&, std::function<void(bool)> finished) { finished(true); };
    GameUI::Msg_Window_GameWinTournament msg;
    msg.CoinCount = 25;
    auto& w = Open<GameUI::Window_GameWinTournament>(WindowEnum::GameWinTournament, &msg);
    runner->RunSeconds(4);
    ASSERT_TRUE(w.IsTweenFinish());
    // One star short once the window has settled; the doubled win brings it.
    stage.TaskInfo->SetProgress(stage.TaskInfo->Goal() - 1);
    Client().StarReward->GetStar = 1;
    w.BtnStar();
    runner->RunSeconds(1);
    // The 3 stars of the win doubled. The 3 extra ones carry the task from one short of its goal
    // past it, which must pay exactly one reward.
    EXPECT_EQ(T().GetStar, 6);
    EXPECT_EQ(stage.RewardCount, rewarded + 1);
    EXPECT_EQ(Client().Bag->GetItem(GameClient::ItemEnum::Hint)->Amount(), hints + 1);
}

// ShownRanks is static and works on plain numbers, so these cases need no running program.
TEST(GameWinTournamentRows, ShownRanksFollowTheClimb) {
    using W = GameUI::Window_GameWinTournament;
    struct Case {
        int32_t r, r0, n, first, last;
    };
    // The first three values are the arguments and the last two the expected range. {10, 11} by
    // the climbing rule would give 9 to 11, only three rows, so it widens to 8 to 12. Without a
    // climb the range is centred, as 18 to 22 around 20, and shifted at the ends of the list:
    // around 49 of 50 it becomes 46 to 50.
    const Case cases[] = {
        {2, 4, 50, 1, 5},     // climbed, from within the top five
        {8, 12, 50, 7, 12},   // climbed: from one above the new rank to the old one
        {10, 11, 50, 8, 12},  // climbed by one: four ranks and the one below
        {1, 50, 50, 1, 50},   // from the bottom to the top: every rank between
        {2, 2, 50, 1, 5},
        {49, 49, 50, 46, 50},
        {20, 20, 50, 18, 22},
        {2, 2, 3, 1, 3},      // fewer lines than five
    };
    for (const Case& c : cases) {
        const auto [first, last] = W::ShownRanks(c.r, c.r0, c.n);
        // The message prints both ranks, which tells the rows of the table apart when one fails.
        EXPECT_EQ(first, c.first) << c.r << " " << c.r0;
        EXPECT_EQ(last, c.last) << c.r << " " << c.r0;
    }
}

}  // namespace
}  // namespace Tovalen::App
