// Achievement tiers over the live counters: repeating and one-off tiers,
// the win-streak record, the skin a player owns, the sorted list and the
// claim that pays once and is kept.
#include "TaskFixture.h"

namespace Tovalen::Testing {
namespace {

class AchieveTest : public TaskFixture {
protected:
    ModAchieve& Achieve() { return *env.client->Achieve; }
    // Expects an id from the fixture's tier rows: 101, 102, 301 or 601.
    AchieveLevelInfo& Tier(int32_t id) { return *Achieve().GetLevelInfo(id); }
    ModGame& Game() { return *env.client->Game; }
};

TEST_F(AchieveTest, RepeatingAndOneOffTiersShowTheirProgressAndPayOncePerRound) {
    // Tier 301 costs 50 restarts a round, so 120 pay twice: the first claim leaves 70, shown as
    // 70/50 or 1.4, and the second leaves 20, too few for a third.
    Game().UseRefreshTimes = 120;
    AchieveLevelInfo& loop = Tier(301);
    const int32_t coins = Held(ItemEnum::Coin);
    ASSERT_TRUE(loop.GetReward());
    EXPECT_FLOAT_EQ(loop.Progress(), 1.4f);
    EXPECT_EQ(loop.ProgressStr(), "70/50");
    EXPECT_TRUE(loop.CanGetReward());
    ASSERT_TRUE(loop.GetReward());
    EXPECT_FALSE(loop.GetReward()) << "20 of 50 into the third round";
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 100);

    // The highest unlocked level is not yet won, so 16 counts as 15 wins.
    env.client->Level->UnlockedLevel = 16;
    AchieveLevelInfo& ten = Tier(101);
    EXPECT_EQ(ten.ProgressStr(), "15/10");
    ASSERT_TRUE(ten.GetReward());
    EXPECT_FALSE(ten.GetReward());
    EXPECT_FLOAT_EQ(ten.Progress(), 0.f);
    EXPECT_TRUE(ten.IsFinish());
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 200);
    EXPECT_EQ(Achieve().ToJson()->ToString(), R"({"Rewarded":{"101":1,"301":2}})");
    // With 101 claimed, achievement 1 moves on to its next tier, 102.
    EXPECT_EQ(Achieve().AchieveInfos[0]->LevelInfo()->Data.Id, 102);

    // Kept across a restart; only the claims are stored.
    Load(Achieve(), R"({"Rewarded":{"101":1,"301":2,"999":4,"102":"x"}})");
    // Entry 999 has no tier row and the count for 102 is not a number; neither may disturb the two
    // good entries.
    EXPECT_FALSE(Tier(101).CanGetReward());
    EXPECT_EQ(Tier(301).RewardedTimes, 2);
    EXPECT_EQ(Tier(102).RewardedTimes, 0);
}

TEST_F(AchieveTest, TheWinStreakRecordCountsAndAnOwnedSkinGivesTheAlternative) {
    env.client->Level->UnlockedLevel = 40;
    Game().WinStreak = 3;
    // The current streak of 3 would miss the target of 10, so only the record can make 601
    // claimable. The text stops at the target, 10/10 and not 12/10, unlike the 15/10 of tier 101.
    Game().WinStreakRecord = 12;
    EXPECT_EQ(Tier(601).ProgressStr(), "10/10");
    EXPECT_TRUE(Tier(601).CanGetReward());

    // The row holds two pairs, {6004, 1, 1001, 800}. The first is offered until the bag holds the
    // skin, then the second takes its place.
    EXPECT_EQ(Tier(102).RewardPair(), (std::vector<int32_t>{6004, 1}));
    env.client->Bag->AddItem(static_cast<ItemEnum>(6004), 1, "Test");
    EXPECT_EQ(Tier(102).RewardPair(), (std::vector<int32_t>{1001, 800}));
}

TEST_F(AchieveTest, TheListPutsClaimableFirstThenProgressAndHidesLockedAchievements) {
    env.client->Level->UnlockedLevel = 6;  // no win streak yet
    Game().UseRefreshTimes = 60;
    std::vector<int32_t> order;
    for (AchieveLevelInfo* t : Achieve().SortedAchieveInfos()) order.push_back(t->Data.Id);
    EXPECT_EQ(order, (std::vector<int32_t>{301, 101, 102}));
    EXPECT_TRUE(Achieve().CanGetReward());
    // 301 was the sole claimable tier. Paying 50 of its 60 restarts leaves 0.2, which sorts
    // between 0.5 and 5/30.
    Tier(301).GetReward();
    EXPECT_FALSE(Achieve().CanGetReward());
    order.clear();
    for (AchieveLevelInfo* t : Achieve().SortedAchieveInfos()) order.push_back(t->Data.Id);
    EXPECT_EQ(order, (std::vector<int32_t>{101, 301, 102})) << "0.5, then 10 of 50, then 5 of 30";
}

}  // namespace
}  // namespace Tovalen::Testing
