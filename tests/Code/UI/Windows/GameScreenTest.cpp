// The gameplay screen over the booted game (the program in-process,
// headless): the move slider's stars, the hard-level title, the restart
// button against a win streak, Faucet mode and the bars, an opening while
// open that only refreshes, the star chest's widget and fill, and the order
// of the pop-up queue.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../../engine/backend/sdl/SdlTestSupport.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Game/GameManager.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "BootedGame.h"
#include "Runner.h"
#include "TestSupport.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace Tovalen::GameUI {
namespace {

// The running game comes from the base class and this fixture adds no TearDown, so a test that
// overwrites level, move or link values has to put them back itself before it ends. The cached
// pointers belong to the game; the fixture only reads and writes through them.
class GameScreenTest : public Testing::BootedGameTest {
protected:
    // A fatal failure here keeps the test body from running, so the bodies use the three pointers
    // without checking them. The gameplay window must already be shown, which means a test that
    // closes it has to show it again before it ends.
    void SetUp() override {
        ASSERT_NE(runner, nullptr);
        window = runner->GetUi().GetWindow<Window_Game>(ToInt(WindowEnum::Game));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShown());
        game = runner->GetClient().Game;
        level = runner->GetClient().Level;
    }
    // Makes the window re-read the model after a test has changed fields behind its back. The
    // message lives on the stack and is good just for the duration of the call; the checks that
    // follow without running a frame rely on the window handling it inside SendMessage.
    void Refresh(bool isRestart) {
        Msg_Window_Game msg;
        msg.isRestart = isRestart;
        runner->GetUi().SendMessage(ToInt(WindowEnum::Game), &msg);
    }

    Window_Game* window = nullptr;
    GameClient::ModGame* game = nullptr;
    GameClient::ModLevel* level = nullptr;
};

// Depends on the level still being 1, which is why tests that change NowLevel restore it.
TEST_F(GameScreenTest, TheFirstOpeningShowsLevelOneOnItsBoard) {
    EXPECT_EQ(window->props.txtLevel, "LEVEL 1");
    EXPECT_TRUE(window->props.actLevel);
    EXPECT_FALSE(window->props.actProgress) << "the move slider comes with the star chest";
    EXPECT_FALSE(window->props.actStarReward);
    ASSERT_NE(window->Board(), nullptr);
    EXPECT_FALSE(window->Board()->tubes.empty());
    // Compared with the model instead of a fixed number, so a different move budget for level 1
    // does not break the test.
    EXPECT_EQ(window->props.txtOperationNumber, std::to_string(game->CurrentOperationNumber));
}

TEST_F(GameScreenTest, TheLaunchInitialisesTheLeaderboardOnce) {
    std::ifstream log(scratch->Path() / "data" / "sdk-log.jsonl");
    ASSERT_TRUE(log) << "no desktop SDK call log";
    int inits = 0;
    // The log holds one call per line, so counting matching lines counts the calls.
    for (std::string line; std::getline(log, line);)
        if (line.find(R"("call":"initLeaderboard")") != std::string::npos) ++inits;
    EXPECT_EQ(inits, 1);
}

TEST_F(GameScreenTest, HiddenByALevelCompleteWindowAndShownAgainByTheNextLevel) {
    // A missing node or group counts as fully opaque. The hidden check below therefore fails,
    // instead of passing by accident, when there is no group to read.
    auto opacity = [&] {
        Engine::Node* content = window->Root()->Find("Content");
        auto* group = content ? content->GetComponent<Engine::OpacityGroup>() : nullptr;
        return group ? group->alpha : 1.0f;
    };
    Msg_Window_Game hide;
    hide.msgEnum = Window_Game_MsgEnum::HideUI;
    runner->GetUi().SendMessage(ToInt(WindowEnum::Game), &hide);
    EXPECT_EQ(opacity(), 0.0f);
    // A refresh without a restart is enough to bring the content back, and it also leaves the
    // screen visible for the next test.
    Refresh(false);
    EXPECT_EQ(opacity(), 1.0f);
}

