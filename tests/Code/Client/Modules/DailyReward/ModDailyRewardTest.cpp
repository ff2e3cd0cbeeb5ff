// The daily gift calendar on a booted client over the scripted SDK: the
// claim and its doubled form behind a real rewarded video, the daily
// refresh of the clock module, and what a damaged table, save or clock does.
#include <gtest/gtest.h>

#include "Ad/AdFixture.h"
#include "Client/Table/DailyRewardData.h"

namespace Tovalen::Testing {
namespace {

using Plugin::Json::JObject;

// Seconds in one day, the unit in which Clock moves the time.
constexpr int64_t kDay = 86400;

// Builds one table row; rewards is a flat list of item and amount in turn, so {1001, 30, 3002, 2}
// grants two items.
DailyRewardData Day(int32_t id, std::vector<int32_t> rewards) {
    DailyRewardData d;
    d.Id = id;
    d.Rewards = std::move(rewards);
    return d;
}

// Runs the calendar on a booted client with a five-day table and a scripted SDK. Tests claim
// through Claim or GetDoubleReward, move time with Clock and replace the state with Load, then
// read the module's public fields, the bag and the recorded windows.
class ModDailyRewardTest : public AdFixture {
protected:
    // The rows are written in the constructor because SetUp, which boots the client, runs after
    // it. OPEN_READWRITE does not create a database, so game.db must already exist in the scratch
    // folder.
    ModDailyRewardTest() {
        SQLite::Database db((env.scratch / "game.db").string(), SQLite::OPEN_READWRITE);
        WriteTable(db, std::vector<DailyRewardData>{Day(1, {1001, 50}), Day(2, {3001, 1}), Day(3, {1001, 30, 3002, 2}),
                                                    Day(4, {1001, 40}), Day(5, {3004, 1})});
    }
    void SetUp() override {
        // Tables has to be linked before Boot so that the calendar can be read from it. OpenWindow
        // is replaced only afterwards, so windows opened during the boot are not recorded.
        Links().Tables = tables;
        Boot();
        Links().OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr& msg) {
            windows.emplace_back(id, msg ? msg->ToString() : "");
        };
        // Level 5 is just enough to unlock the gift; the last test drops to 4 to lock it.
        env.client->Level->UnlockedLevel = 5;
        AllowVideo();
    }
    // A video needs both: the SDK reporting one ready and the network check passing.
    void AllowVideo() {
        env.sdk->bools["isVideoAdsReady"] = true;
        Ad().Links.CheckNetwork = [] { return true; };
    }
    ModDailyReward& Daily() { return *env.client->DailyReward; }
    int32_t Held(ItemEnum item) { return env.client->Bag->GetItem(item)->Amount(); }
    // The clock module's refresh after the device clock moved by `seconds`.
    void Clock(int64_t seconds) {
        env.now += seconds;
        // The time has to move first, since the refresh judges the day by the clock.
        env.client->System->OnDailyRefresh();
    }
    // Reports whether the gift was granted. The callback writes to locals of this call, so it must
    // run before GetReward returns; a claim that waits for a video has to call GetDoubleReward
    // directly. The called flag separates a refusal from a claim that never reported.
    bool Claim(bool isDouble = false) {
        bool granted = false;
        bool called = false;
        Daily().GetReward(isDouble, [&](bool g) {
            granted = g;
            called = true;
        });
        EXPECT_TRUE(called) << "the claim always reports";
        return granted;
    }
    // Loads a saved state (and the calendar from DailyRewardDatas).
    void Load(const std::string& saved) {
        // InitInfo receives a whole save document and finds its own state under the module's name,
        // so the text is wrapped in that key.
        auto doc = JObject::New();
        doc->Set("ModDailyReward", JObject::Parse(saved));
        Daily().InitInfo(doc, [] {});
    }

    // Window id and message text in opening order; a null message is stored as empty text.
    std::vector<std::pair<int32_t, std::string>> windows;
};

TEST_F(ModDailyRewardTest, TheCalendarMovesOnlyAfterAClaimAndWrapsAfterTheLastDay) {
    ASSERT_EQ(Daily().LastDay(), 5);
    EXPECT_EQ(Daily().CurrentIndex, 1);
    const int32_t coins = Held(ItemEnum::Coin);
    EXPECT_TRUE(Claim());
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 50);
    Clock(kDay);
    EXPECT_EQ(Daily().CurrentIndex, 2);

