// The shipped task, challenge and achievement tables hold together: every
// checker exists, goals and targets are positive, rewards name catalogue
// items in pairs, the daily sequence comes first without gaps and its
// prize task exists, and the overview can show the stage.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Client/Modules/Task/TaskChecker.h"
#include "Client/Table/AchieveData.h"
#include "Client/Table/ItemData.h"
#include "Client/Table/StageTaskData.h"
#include "Client/Table/TableAccess.h"
#include "Client/Table/TaskData.h"

namespace Tovalen::GameClient {
namespace {

// GoogleTest builds a new fixture for each test, so each one opens the shipped database and fills
// the item ids again before its body runs.
class ShippedTaskTables : public ::testing::Test {
protected:
    TableAccess tables{TOVALEN_SHIPPED_DB};
    std::set<int32_t> items;
    void SetUp() override {
        for (const ItemData& i : tables.All<ItemData>()) items.insert(i.Id);
    }
    // Rewards are a flat list of item id, amount, item id, amount. The size check must come before
    // the loop, which reads r[i + 1]. A failed ASSERT here leaves only this helper, so the calling
    // test goes on to its next row.
    void ExpectPairs(const std::vector<int32_t>& r, const std::string& where, bool allowEmpty = false) {
        if (allowEmpty && r.empty()) return;
        ASSERT_FALSE(r.empty()) << where;
        ASSERT_EQ(r.size() % 2, 0u) << where;
        for (std::size_t i = 0; i < r.size(); i += 2) {
            EXPECT_TRUE(items.count(r[i])) << where << " names item " << r[i];
            EXPECT_GT(r[i + 1], 0) << where;
        }
    }
};

TEST_F(ShippedTaskTables, TasksAndTheDailyChallengeAreComplete) {
    std::map<int32_t, TaskData> tasks;
    std::set<std::string> checkers;
    for (const TaskData& t : tables.All<TaskData>()) {
        tasks[t.Id] = t;
        checkers.insert(t.Checker);
        EXPECT_NE(TaskChecker::CreateChecker(t.Checker, t.Param, t.Goal, t.Rewards, true), nullptr) << t.Id;
        EXPECT_GT(t.Goal, 0) << t.Id;
        ExpectPairs(t.Rewards, "task " + std::to_string(t.Id));
    }
    // The set drops repeated names, so this counts different checkers, not tasks.
    EXPECT_EQ(checkers.size(), 6u) << "a task for each checker";

    const auto stage = tables.All<StageTaskData>();
    int32_t count = 0;
    bool pool = false;
    for (std::size_t i = 0; i < stage.size(); ++i) {
        const StageTaskData& s = stage[i];
        // Position decides the expected id: index 0 must hold row 1, so a gap, a duplicate or a
        // swapped pair fails.
        EXPECT_EQ(s.Id, static_cast<int32_t>(i) + 1) << "rows 1, 2, 3, ... in order";
        EXPECT_TRUE(tasks.count(s.TaskId)) << "row " << s.Id;
        EXPECT_GT(s.FirstGoal, 0) << "row " << s.Id;
        // Type 1 rows form the sequence and the rest the pool. Once a pool row has been seen, a
        // later sequence row fails.
        if (s.Type == 1) {
            EXPECT_FALSE(pool) << "sequence row " << s.Id << " after a pool row";
            ++count;
            // Indexing the map with a missing id would insert an empty task, and later count
            // checks would then find it.
            if (tasks.count(s.TaskId)) {
                EXPECT_LE(s.FirstGoal, tasks[s.TaskId].Goal) << "the first day is easier";
            }
        } else {
            pool = true;
            EXPECT_GT(s.Goal, 0) << "row " << s.Id;
            EXPECT_LE(s.FirstGoal, s.Goal) << "row " << s.Id;
            ExpectPairs(s.Rewards, "stage row " + std::to_string(s.Id));
        }
    }
    EXPECT_GE(count, 3);
    EXPECT_LE(count, 9);
    // The bonus task's id follows from the sequence length: three rows give 1003, four give 1004.
    // Adding a sequence row therefore also needs a matching task.
    ASSERT_TRUE(tasks.count(count + 1000)) << "the cycle's bonus task";
    EXPECT_EQ(tasks[count + 1000].Checker, "TaskRewarded");
    EXPECT_TRUE(pool);
}

TEST_F(ShippedTaskTables, EveryAchievementHasRisingTiersWithRewards) {
    std::map<int32_t, std::vector<AchieveLevelData>> tiers;
    // Tiers keep the table's row order within their achievement, and the rising check below
    // depends on it.
    for (const AchieveLevelData& t : tables.All<AchieveLevelData>()) tiers[t.AchieveId].push_back(t);
    const auto achievements = tables.All<AchieveData>();
    EXPECT_EQ(achievements.size(), 6u);
    for (const AchieveData& a : achievements) {
        ASSERT_TRUE(tiers.count(a.Id)) << "achievement " << a.Id << " has no tier";
        // Starting from 0 for each achievement also makes the first target positive. Targets 10,
        // 30 pass; 10, 10 fail.
        int32_t last = 0;
        for (const AchieveLevelData& t : tiers[a.Id]) {
            EXPECT_GT(t.Target, last) << "tier " << t.Id;
            last = t.Target;
            // Two values are one reward; four are a reward and the pair paid instead when it is
            // already owned.
            ASSERT_TRUE(t.Reward.size() == 2 || t.Reward.size() == 4) << "tier " << t.Id;
            ExpectPairs(t.Reward, "tier " + std::to_string(t.Id));
            if (t.Reward.size() == 4) {
                EXPECT_GE(t.Reward[0], 6000) << "only a skin has an alternative";
            }
        }
        // A repeating achievement claims the same tier round after round, so a second tier has no
        // place.
        if (a.IsLoop) {
            EXPECT_EQ(tiers[a.Id].size(), 1u) << a.Id;
        }
    }
}

}  // namespace
}  // namespace Tovalen::GameClient
