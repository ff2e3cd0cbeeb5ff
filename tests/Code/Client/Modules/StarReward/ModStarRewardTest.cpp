// The star chest on a booted client: filling through the level module's
// link, the opening sequence with its props, carry-over and the saved state.
#include <gtest/gtest.h>

#include "Ad/AdFixture.h"

namespace Tovalen::Testing {
namespace {

// Checks how the chest gains stars, when it may open and what an opening pays, on a booted client.
// Stars enter through Links().AddStar, or a test writes StarCount directly. GetReward then takes
// up to 20 stars, grants the reward through the bag, sends GetStarReward and, if asked, opens
// window 1015. The fixture records the event in `opened` and the window calls in `windows`, so a
// test can hold both against the bag's amounts.
class ModStarRewardTest : public AdFixture {
protected:
    void SetUp() override {
        Boot();
        // This follows Boot because the client's modules must exist first. The link is replaced by
        // a recorder, which stores a null message as empty text.
        Links().OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr& msg) {
            windows.emplace_back(id, msg ? msg->ToString() : "");
        };
        env.client->Event->AddEvent(EventEnum::GetStarReward,
                                    Listener::Of(this, "chest", [this](EventEnum, const EventArgs&) { ++opened; }));
        // Level 7 with a nonzero Timestamp is the least state in which a win counts, so a test
        // starts with a chest that can fill.
        Level().UnlockedLevel = 7;
        env.client->System->Timestamp = env.now;
    }
    ModStarReward& Chest() { return *env.client->StarReward; }
    ModLevel& Level() { return *env.client->Level; }
    int32_t Held(ItemEnum item) { return env.client->Bag->GetItem(item)->Amount(); }

