// The daily challenge on a booted client: the day's sequence, cycles after
// the video with their bonus task, random picks, the unlock day's goals,
// start-up claims, the daily refresh, and damaged saves and event storms.
#include <set>

#include "TaskFixture.h"

namespace Tovalen::Testing {
namespace {

class StageTaskTest : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        env.client->Level->UnlockedLevel = 12;
        Stage().Random.seed(7);
        Stage().EnableChecker();
    }
    ModStageTask& Stage() { return *env.client->StageTask; }
    int32_t TaskId() { return Stage().TaskInfo ? Stage().TaskInfo->Data.Id : 0; }
    // Brings the current task to its goal through its own event, then claims it.
    void Finish() {
        GameClient::TaskInfo& t = *Stage().TaskInfo;
        t.SetProgress(t.Goal());
        ASSERT_TRUE(Stage().CanGetTaskReward()) << "task " << t.Data.Id;
        Stage().GetTaskReward(false);
    }
};

TEST_F(StageTaskTest, TheSequenceRunsToTheFinishedStageAndAResetCycleEndsWithTheBonus) {
    ASSERT_EQ(Stage().TaskCount, 3);
    EXPECT_EQ(TaskId(), 1001);
    Send(EventEnum::GameWin);
    Send(EventEnum::GameWin);
    Send(EventEnum::GameWin);
    ASSERT_TRUE(Stage().CanGetTaskReward());
    const int32_t coins = Held(ItemEnum::Coin);
    Stage().GetTaskReward(false);
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 60);
    EXPECT_EQ(TaskId(), 1002);
    Finish();
    EXPECT_EQ(TaskId(), 1003);
    // The prize counts the tasks claimed today: two of two at once.
    EXPECT_TRUE(Stage().CanGetTaskReward());
    Finish();
    EXPECT_EQ(Stage().RewardCount, 3);
    EXPECT_TRUE(Stage().IsFinished());
    EXPECT_EQ(TaskId(), 1003) << "the claimed task stays current";
    EXPECT_FALSE(Stage().CanGetTaskReward());

    Stage().ResetTask();
    EXPECT_FALSE(Stage().IsFinished());
    EXPECT_TRUE(Stage().IsReset);
    const int32_t first = TaskId();
    EXPECT_NE(first, 1003);
    Finish();
    EXPECT_FALSE(Stage().IsReset);
    EXPECT_NE(TaskId(), 1003);
    EXPECT_NE(TaskId(), first) << "a pick repeats the one before";
    Finish();
    EXPECT_EQ(TaskId(), 1003);
    EXPECT_EQ(Stage().TaskInfo->Goal(), 5);
    Finish();
    EXPECT_EQ(Stage().RewardCount, 6);
    EXPECT_TRUE(Stage().IsFinished());
}

TEST_F(StageTaskTest, RandomPicksAvoidTheLastTwoAndChainsMoveOnToTheirLastRow) {
    Stage().successorTaskInfo.clear();
    Stage().usedTaskId.clear();
    std::vector<int32_t> picks;
    std::vector<int32_t> rows;
    for (int i = 0; i < 9; ++i) {
        rows.push_back(Stage().GetRandomId());
        picks.push_back(Stage().TaskDatas.at(rows.back()).TaskId);
    }
    for (std::size_t i = 2; i < picks.size(); ++i) {
        EXPECT_NE(picks[i], picks[i - 1]);
        EXPECT_NE(picks[i], picks[i - 2]);
    }
    // Three tasks in the pool and two excluded: the order is a rotation.
    EXPECT_EQ(picks[3], picks[0]);
    // Task 1004's chain gives row 4 once, then row 5 for good.
    std::vector<int32_t> star;
    for (std::size_t i = 0; i < picks.size(); ++i)
        if (picks[i] == 1004) star.push_back(rows[i]);
    ASSERT_GE(star.size(), 3u);
    EXPECT_EQ(star[0], 4);
    EXPECT_EQ(star[1], 5);
    EXPECT_EQ(star[2], 5);
}

TEST_F(StageTaskTest, ThePoolOfOneTaskRepeatsIt) {
    Stage().successorTaskInfo = {{1005, {6}}};
    Stage().usedTaskId = {1005, 1005};
    EXPECT_EQ(Stage().GetRandomId(), 6);
}