    // Day 3 claimed, then two days away: the first refresh moves to day 4,
    // the next ones keep it until it is claimed.
    Daily().CurrentIndex = 3;
    // Setting the fields directly jumps to an unclaimed day 3 without playing through day 2.
    Daily().IsTodayGet = false;
    EXPECT_TRUE(Claim());
    // The first refresh finds day 3 claimed, moves to day 4 and clears IsTodayGet. The other two
    // find day 4 unclaimed and leave it alone, so days away cost the player no gift.
    for (int64_t i = 0; i < 3; ++i) {
        Clock(kDay);
        EXPECT_EQ(Daily().CurrentIndex, 4) << "refresh " << i;
        EXPECT_FALSE(Daily().IsTodayGet);
    }
    // Held by reference, so the check on day 5 at the end sees the calendar after the later
    // refresh, not a copy from this point.
    const auto& cal = Daily().DailyRewardInfos;
    EXPECT_TRUE(cal.at(3).HasGetReward());
    EXPECT_FALSE(cal.at(4).HasGetReward());
    EXPECT_TRUE(cal.at(4).CanGetReward());
    EXPECT_EQ(cal.at(4).Name(), "DAY 4");
    // The next day is 4 + 1 = 5 here, and from the last day it wraps to 1.
    EXPECT_EQ(Daily().NextReward(), 5);

    Daily().CurrentIndex = 5;
    EXPECT_EQ(Daily().NextReward(), 1);
    EXPECT_TRUE(Claim());
    Clock(kDay);
    EXPECT_EQ(Daily().CurrentIndex, 1);
    EXPECT_FALSE(cal.at(5).HasGetReward()) << "a new round: nothing before day 1";
}

TEST_F(ModDailyRewardTest, ASecondClaimOnOneDayGrantsNothingAndSaysSo) {
    EXPECT_TRUE(Claim());
    const int32_t coins = Held(ItemEnum::Coin);
    for (bool isDouble : {false, true}) {
        EXPECT_FALSE(Claim(isDouble));
        EXPECT_EQ(Held(ItemEnum::Coin), coins);
    }
    // Starts as true, so the check passes only if the callback ran and reported false.
    bool doubled = true;
    Daily().GetDoubleReward([&](bool g) { doubled = g; });
    EXPECT_FALSE(doubled);
    EXPECT_TRUE(LastCall("showVideoAds").empty()) << "no advert for a gift already taken";
    // Exactly one window, from the claim that paid; the three refused attempts open none.
    EXPECT_EQ(windows, (std::vector<std::pair<int32_t, std::string>>{{1015, R"({"ItemInfos":[[1001,50]]})"}}));
    EXPECT_TRUE(env.logs.Has("[ModDailyReward] day 1 was already claimed today"));
}

TEST_F(ModDailyRewardTest, TheDoubledClaimWaitsForTheWholeVideo) {
    struct Case {
        const char* answer;  // the video's finish, or "" when it never starts
        int32_t coins;       // coins held afterwards
    };
    int32_t coins = Held(ItemEnum::Coin);
    // The two failures come first because a finished video takes today's gift and would leave
    // nothing to claim. Day 1 holds 50 coins, so only the last row adds 2 * 50 = 100.
    for (const Case& c : {Case{R"({"Status":false})", 0}, Case{"", 0}, Case{R"({"Status":true})", 100}}) {
        env.sdk->calls.clear();
        // An empty answer stands for a video that is not ready, so there is no SDK call to answer
        // and the claim reports at once.
        env.sdk->bools["isVideoAdsReady"] = *c.answer != '\0';
        std::vector<bool> seen;
        Daily().GetDoubleReward([&](bool g) { seen.push_back(g); });
        if (*c.answer) {
            EXPECT_TRUE(LastCall("showVideoAds").find("DailyReward") != std::string::npos);
            // Each video has two callbacks to answer; the one at index 1 carries the finish, and
            // its Status decides the grant.
            Answer("showVideoAds", 0, "{}");
            Answer("showVideoAds", 1, c.answer);
        }
        coins += c.coins;
        // Comparing the whole vector also proves that each request reports exactly once.
        EXPECT_EQ(seen, std::vector<bool>{c.coins > 0}) << c.answer;
        EXPECT_EQ(Held(ItemEnum::Coin), coins) << c.answer;
        EXPECT_EQ(Daily().IsTodayGet, c.coins > 0) << "an aborted video leaves today's gift: " << c.answer;
    }
    EXPECT_EQ(env.logs.Count("the DailyReward video did not finish"), 2u);
    EXPECT_EQ(windows.back().second, R"({"ItemInfos":[[1001,100]]})");
}

