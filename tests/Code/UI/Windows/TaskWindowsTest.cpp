// The daily challenge overview and the settings' achievement list over the
// booted game (headless): the stage's points and bar, the finished day, and
// achievement cells that show live progress and pay once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BootedGame.h"
#include "Client/Client.h"
#include "Runner.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_GameWin/Window_GameWin.h"
#include "UI/Windows/Window_Setting/Window_Setting.h"
#include "UI/Windows/Window_StageTaskIntro/Component_StageTask.h"
#include "UI/Windows/Window_StageTaskIntro/Window_StageTaskIntro.h"

namespace Tovalen::GameUI {
namespace {

using GameClient::EventEnum;
using GameClient::ItemEnum;

// Tests open a window, tap nodes and run time, then compare the window's props with the game's
// data. The helpers are static because they reach the game through the static runner. Each test
// first writes the unlocked level and the counts that its expected numbers are worked out from.
class TaskWindowsTest : public Testing::BootedGameTest {
protected:
    // gtest calls this even after an ASSERT has ended the test early, so windows left open by a
    // failure are closed too. The half second gives the closing time to play out.
    void TearDown() override {
        for (WindowEnum id : {WindowEnum::AwardShow, WindowEnum::StageTaskIntro, WindowEnum::Setting, WindowEnum::GameWin,
                              WindowEnum::StarRewardBox})
            runner->GetUi().CloseWindow(ToInt(id));
        runner->RunSeconds(0.5);
    }
    static GameClient::Client& Client() { return runner->GetClient(); }
    static bool IsOpen(WindowEnum id) { return runner->GetUi().IsOpen(ToInt(id)); }
    // An ASSERT needs a void function and returns only from Tap, so after a missed tap the calling
    // test still runs on.
    static void Tap(const std::string& path) {
        ASSERT_TRUE(runner->TapNode("UIRoot/Bottom/" + path)) << path;
        runner->RunSeconds(0.5);
    }
    static int32_t Coins() { return Client().Bag->GetItem(ItemEnum::Coin)->Amount(); }
    static int32_t Held(ItemEnum item) { return Client().Bag->GetItem(item)->Amount(); }
    // Runs until cond holds, at most `seconds`.
    static bool RunUntil(const std::function<bool()>& cond, double seconds) {
        // The condition is tested before each step, so one that already holds costs no time. The
        // call after the loop catches one that comes true during the last step.
        for (double t = 0; t < seconds; t += 0.1) {
            if (cond()) return true;
            runner->RunSeconds(0.1);
        }
        return cond();
    }
    template <class W>
    static W* Open(WindowEnum id) {
        runner->GetUi().ShowWindow(ToInt(id));
        runner->RunSeconds(0.6);
        return runner->GetUi().GetWindow<W>(ToInt(id));
    }
};

TEST_F(TaskWindowsTest, TheOverviewWalksTheStageAndShowsTheFinishedDay) {
    auto& stage = *Client().StageTask;
    Client().Level->UnlockedLevel = 12;
    ASSERT_EQ(stage.TaskCount, 5);
    stage.RewardCount = 2;
    stage.IsReset = false;
    // The task is refreshed after the counts are written, so that it belongs to two rewards taken
    // out of five.
    stage.RefreshTask();
    // The gameplay screen's queue offers it once a day.
    stage.ShowIntro = false;
    ASSERT_TRUE(Window_StageTaskIntro::ShowIfDue(runner->GetUi()));
    runner->RunSeconds(0.6);
    auto* w = runner->GetUi().GetWindow<Window_StageTaskIntro>(ToInt(WindowEnum::StageTaskIntro));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(stage.ShowIntro);
    // The first call has set ShowIntro, so the second finds nothing due.
    EXPECT_FALSE(Window_StageTaskIntro::ShowIfDue(runner->GetUi()));
    const auto& p = w->props;
    ASSERT_EQ(p.stageProgressRewards.size(), 8u);
    // Four points before the prize: done, done, current, to come.
    for (int i = 0; i < 8; ++i) {
        const auto& point = p.stageProgressRewards[static_cast<std::size_t>(i)];
        EXPECT_EQ(point.actSelf, i < 4) << i;
        EXPECT_EQ(point.actCheck, i < 2) << i;
    }
    // Four points have three gaps between them, and two finished challenges fill two of the three.
    EXPECT_FLOAT_EQ(p.sliStageRewardProgress, 2.f / 3.f);
    // The angle brackets make the search match a 2 standing alone between markup tags, not a digit
    // inside a longer number such as 12.
    EXPECT_NE(p.txtRewardTip.find(">2<"), std::string::npos) << p.txtRewardTip;
    EXPECT_EQ(p.txtGoal, stage.TaskInfo->ProgressStr());
    EXPECT_TRUE(p.actBtnPlay);
    EXPECT_FALSE(p.actBtnReset);

    Tap("Window_StageTaskIntro/Content/BtnPlay");
    EXPECT_FALSE(IsOpen(WindowEnum::StageTaskIntro));

    // Five rewards equal TaskCount, so the day is finished. The bar stops at 1 although more
    // rewards are taken than it has gaps, and the reset button replaces the play button.
    stage.RewardCount = 5;
    w = Open<Window_StageTaskIntro>(WindowEnum::StageTaskIntro);
    EXPECT_TRUE(w->props.actFinished);
    EXPECT_TRUE(w->props.actBtnReset);
    EXPECT_FALSE(w->props.actBtnPlay);
    EXPECT_FLOAT_EQ(w->props.sliStageRewardProgress, 1.f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w->props.stageProgressRewards[static_cast<std::size_t>(i)].actCheck) << i;
}

TEST_F(TaskWindowsTest, APanelAtAReachedGoalTakesItThenTheCompletePrizeAfterIt) {
    auto& stage = *Client().StageTask;
    Client().Level->UnlockedLevel = 14;
    stage.IsFirst = stage.IsReset = false;
    // Three rewards taken make the fourth challenge current, which the Id check confirms. Filling
    // its progress to the goal before the window opens lets the panel find it already reached.
    stage.RewardCount = 3;
    stage.RefreshTask();
    ASSERT_EQ(stage.TaskInfo->Data.Id, 1004);
    stage.TaskInfo->SetProgress(stage.TaskInfo->Goal());
    // Both amounts are read before the window opens, so the checks at the end measure what the two
    // awards add together.
    const int32_t bottles = Held(ItemEnum::AddBottle);
    const int32_t faucets = Held(ItemEnum::Faucet);

    Msg_Window_GameWin msg;
    msg.CoinCount = 25;
    runner->GetUi().ShowWindow(ToInt(WindowEnum::GameWin), &msg);
    ASSERT_TRUE(Component_StageTask::IsShow());
    // The first award (the rainbow task's), then the prize of the four
    // challenges done, which is complete the moment it comes.
    for (int award = 0; award < 2; ++award) {
        // The panel goes on only after the award window is closed, so each pass waits for a
        // window, closes it and gives the panel a moment to move on to the next award.
        ASSERT_TRUE(RunUntil([] { return IsOpen(WindowEnum::AwardShow); }, 20)) << "award " << award;
        EXPECT_TRUE(Component_StageTask::IsBusy()) << "the panel waits for the award window";
        runner->GetUi().CloseWindow(ToInt(WindowEnum::AwardShow));
        runner->RunSeconds(0.3);
    }
    ASSERT_TRUE(RunUntil([] { return !Component_StageTask::IsBusy(); }, 5));
    // One reward is counted for each award, which takes the count from 3 through 4 to 5, the whole
    // day.
    EXPECT_EQ(stage.RewardCount, 5);
    EXPECT_TRUE(stage.IsFinished());
    EXPECT_TRUE(Component_StageTask::Instance()->Props().actStageFinished);
    EXPECT_EQ(Held(ItemEnum::AddBottle), bottles + 1);
    EXPECT_EQ(Held(ItemEnum::Faucet), faucets + 1);
}

TEST_F(TaskWindowsTest, TheSettingsListEveryTierWithLiveProgressAndAClaimPaysOnce) {
    Client().Level->UnlockedLevel = 40;
    Client().Game->UseUndoTimes = 3;
    auto* w = Open<Window_Setting>(WindowEnum::Setting);
    ASSERT_NE(w, nullptr);
    // The expected number of cells is summed from the achievement data, so it follows the tables
    // when tiers are added or removed.
    std::size_t tiers = 0;
    for (const auto& a : Client().Achieve->AchieveInfos) tiers += a->LevelInfos.size();
    std::size_t shown = 0;
    Component_Achieve* levels = nullptr;
    Component_Achieve* undo = nullptr;
    for (const auto& cell : w->AchieveCells()) {
        // A cell whose root is inactive is not on show and must not be counted.
        if (!cell->Root()->ActiveSelf()) continue;
        ++shown;
        if (cell->TierId() == 101) levels = cell.get();
        if (cell->TierId() == 401) undo = cell.get();
    }
    EXPECT_EQ(shown, tiers) << "every tier of every achievement unlocked at level 40";
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(w->AchieveCells()[0]->TierId(), 101) << "the claimable tier comes first";
    // Unlocked level 40 means 39 levels are done. The text is not capped at the tier's goal of 10.
    EXPECT_EQ(levels->Props().txtProgress, "39/10");
    EXPECT_TRUE(levels->Props().actRedPoint);
    EXPECT_EQ(undo->Props().txtProgress, "3/10");

    // Progress is read live: an undo elsewhere shows at the next refresh.
    Client().Game->UseUndoTimes = 4;
    // No time is run between the event and the check, so the cell has to update during SendEvent
    // itself.
    Client().Event->SendEvent(EventEnum::RefreshAchieve, {});
    EXPECT_EQ(undo->Props().txtProgress, "4/10");

    const int32_t coins = Coins();
    // The cell's node is named after its tier id. The coins are checked while the award window is
    // still open, so the claim pays at the tap and not at the closing.
    Tap("Window_Setting/Content/Achieve/Content/101");
    EXPECT_TRUE(IsOpen(WindowEnum::AwardShow));
    EXPECT_EQ(Coins(), coins + 100);
    // The award window is closed first so that the second tap can reach the cell again.
    runner->GetUi().CloseWindow(ToInt(WindowEnum::AwardShow));
    runner->RunSeconds(0.5);
    Tap("Window_Setting/Content/Achieve/Content/101");
    EXPECT_EQ(Coins(), coins + 100) << "a second tap pays nothing";
    EXPECT_FALSE(levels->Props().actRedPoint);
    // The exact text shows that only the claim is stored here, not the progress of any tier.
    EXPECT_EQ(Client().Achieve->ToJson()->ToString(), R"({"Rewarded":{"101":1}})");

    // The gameplay screen's settings button marks a waiting claim within the second.
    auto* game = runner->GetUi().GetWindow<Window_Game>(ToInt(WindowEnum::Game));
    ASSERT_NE(game, nullptr);
    runner->RunSeconds(1.1);
    EXPECT_TRUE(game->props.actSettingRedPoint) << "tier 102 (30 levels) waits";
    // Level 2 leaves one level done and no undos, below the goals seen above, so the mark has to
    // go out again.
    Client().Level->UnlockedLevel = 2;
    Client().Game->UseUndoTimes = 0;
    runner->RunSeconds(1.1);
    EXPECT_FALSE(game->props.actSettingRedPoint);
}

}  // namespace
}  // namespace Tovalen::GameUI