TEST_F(StageTaskTest, TheUnlockDayIsEasierAndTheNextDayStartsTheSequenceAgain) {
    Links().StartStageTasks();
    EXPECT_TRUE(Stage().IsFirst);
    EXPECT_EQ(Stage().TaskInfo->Goal(), 1);
    Finish();
    EXPECT_EQ(Stage().TaskInfo->Goal(), 2) << "row 2's FirstGoal";
    Stage().SetShowIntro();

    env.now += 86400;
    env.client->System->OnDailyRefresh();
    EXPECT_EQ(Stage().RewardCount, 0);
    EXPECT_FALSE(Stage().IsFirst);
    EXPECT_FALSE(Stage().ShowIntro);
    EXPECT_EQ(TaskId(), 1001);
    EXPECT_EQ(Stage().TaskInfo->Goal(), 3);
    EXPECT_EQ(Stage().TaskInfo->Progress(), 0);
    Send(EventEnum::GameWin);
    EXPECT_EQ(Stage().TaskInfo->Progress(), 1) << "the new task listens";
}

TEST_F(StageTaskTest, TheSavedStateRoundTripsAndADoneTaskFoundAtStartIsClaimedSilently) {
    Finish();
    Send(EventEnum::CompleteBottle);
    // The parameter is kept as the text of an integer: "" comes back as "-1".
    Load(Stage(), Stage().ToJson()->ToString());
    const std::string saved = Stage().ToJson()->ToString();
    EXPECT_NE(saved.find(R"("TaskParam":"-1")"), std::string::npos) << saved;
    Load(Stage(), saved);
    EXPECT_EQ(Stage().ToJson()->ToString(), saved);
    EXPECT_EQ(TaskId(), 1002);
    EXPECT_EQ(Stage().TaskInfo->Progress(), 1);

    // A progress past the goal (a damaged or edited save) claims once, silently.
    const int32_t undo = Held(ItemEnum::Undo);
    windows.clear();
    Load(Stage(), R"({"RewardCount":1,"TaskId":1002,"TaskGoal":5,"TaskProgress":99999,"TaskReward":[3002,1],
                      "TaskRewardCount":0,"UsedTaskId":"1004,x","SuccessorTask":{"1004":"4,5,99","y":"1"}})");
    EXPECT_EQ(Held(ItemEnum::Undo), undo + 1);
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(Stage().RewardCount, 2);
    EXPECT_EQ(TaskId(), 1003);
    EXPECT_EQ(Stage().usedTaskId, std::vector<int32_t>{1004});
    EXPECT_EQ((Stage().successorTaskInfo.at(1004)), (std::vector<int32_t>{4, 5}));

    // A goal of 0 and a task id the table lacks: logged, nothing breaks.
    Load(Stage(), R"({"TaskId":1001,"TaskGoal":0,"TaskProgress":0})");
    EXPECT_EQ(Stage().TaskInfo->Goal(), 1);
    Load(Stage(), R"({"TaskId":4242})");
    EXPECT_TRUE(env.logs.Has("task 4242 is not in TaskData"));
    EXPECT_FALSE(Stage().CanGetTaskReward());
}

TEST_F(StageTaskTest, AStormOfWinsClaimsOnceAndOfflineWinsDoNotCount) {
    const int32_t coins = Held(ItemEnum::Coin);
    for (int i = 0; i < 1000; ++i) Send(EventEnum::GameWin);
    EXPECT_EQ(Stage().TaskInfo->Progress(), 1000);
    Stage().GetTaskReward(false);
    Stage().GetTaskReward(false);
    Stage().GetTaskReward(true);
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 60);
    EXPECT_EQ(Stage().RewardCount, 1);
    EXPECT_EQ(TaskId(), 1002);

    Offline();
    Send(EventEnum::CompleteBottle);
    EXPECT_EQ(Stage().TaskInfo->Progress(), 0);
}

TEST_F(StageTaskTest, ALockedChallengeDoesNotListenAndTheWaterLinkFollowsTheTask) {
    env.client->Level->UnlockedLevel = 3;
    Load(Stage(), "{}");
    Send(EventEnum::GameWin);
    EXPECT_EQ(Stage().TaskInfo->Progress(), 0);
    EXPECT_FALSE(Links().StageTaskIntroDue());
    EXPECT_FALSE(Links().IsWaterTask());

    env.client->Level->UnlockedLevel = 12;
    Load(Stage(), R"({"RewardCount":3,"IsReset":true,"TaskId":1006,"TaskGoal":8,"TaskProgress":0})");
    EXPECT_TRUE(Links().IsWaterTask());
    Send(EventEnum::CollectWater, {int32_t{4}});
    EXPECT_EQ(Stage().TaskInfo->Progress(), 4);
    EXPECT_EQ(Stage().GoalSpriteName(), "Task_CollectWater");
}

}  // namespace
}  // namespace Tovalen::Testing