TEST_F(GameScreenTest, StarMarksLightByMovesLeft) {
    // Both values are kept because the loop overwrites the budget as well as the moves left.
    const int budget = game->OperationNumber, left = game->CurrentOperationNumber;
    struct Case {
        int left;
        bool second, third, operation;
    };
    // With a budget of 20, 12 moves left light both marks, 7 light just the second and 4 light
    // neither while the counter stays. At 0 the counter goes too.
    for (const Case& c : {Case{12, true, true, true}, Case{7, true, false, true}, Case{4, false, false, true},
                          Case{0, false, false, false}}) {
        SCOPED_TRACE(c.left);
        game->OperationNumber = 20;
        game->CurrentOperationNumber = c.left;
        // The event makes the window take over the new numbers. The marks and the label are
        // checked at once, while the slider needs time to travel.
        runner->GetClient().Event->SendEvent(GameClient::EventEnum::RefreshSlider);
        EXPECT_EQ(window->StarLit(1), c.second);
        EXPECT_EQ(window->StarLit(2), c.third);
        EXPECT_EQ(window->props.actOperation, c.operation);
        EXPECT_EQ(window->props.txtOperationNumber, std::to_string(c.left));
        // Long enough for the slider to arrive: 12 of 20 ends at 0.6, 7 of 20 at 0.35.
        runner->RunSeconds(0.55);
        EXPECT_NEAR(window->props.sliProgress, c.left / 20.0f, 1e-3) << "the slider runs to moves left / budget";
    }
    // Restored before the restart, so the made-up budget of 20 does not reach the following tests.
    game->OperationNumber = budget;
    game->CurrentOperationNumber = left;
    Refresh(true);
}

TEST_F(GameScreenTest, HardLevelsShowTheirTitleAndPlayTheirAnimation) {
    const int now = level->NowLevel;
    // Hard and ordinary levels alternate, so the title and the animation have to switch off again
    // as well as on. Ending on an ordinary level leaves neither running.
    for (auto [n, hard] : {std::pair{13, true}, std::pair{14, false}, std::pair{19, true}, std::pair{12, false}}) {
        SCOPED_TRACE(n);
        level->NowLevel = n;
        Refresh(false);
        EXPECT_EQ(window->props.actLevelBK, hard);
        EXPECT_EQ(window->IsHardLevelPlaying(), hard);
        EXPECT_EQ(window->props.txtLevel, "LEVEL " + std::to_string(n));
    }
    level->NowLevel = now;
    Refresh(false);
}

TEST_F(GameScreenTest, RestartWithAStreakAsksFirstAndWithoutAMoveDoesNothing) {
    const int unlocked = level->UnlockedLevel;
    // Far above the level reached, so the streak counts as unlocked without reading the configured
    // level.
    level->UnlockedLevel = 10000;  // the streak is unlocked
    game->WinStreak = 3;
    // With no action recorded there is nothing to restart, so the first press neither asks nor
    // restarts, even with a streak of 3.
    game->GameActions.clear();
    const int restarts = game->RefreshCount;
    window->BtnRefresh();
    EXPECT_FALSE(runner->GetUi().IsOpen(ToInt(WindowEnum::WinStreakConfirm)));
    EXPECT_EQ(game->RefreshCount, restarts);
    // One default action is enough to count as a move. It is never played back, so its contents do
    // not matter.
    game->GameActions.push_back({});
    window->BtnRefresh();
    EXPECT_TRUE(runner->GetUi().IsOpen(ToInt(WindowEnum::WinStreakConfirm)));
    EXPECT_EQ(game->RefreshCount, restarts) << "the confirmation restarts, not the button";
    runner->GetUi().CloseWindow(ToInt(WindowEnum::WinStreakConfirm));
    runner->RunSeconds(0.5);
    // The made-up action and the streak go before the restart below, so it begins from plain
    // values.
    game->GameActions.clear();
    game->WinStreak = 0;
    level->UnlockedLevel = unlocked;
    Refresh(true);
}

TEST_F(GameScreenTest, FaucetModeHidesBothBarsUntilCancelled) {
    // The button is expected once the bag holds a faucet; the assertion stops the test if it is
    // not there to press.
    runner->GetClient().Bag->AddItem(GameClient::ItemEnum::Faucet, 1, "Main");
    Refresh(true);
    ASSERT_TRUE(window->props.actBtnFaucet);
    window->BtnFaucet();
    EXPECT_TRUE(window->props.actFaucet);
    EXPECT_FALSE(window->props.actTop);
    EXPECT_FALSE(window->props.actBottom);
    // The board keeps its own flag, which has to change together with the window's bars on
    // entering and on cancelling.
    EXPECT_TRUE(window->Board()->isUseFaucet);
    window->BtnCancelFaucet();
    EXPECT_FALSE(window->props.actFaucet);
    EXPECT_TRUE(window->props.actTop);
    EXPECT_TRUE(window->props.actBottom);
    EXPECT_FALSE(window->Board()->isUseFaucet);
}