TEST_F(ModDailyRewardTest, AGapInTheTableEndsTheCalendarAndABrokenDayStillPasses) {
    // The rows are replaced in memory and take effect with the Load below, which rebuilds the
    // calendar. Day 2 has three numbers and so no valid pairs, and day 3 is absent, which cuts the
    // calendar off at 2.
    Daily().DailyRewardDatas = {{1, Day(1, {1001, 50})}, {2, Day(2, {1001, 7, 3001})}, {4, Day(4, {1001, 70})}};
    Load(R"({"CurrentIndex": 2})");
    EXPECT_EQ(Daily().LastDay(), 2);
    EXPECT_TRUE(env.logs.Has("day 3 is missing", "day 4 and later are not used"));
    const int32_t coins = Held(ItemEnum::Coin);
    EXPECT_FALSE(Claim()) << "the odd pair list grants nothing";
    EXPECT_TRUE(env.logs.Has("Reward Item is Error: [1001,7,3001]"));
    EXPECT_EQ(Held(ItemEnum::Coin), coins);
    // Day 2 paid nothing, yet the claim still lets the calendar move on; otherwise a broken row
    // would hold the player on that day for good.
    Clock(kDay);
    EXPECT_EQ(Daily().CurrentIndex, 1) << "after the last whole day comes day 1, never day 3 or 4";

    // No day at all: nothing is due and a claim is refused.
    Daily().DailyRewardDatas.clear();
    Load("{}");
    EXPECT_FALSE(Daily().IsUnlock());
    EXPECT_FALSE(Links().DailyRewardDue());
    EXPECT_FALSE(Claim());
}

TEST_F(ModDailyRewardTest, TheSavedStateReadsBackAndADamagedOneNeverPaysTwice) {
    struct Case {
        const char* saved;
        int32_t day;
        bool claimed;
        bool shown;
    };
    // A day below 1 becomes an unclaimed day 1 whatever the flag says. Above 5 the flag decides:
    // unclaimed 9 restarts at day 1, while claimed 9 becomes a claimed day 5, so nothing more is
    // paid today. Values of the wrong type count as not saved.
    const Case cases[] = {
        {R"({"CurrentIndex": 3, "IsTodayGet": true, "HasDailyShow": true})", 3, true, true},
        {"{}", 1, false, false},
        {R"({"CurrentIndex": 0, "IsTodayGet": true})", 1, false, false},
        {R"({"CurrentIndex": -4, "IsTodayGet": false})", 1, false, false},
        {R"({"CurrentIndex": 9, "IsTodayGet": false})", 1, false, false},
        // Claimed today on a day the table lost: tomorrow is day 1.
        {R"({"CurrentIndex": 9, "IsTodayGet": true})", 5, true, false},
        {R"({"CurrentIndex": "x", "IsTodayGet": 7, "HasDailyShow": null})", 1, false, false},
    };
    for (const Case& c : cases) {
        // All rows load into the same module, so each load must overwrite all three fields: "{}"
        // after the first row has to clear both flags that row set.
        Load(c.saved);
        EXPECT_EQ(Daily().CurrentIndex, c.day) << c.saved;
        EXPECT_EQ(Daily().IsTodayGet, c.claimed) << c.saved;
        EXPECT_EQ(Daily().HasDailyShow, c.shown) << c.saved;
    }
    Load(R"({"CurrentIndex": 4, "IsTodayGet": false, "HasDailyShow": true})");
    EXPECT_EQ(Daily().ToJson()->ToString(), R"({"CurrentIndex":4,"IsTodayGet":false,"HasDailyShow":true})");
}

TEST_F(ModDailyRewardTest, AClockSetBackAcrossMidnightNeitherRepeatsNorSkipsAGift) {
    EXPECT_TRUE(Links().DailyRewardDue());
    Daily().SetDailyShow();
    EXPECT_FALSE(Links().DailyRewardDue()) << "once a day";
    EXPECT_TRUE(Claim());
    // The refresh sees a different date but an earlier one, so it keeps both the day and the
    // claimed flag.
    Clock(-kDay);  // yesterday
    EXPECT_EQ(Daily().CurrentIndex, 1);
    EXPECT_TRUE(Daily().IsTodayGet);
    EXPECT_FALSE(Claim()) << "going back a day pays nothing again";
    // Back on the day of the claim, still not a new day; only the following step passes it and
    // moves the calendar to 2.
    Clock(kDay);  // today again
    EXPECT_EQ(Daily().CurrentIndex, 1);
    Clock(kDay);  // tomorrow
    EXPECT_EQ(Daily().CurrentIndex, 2);
    EXPECT_TRUE(Links().DailyRewardDue()) << "a new day shows the calendar again";
    // The two jumps cancel out, ending on the date already refreshed, so the unclaimed day 2 is
    // neither skipped nor replaced.
    Clock(-2 * kDay);
    Clock(2 * kDay);
    EXPECT_EQ(Daily().CurrentIndex, 2) << "back and forth again: day 2 stays until claimed";
    EXPECT_FALSE(Daily().IsTodayGet);

    env.client->Level->UnlockedLevel = 4;
    EXPECT_FALSE(Links().DailyRewardDue()) << "locked below unlock_dailyreward";
    // The level is restored so that the network alone decides the next check.
    env.client->Level->UnlockedLevel = 5;
    env.app->GetDevice().SetReachability(Engine::Reachability::NotReachable);
    EXPECT_FALSE(Links().DailyRewardDue()) << "offline";
}

}  // namespace
}  // namespace Tovalen::Testing
