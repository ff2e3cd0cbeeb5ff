// Checkers by name on the event bus, counting only online; claims of a
// task that counts past its goal; the task module's saved state.
#include "TaskFixture.h"

namespace Tovalen::Testing {
namespace {

using TaskTest = TaskFixture;

// An unknown name gives null, which is passed on for the caller to assert. A built checker is
// enabled here, since it counts only between OnEnable and OnDisable.
std::unique_ptr<TaskChecker> Make(const std::string& name, int32_t goal = 10) {
    auto c = TaskChecker::CreateChecker(name, "", goal, {1001, 5}, true);
    if (c) c->OnEnable();
    return c;
}

TEST_F(TaskTest, EachCheckerCountsItsOwnEventOnlyWhileOnline) {
    struct Case {
        const char* name;
        EventEnum kind;
        EventArgs args;
        int32_t expect;
    };
    const Case cases[] = {
        {"CollectStar", EventEnum::CollectStar, {int32_t{3}}, 3},
        {"CollectWater", EventEnum::CollectWater, {int32_t{4}}, 4},
        {"CompleteBottle", EventEnum::CompleteBottle, {}, 1},
        {"UseUndo", EventEnum::UseUndo, {}, 1},
        {"WinLevel", EventEnum::GameWin, {}, 1},
    };
    for (const Case& c : cases) {
        // A fresh checker for each case starts at 0, so the expected value is exactly what one
        // event adds: 3 for the stars, 1 for events that carry no count.
        auto checker = Make(c.name);
        ASSERT_NE(checker, nullptr) << c.name;
        Send(EventEnum::RefreshAchieve);  // not its event
        Send(c.kind, c.args);
        EXPECT_EQ(checker->TaskProgress(), c.expect) << c.name;
        checker->OnDisable();
        Send(c.kind, c.args);
        EXPECT_EQ(checker->TaskProgress(), c.expect) << c.name << " counts after it stopped listening";
    }
    // A count event without its count is ignored, logged.
    auto stars = Make("CollectStar");
    Send(EventEnum::CollectStar);
    EXPECT_EQ(stars->TaskProgress(), 0);

    // Comes last because nothing in this test goes back online. The loop below repeats the same
    // events on new checkers, so a 0 can only mean that the event was not counted.
    Offline();
    for (const Case& c : cases) {
        auto checker = Make(c.name);
        Send(c.kind, c.args);
        EXPECT_EQ(checker->TaskProgress(), 0) << c.name << " counted offline";
    }
}

TEST_F(TaskTest, ABadCheckerNameGoalOrRewardListIsLoggedAndSafe) {
    EXPECT_EQ(TaskChecker::CreateChecker("Jump", "", 3, {1001, 5}, true), nullptr);
    EXPECT_TRUE(env.logs.Has("TaskChecker Jump not found!"));
    EXPECT_EQ(TaskChecker::CreateChecker("", "", 3, {}, true), nullptr);

    // A goal of 0 is raised to 1, so the fraction is 0 of 1, which is 0, and has no zero divisor.
    auto zero = TaskChecker::CreateChecker("WinLevel", "", 0, {1001, 5}, true);
    EXPECT_EQ(zero->TaskGoal(), 1);
    EXPECT_FLOAT_EQ(zero->ProgressValue(), 0.f);

    // Rewards are a flat list of item and amount pairs. Here 3001 has no amount, and the whole
    // list is dropped, the complete pair 1001, 5 included.
    auto odd = TaskChecker::CreateChecker("WinLevel", "", 1, {1001, 5, 3001}, true);
    EXPECT_TRUE(odd->Rewards().empty());
    EXPECT_TRUE(env.logs.Has("Reward Item is Error"));
    // An unknown item costs only its own pair: 4242, 5 is skipped and 1001, 7 stays as the single
    // reward.
    auto unknownItem = TaskChecker::CreateChecker("WinLevel", "", 1, {4242, 5, 1001, 7}, true);
    ASSERT_EQ(unknownItem->Rewards().size(), 1u);
    EXPECT_EQ(unknownItem->Rewards()[0].Amount(), 7);

    // The standing task whose checker is unknown shows nothing and claims nothing.
    TaskInfo* broken = env.client->Task->GetTask(2002);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Checker, nullptr);
    // Starts true, so the false below proves that the callback ran, and ran before GetReward
    // returned.
    bool ok = true;
    broken->GetReward([&](bool granted, const auto&) { ok = granted; }, false, "Task");
    EXPECT_FALSE(ok);
}

TEST_F(TaskTest, ATaskCountsPastItsGoalAndEachReachedGoalPaysOnce) {
    TaskInfo info(Task(9, "CollectStar", 10, {1001, 40}));
    info.CreateChecker();
    info.EnableCheck();
    // 8 + 3 = 11 passes the goal of 10. The text and the fraction stop at the goal, 10/10 and 1,
    // while Progress keeps the raw 11 that later claims are measured by.
    info.SetProgress(8);
    Send(EventEnum::CollectStar, {int32_t{3}});
    EXPECT_EQ(info.ProgressStr(), "10/10");
    EXPECT_FLOAT_EQ(info.ProgressValue(), 1.f);
    EXPECT_EQ(info.Progress(), 11);

    const int32_t coins = Held(ItemEnum::Coin);
    bool granted = false;
    info.GetReward([&](bool g, const auto&) { granted = g; }, false, "Task");
    EXPECT_TRUE(granted);
    EXPECT_EQ(info.RewardCount(), 1);
    // 11 reaches the goal of 10 once and that one is paid, so this claim is refused. A refused
    // claim opens no window even though the flag is now true.
    info.GetReward([&](bool g, const auto&) { granted = g; }, true, "Task");
    EXPECT_FALSE(granted) << "a second claim of the same goal";
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 40);
    EXPECT_TRUE(windows.empty());

    // 20 is two times the goal with one claim paid, so one more is due. With the flag true this
    // claim also opens a window, which the first one, made with false, did not.
    info.SetProgress(20);
    info.GetReward([&](bool g, const auto&) { granted = g; }, true, "Task");
    EXPECT_TRUE(granted);
    EXPECT_EQ(info.RewardCount(), 2);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].first, 1015);
    EXPECT_NE(windows[0].second.find("\"AnimIndex\":5"), std::string::npos) << windows[0].second;
}

TEST_F(TaskTest, StandingTasksKeepTheirProgressAndDropEntriesOfRowsNoLongerShown) {
    ModTask& tasks = *env.client->Task;
    // Three kinds of entry: 2001 is read as saved, 1001 is gone from the next save, and 2002 holds
    // text instead of an object, so it starts again at 0 and 0.
    Load(tasks, R"({"2001":{"Progress":5,"RewardCount":1},"1001":{"Progress":3,"RewardCount":0},"2002":"x"})");
    ASSERT_NE(tasks.GetTask(2001), nullptr);
    EXPECT_EQ(tasks.GetTask(2001)->Progress(), 5);
    EXPECT_TRUE(tasks.CanGetReward()) << "5 of 2 with one goal claimed: a second is waiting";
    Send(EventEnum::GameWin);
    EXPECT_EQ(tasks.GetTask(2001)->Progress(), 6);
    const std::string saved = tasks.ToJson()->ToString();
    EXPECT_EQ(saved, R"({"2001":{"Progress":6,"RewardCount":1},"2002":{"Progress":0,"RewardCount":0}})");
}

}  // namespace
}  // namespace Tovalen::Testing