TEST_F(GameScreenTest, OpeningWhileOpenOnlyRefreshes) {
    // Moves the counter away from its dealt value. Without this a fresh deal could show the same
    // number and go unnoticed.
    game->CurrentOperationNumber -= 1;  // as a pour would
    const int left = game->CurrentOperationNumber;
    Game::GameManager* board = window->Board();
    runner->GetUi().ShowWindow(ToInt(WindowEnum::Game));
    EXPECT_EQ(game->CurrentOperationNumber, left) << "the level did not start again";
    EXPECT_EQ(window->Board(), board);
    EXPECT_EQ(window->props.txtOperationNumber, std::to_string(left));
    // The once-per-second refresh is registered once and keeps running.
    const int runs = window->CountDownRuns();
    // 2.1 seconds hold two or three one-second ticks, depending on where in the second the wait
    // begins. A second registration would give at least four and break the upper bound.
    runner->RunSeconds(2.1);
    EXPECT_GE(window->CountDownRuns(), runs + 2);
    EXPECT_LE(window->CountDownRuns(), runs + 3);
}

// The chest and the move slider it carries show from the chest's unlock
// level, on ordinary levels only.
TEST_F(GameScreenTest, TheChestAndTheMoveSliderShowFromTheUnlockLevel) {
    const int unlocked = level->UnlockedLevel;
    // Read from the configuration, so the cases stay on either side of the boundary when the
    // unlock level changes.
    const int unlockAt = runner->GetClient().Config->unlock_star_progress;
    struct Case {
        int unlocked;
        bool special, chest, slider;
    };
    // One level below the unlock shows neither, the unlock level itself shows both, and a special
    // level keeps the chest but drops the slider.
    for (const Case& c : {Case{unlockAt - 1, false, false, false}, Case{unlockAt, false, true, true},
                          Case{unlockAt, true, true, false}}) {
        SCOPED_TRACE(c.unlocked);
        level->UnlockedLevel = c.unlocked;
        game->IsSpecial = c.special;
        Refresh(true);
        EXPECT_EQ(window->props.actStarReward, c.chest);
        EXPECT_EQ(window->props.actProgress, c.slider);
    }
    // Both fields are put back before the last restart so that it deals an ordinary level.
    game->IsSpecial = false;
    level->UnlockedLevel = unlocked;
    Refresh(true);
}

// A win's stars fill the chest after the next level is dealt; a full chest
// opens its window and the stars are counted once.
TEST_F(GameScreenTest, AWinsStarsFillTheChestAndAFullChestOpensItsWindow) {
    auto& chest = *runner->GetClient().StarReward;
    const int unlocked = level->UnlockedLevel;
    // Set to the unlock level, the lowest at which the chest shows.
    level->UnlockedLevel = runner->GetClient().Config->unlock_star_progress;
    // The chest is full at 20 stars, so 4 fill it to 0.2.
    chest.StarCount = 4;
    chest.GetStar = 0;
    runner->GetClient().Event->SendEvent(GameClient::EventEnum::GetStarReward);
    EXPECT_NEAR(window->props.fillStarReward, 0.2f, 1e-4);

    // StarCount already includes the 3 new stars in GetStar. The bar therefore holds at (7 - 3) /
    // 20 = 0.2 and ends at 7 / 20 = 0.35.
    chest.StarCount = 7;
    chest.GetStar = 3;
    Refresh(false);
    EXPECT_TRUE(window->IsStarProgressRunning());
    EXPECT_NEAR(window->props.fillStarReward, 0.2f, 1e-4) << "the bar waits for the stars to land";
    runner->RunSeconds(2);
    EXPECT_FALSE(window->IsStarProgressRunning());
    EXPECT_NEAR(window->props.fillStarReward, 0.35f, 1e-3);
    EXPECT_FALSE(window->props.actStarRewardEffect);
    // Cleared once the stars have landed, so a later refresh does not fly them in again.
    EXPECT_EQ(chest.GetStar, 0);
    EXPECT_FALSE(runner->GetUi().IsOpen(ToInt(WindowEnum::StarRewardBox)));

    // One star over a full chest: 21 / 20 would be 1.05, but the fill stops at 1.
    chest.StarCount = 21;
    chest.GetStar = 3;
    Refresh(false);
    runner->RunSeconds(2);
    EXPECT_NEAR(window->props.fillStarReward, 1.0f, 1e-4);
    EXPECT_TRUE(window->props.actStarRewardEffect);
    EXPECT_TRUE(runner->GetUi().IsOpen(ToInt(WindowEnum::StarRewardBox)));
    EXPECT_TRUE(window->IsStarProgressRunning()) << "it waits while the chest window is open";
    runner->GetUi().CloseWindow(ToInt(WindowEnum::StarRewardBox));
    runner->RunSeconds(1);
    EXPECT_FALSE(window->IsStarProgressRunning());

    // Stars already shown elsewhere (GetStar 0): the bar only catches up.
    chest.StarCount = 2;
    // Two stars give 2 / 20 = 0.1 at once, with no animation, and the full-chest effect goes off
    // again.
    Refresh(false);
    EXPECT_FALSE(window->IsStarProgressRunning());
    EXPECT_NEAR(window->props.fillStarReward, 0.1f, 1e-4);
    EXPECT_FALSE(window->props.actStarRewardEffect);
    level->UnlockedLevel = unlocked;
    Refresh(true);
}