    std::vector<std::pair<int32_t, std::string>> windows;
    int opened = 0;
};

TEST_F(ModStarRewardTest, WinsFillTheChestOnlyOnceUnlockedAndOnline) {
    struct Case {
        int32_t unlocked;
        bool online;
        bool counts;
    };
    for (const Case& c : {Case{6, true, false}, Case{7, false, false}, Case{7, true, true}, Case{40, true, true}}) {
        // 18 lies just under the 20 an opening needs: a counted win of 3 gives 21 and opens the
        // chest, a refused one leaves 18 and keeps it shut.
        Chest().StarCount = 18;
        Chest().GetStar = 0;
        Level().UnlockedLevel = c.unlocked;
        env.client->System->Timestamp = c.online ? env.now : 0;
        Links().AddStar(3);  // the level module's win
        EXPECT_EQ(Chest().StarCount, c.counts ? 21 : 18) << c.unlocked << c.online;
        EXPECT_EQ(Chest().GetStar, c.counts ? 3 : 0) << c.unlocked << c.online;
        EXPECT_EQ(Links().StarChestCanOpen(), c.counts) << "the game module waits for the chest";
    }
}

TEST_F(ModStarRewardTest, EveryThirdOpeningAfterTheFirstPaysAProp) {
    // Index n is the number of openings already made. Props fall at n = 3 and 6, the fourth and
    // seventh openings; n = 0 divides by three as well but pays coins.
    const std::vector<bool> propAt = {false, false, false, true, false, false, true};
    for (std::size_t n = 0; n < propAt.size(); ++n) {
        Chest().StarCount = 20;
        ASSERT_TRUE(Chest().CanGetReward());
        // IsProp speaks of the coming opening, so it is read before GetReward moves the count on.
        EXPECT_EQ(Chest().IsProp(), propAt[n]) << "opening " << n + 1;
        const int32_t coins = Held(ItemEnum::Coin);
        // The prop may be any of the three, so only their sum has a predictable change.
        const int32_t props = Held(ItemEnum::Hint) + Held(ItemEnum::Undo) + Held(ItemEnum::Faucet);
        const auto [item, amount] = Chest().GetReward(true);
        if (propAt[n]) {
            EXPECT_TRUE(item == 3001 || item == 3002 || item == 3004) << item;
            EXPECT_EQ(amount, 1);
            EXPECT_EQ(Held(ItemEnum::Hint) + Held(ItemEnum::Undo) + Held(ItemEnum::Faucet), props + 1);
            EXPECT_EQ(Held(ItemEnum::Coin), coins);
        } else {
            EXPECT_EQ(item, 1001);
            EXPECT_EQ(Held(ItemEnum::Coin), coins + 100) << "opening " << n + 1;
        }
        ASSERT_EQ(windows.size(), n + 1);
        EXPECT_EQ(windows.back().first, 1015);
        // The animation index follows the kind of reward: one piece of item 3001 gives
        // {"ItemInfos":[[3001,1]],"AnimIndex":0}, while coins use index 6.
        EXPECT_EQ(windows.back().second, "{\"ItemInfos\":[[" + std::to_string(item) + "," + std::to_string(amount) +
                                             "]],\"AnimIndex\":" + (propAt[n] ? "0" : "6") + "}");
        EXPECT_EQ(opened, static_cast<int>(n + 1));
        EXPECT_EQ(Held(ItemEnum::AddBottle), 0) << "AddBottle is never a chest prop";
    }
    EXPECT_EQ(Chest().RewardCount, 7);
}

TEST_F(ModStarRewardTest, StarsBeyondAChestCarryOverAndAnUncheckedOpeningStopsAtZero) {
    Chest().StarCount = 23;
    env.now += 5;  // past the write throttle: the bag writes at once
    Chest().GetReward(false);
    EXPECT_EQ(Chest().StarCount, 3);
    ASSERT_FALSE(env.archive->writes.empty());
    EXPECT_NE(env.archive->writes.back().find(R"("ModStarReward":{"StarCount":3,"RewardCount":1})"), std::string::npos)
        << "the grant's write carries the emptied chest";
    EXPECT_FALSE(Chest().CanGetReward());
    EXPECT_TRUE(windows.empty()) << "no AwardShow without showGet";
    EXPECT_EQ(opened, 1);
    // GetReward does not ask CanGetReward itself. With 3 stars left, taking 20 would give -17, so
    // the count is held at 0.
    Chest().GetReward(false);
    EXPECT_EQ(Chest().StarCount, 0);
}

TEST_F(ModStarRewardTest, SavedStateSurvivesAReloadAndDamageReadsAsAnEmptyChest) {
    struct Case {
        std::string saved;  // empty: what the module itself wrote
        int32_t stars, openings;
    };
    Chest().StarCount = 13;
    Chest().RewardCount = 4;
    Chest().GetStar = 2;
    env.client->SaveAllInfo();
    // Each field is repaired on its own: a negative StarCount reads as 0 while the RewardCount of
    // 2 beside it is kept.
    const std::vector<Case> cases = {
        {env.archive->writes.back(), 13, 4},
        {R"({"ModStarReward":"full"})", 0, 0},
        {R"({"ModStarReward":{"StarCount":"many","RewardCount":-3}})", 0, 0},
        {R"({"ModStarReward":{"StarCount":-5,"RewardCount":2}})", 0, 2},
    };
    for (const Case& c : cases) {
        env.archive->primary = c.saved;
        env.ready = false;
        // The reload finishes in a later frame and reports through the callback, so the fields are
        // read only once `ready` is set.
        env.client->ReloadInfo([&] { env.ready = true; });
        Pump(30);
        ASSERT_TRUE(env.ready) << c.saved;
        EXPECT_EQ(Chest().StarCount, c.stars) << c.saved;
        EXPECT_EQ(Chest().RewardCount, c.openings) << c.saved;
        EXPECT_EQ(Chest().GetStar, 0) << "the last win's stars are not saved";
    }
}

}  // namespace
}  // namespace Tovalen::Testing