// Each pop-up waits for the one before it: while the calendar is open the
// stage-task and tournament steps are not even asked.
TEST_F(GameScreenTest, ThePopUpQueueRunsItsStepsInOrderEachWaitingForTheLast) {
    auto& links = GameClient::Links();
    // This link is already in use by the game, so it is saved and put back; the other two are
    // reset to null at the end.
    const auto daily = links.DailyRewardDue;
    std::vector<std::string> asked;
    // Each replacement notes that it was asked. Answering true makes the calendar open, which is
    // what holds the queue up.
    links.DailyRewardDue = [&] {
        asked.push_back("daily");
        return true;
    };
    links.StageTaskIntroDue = [&] {
        asked.push_back("stage");
        return false;
    };
    links.TournamentTipDue = [&] {
        asked.push_back("tournament");
        return false;
    };
    // The queue is started by an opening from closed, so the window is closed first; showing it
    // while open would just refresh it.
    runner->GetUi().CloseWindow(ToInt(WindowEnum::Game));
    runner->GetUi().ShowWindow(ToInt(WindowEnum::Game));
    runner->RunSeconds(1);
    EXPECT_EQ(asked, std::vector<std::string>{"daily"});
    EXPECT_TRUE(runner->GetUi().IsOpen(ToInt(WindowEnum::DailyReward)));
    runner->GetUi().CloseWindow(ToInt(WindowEnum::DailyReward));
    runner->RunSeconds(1);
    // Closing the calendar takes today's gift, whose award is waited out too.
    if (runner->GetUi().IsOpen(ToInt(WindowEnum::AwardShow))) {
        // The award window holds the queue in the same way, so nothing further may have been asked
        // yet.
        EXPECT_EQ(asked.size(), 1u);
        runner->GetUi().CloseWindow(ToInt(WindowEnum::AwardShow));
        runner->RunSeconds(1);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"daily", "stage", "tournament"}));
    // The count takes in steps that have no link replaced here, so it is higher than the three
    // names recorded.
    EXPECT_EQ(window->QueueStepsRun(), 8);
    // The replacements refer to the local list and must be gone before it is destroyed.
    links.DailyRewardDue = daily;
    links.StageTaskIntroDue = nullptr;
    links.TournamentTipDue = nullptr;
}

// Once a second the chest's offline badge follows the device's network;
// offline its button asks the player to connect instead of opening it.
TEST_F(GameScreenTest, OfflineTheChestShowsItsBadgeAndAsksForTheNetwork) {
    auto& device = runner->GetApp().GetDevice();
    auto& ui = runner->GetUi();
    // Offline comes first, so the device is left online for the following tests.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        device.SetReachability(online ? Engine::Reachability::ViaLocalNetwork : Engine::Reachability::NotReachable);
        // Just over a second, so at least one of the once-a-second checks sees the new state.
        runner->RunSeconds(1.1);
        EXPECT_EQ(window->props.actStarRewardNetNotReachable, !online);
        window->BtnStarReward();
        EXPECT_EQ(ui.IsOpen(ToInt(WindowEnum::StarRewardBox)), online);
        EXPECT_EQ(ui.IsOpen(ToInt(WindowEnum::NetTip)), !online);
        // Closes both windows whichever one opened, so the next round starts from the gameplay
        // screen.
        for (WindowEnum w : {WindowEnum::StarRewardBox, WindowEnum::NetTip}) ui.CloseWindow(ToInt(w));
        runner->RunSeconds(0.5);
    }
    EXPECT_FALSE(window->props.actCDKey) << "no campaign is open";
}

}  // namespace
}  // namespace Tovalen::GameUI
