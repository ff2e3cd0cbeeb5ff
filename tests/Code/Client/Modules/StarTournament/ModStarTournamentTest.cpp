// The star tournament on a booted client: the weekly timetable, the rival
// simulation and ranking, the prize at the end (once, whatever the clock
// does), the saved object and the nickname rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Ad/AdFixture.h"
#include "Client/Modules/StarTournament/ModStarTournament.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/TimeZone.h"

namespace Tovalen::Testing {
namespace {

using Plugin::Json::JObject;
using Plugin::Util::DeviceClock;

// 2026-03-04 is a Wednesday; midnight UTC.
constexpr int64_t kWednesday = 1772582400;
constexpr int64_t kOneDay = 86400;
constexpr int64_t kOneHour = 3600;

// Runs the tournament on a fixed clock, zone and random seed, with small tables of its own. The
// constructor writes those tables, SetUp boots the client on them, and At moves the time
// afterwards. Windows and RefreshAchieve events are recorded, so a test can tell a paid prize from
// a silent move to the next tournament.
class ModStarTournamentTest : public AdFixture {
protected:
    ModStarTournamentTest() {
        // The rows must be in the database before SetUp boots the client, which reads its tables
        // from there.
        SQLite::Database db((env.scratch / "game.db").string(), SQLite::OPEN_READWRITE);
        std::vector<NicknameData> names;
        // Thirty names are fewer than a rival's possible player ids, which leaves ids beyond the
        // table to test.
        for (int32_t i = 0; i < 30; ++i) names.push_back({i, "Rival" + std::to_string(i)});
        WriteTable(db, names);
        WriteTable(db, std::vector<TournamentPlayerData>{{0, 30, 60}, {1, 60, 70}, {2, 95, 95}});
        // A row holds an id, the first and last rank it covers, then item and amount in pairs.
        // Rank 7 falls in 4 to 10 and so gets two items, 300 of 1001 and 2 of 3002.
        WriteTable(db, std::vector<TournamentRewardData>{{1, 1, 1, {1001, 1500}},
                                                         {2, 2, 2, {1001, 1000}},
                                                         {3, 3, 3, {1001, 800}},
                                                         {4, 4, 10, {1001, 300, 3002, 2}},
                                                         {5, 11, 50, {1001, 50}}});
        std::vector<DailyActivationData> act;
        for (int32_t i = 0; i < 144; ++i) act.push_back({i, 0.5f});
        WriteTable(db, act);
        // One skin of each kind in the catalogue, copied from a prop's row.
        for (auto [id, type] : {std::pair{6002, 6000}, {7002, 7000}, {8002, 8000}}) {
            // Copying a whole row keeps the columns that are not named here valid. The temporary
            // table is dropped each round so that the next round can create it again.
            db.exec("CREATE TEMP TABLE t AS SELECT * FROM ItemData WHERE Id = 3001");
            db.exec("UPDATE t SET Id = " + std::to_string(id) + ", ItemType = " + std::to_string(type) +
                    ", MaxAmount = 1, InitAmount = 0");
            db.exec("INSERT INTO ItemData SELECT * FROM t");
            db.exec("DROP TABLE t");
        }
    }
    void SetUp() override {
        // Zone and clock are set before Boot because the tournament's start is worked out from
        // both.
        DeviceClock::SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(0));
        env.now = kWednesday + 10 * kOneHour;
        Links().Tables = tables;
        Boot();
        Links().OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr& msg) {
            windows.emplace_back(id, msg ? msg->ToString() : "");
        };
        env.client->Event->AddEvent(EventEnum::RefreshAchieve,
                                    Listener::Of(this, "achieve", [this](EventEnum, const EventArgs&) { ++achieve; }));
        env.client->Level->UnlockedLevel = 21;
        // The rivals' stars are drawn at random; a fixed seed makes a run repeatable.
        T().Random.seed(7);
        // Sent again after the level is raised to 21, so the module handles NetReached with the
        // tournament unlocked.
        At(kWednesday + 10 * kOneHour);
    }
    // The zone is static and would otherwise carry over into other tests.
    void TearDown() override { DeviceClock::SetTimeZone(nullptr); }
    ModStarTournament& T() { return *env.client->StarTournament; }
    int32_t Held(int32_t item) { return env.client->Bag->GetItem(static_cast<ItemEnum>(item))->Amount(); }
    // The network time is `t` and the clock module says so.
    void At(int64_t t) {
        // Both clocks are moved before the event goes out, since its listeners read the time while
        // handling it.
        env.now = t;
        env.client->System->Timestamp = t;
        env.client->Event->SendEvent(EventEnum::NetReached, {});
    }
    void Load(const std::string& saved) {
        auto doc = JObject::New();
        doc->Set("ModStarTournament", JObject::Parse(saved));
        T().InitInfo(doc, [] {});
    }

    std::vector<std::pair<int32_t, std::string>> windows;
    int achieve = 0;
};

TEST_F(ModStarTournamentTest, TheWeeklyTimetableInLocalTime) {
    // Around Wednesday 4 March these are Tuesday the 3rd, Sunday the 1st and Thursday the 5th.
    const int64_t tue = kWednesday - kOneDay, sun = kWednesday - 3 * kOneDay, thu = kWednesday + kOneDay;
    struct Case {
        int64_t now, start, duration;
        int32_t zone;  // hours east of UTC
    };
    // Tournaments start at 18:00 on Sunday, Tuesday and Thursday and last two, two and three days.
    // Together that is 604800 seconds, a full week, so one ends just as the next begins.
    const Case cases[] = {
        {kWednesday + 10 * kOneHour, tue + 18 * kOneHour, 172800, 0},        // Wednesday 10:00
        {kWednesday + 3 * kOneDay + 9 * kOneHour, thu + 18 * kOneHour, 259200, 0},  // Saturday
        {tue + 18 * kOneHour, sun + 18 * kOneHour, 172800, 0},          // Tuesday 18:00 exactly: still Sunday's
        {tue + 18 * kOneHour + 1, tue + 18 * kOneHour, 172800, 0},
        {sun + 12 * kOneHour, thu - 7 * kOneDay + 18 * kOneHour, 259200, 0},  // Sunday noon: last Thursday's
        {sun + 18 * kOneHour + 60, sun + 18 * kOneHour, 172800, 0},
        {sun + kOneDay + 2 * kOneHour, sun + 18 * kOneHour, 172800, 0},       // Monday
        // Wednesday 10:00 in UTC+7 is 03:00 UTC; the start is Tuesday 18:00 there.
        {kWednesday + 3 * kOneHour, tue + 11 * kOneHour, 172800, 7},
    };
    for (const Case& c : cases) {
        // The timetable is read on the local clock but returned as a UTC stamp, so the zone must
        // be in place before either call: 18:00 in UTC+7 comes back as 11:00 UTC.
        DeviceClock::SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(c.zone * 3600));
        EXPECT_EQ(ModStarTournament::StartTimeAt(c.now), c.start) << c.now;
        EXPECT_EQ(ModStarTournament::GetDuration(c.start), c.duration) << c.now;
    }
    EXPECT_EQ(ModStarTournament::StartTimeAt(0), 0) << "no network time: no tournament";
}

TEST_F(ModStarTournamentTest, StarsCountOnlyWhileATournamentRunsOnline) {
    ASSERT_EQ(T().StartTime, kWednesday - kOneDay + 18 * kOneHour);
    ASSERT_TRUE(T().InTournament());
    Links().WinStar(3);
    EXPECT_EQ(T().MyStar, 3);
    // The first star puts the start of the ranking's calculation 300 seconds back, here from 10:00
    // to 09:55.
    EXPECT_EQ(T().CalcRankingStartTime, kWednesday + 10 * kOneHour - 300);
    EXPECT_TRUE(Links().TournamentHasStars());

    env.client->System->Timestamp = 0;  // offline
    Links().WinStar(2);
    EXPECT_EQ(T().MyStar, 3);
    EXPECT_EQ(T().CountDown(), 0);
    // 20 is still locked and 21 is open. The network time is restored below so that only the level
    // can refuse this win.
    env.client->Level->UnlockedLevel = 20;  // locked
    env.client->System->Timestamp = env.now;
    Links().WinStar(2);
    EXPECT_EQ(T().MyStar, 3);
    // The three stars are still held, but a locked tournament does not report them.
    EXPECT_FALSE(Links().TournamentHasStars());
}

TEST_F(ModStarTournamentTest, TheRankingSimulatesEachMinuteOnceAndPutsThePlayerFirstOnTies) {
    int32_t rank = 0;
    auto list = T().GetRankingList(rank);
    // The list is the player and 49 rivals.
    ASSERT_EQ(list.size(), 50u);
    // No star yet: a whole tournament was simulated at once; every rival has one at least.
    for (const auto& line : list) {
        EXPECT_TRUE(line.IsMe || line.Star >= 1) << line.Star;
    }
    // With 0 stars against at least 1 for each rival, the player can only be last.
    EXPECT_EQ(rank, 50);
    EXPECT_EQ(list.back().Star, 0);
    // A copy, because the calls below change the rivals in place. Comparing by index works because
    // PlayerInfos keeps its order; only the returned list is sorted.
    const auto before = T().PlayerInfos;
    T().GetRankingList(rank);  // the same minute
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(T().PlayerInfos[i].Star, before[i].Star);

    // Equal stars: the player above every rival with that count.
    T().MyStar = T().PlayerInfos[0].Star;
    list = T().GetRankingList(rank);
    const auto first = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.Star == T().MyStar; });
    EXPECT_TRUE(first->IsMe);
    EXPECT_EQ(first->Rank, rank);

    // An hour later the rivals only gain.
    At(env.now + kOneHour);
    T().GetRankingList(rank);
    // Not strictly greater: a rival may win nothing in that hour.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_GE(T().PlayerInfos[i].Star, before[i].Star);
}

TEST_F(ModStarTournamentTest, PrizeByRankOncePerTournament) {
    // The top prizes are the catalogue's skins; an owned one falls to the table.
    ASSERT_EQ(T().TopRewards, (std::vector<int32_t>{7002, 1, 6002, 1, 8002, 1}));
    EXPECT_EQ(T().GetRewardData(2)[0].Amount(), 1);
    env.client->Bag->AddItem(static_cast<ItemEnum>(6002), 1, "test");
    const auto two = T().GetRewardData(2);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(two[0].GetItemEnum()), 1001);
    EXPECT_EQ(two[0].Amount(), 1000);
    EXPECT_EQ(T().GetRewardData(7).size(), 2u);
    EXPECT_TRUE(T().GetRewardData(51).empty());

    // Far ahead: rank 1 takes the ball theme, once.
    Links().WinStar(3);
    T().MyStar = 100000;
    // Kept in a local because paying the prize moves StartTime on.
    const int64_t end = T().StartTime + T().Duration;
    At(end - 1);
    EXPECT_FALSE(T().HasReward());
    EXPECT_FALSE(T().GetReward());
    At(end + 60);
    ASSERT_TRUE(T().HasReward());
    const int32_t coins = Held(1001);
    EXPECT_TRUE(T().GetReward());
    EXPECT_EQ(Held(7002), 1);
    // The skin replaces the table's 1500 coins for rank 1 and is not added to them.
    EXPECT_EQ(Held(1001), coins);
    EXPECT_EQ(T().TopTimes, 1);
    EXPECT_EQ(achieve, 1);
    EXPECT_EQ(T().MyStar, 0);
    EXPECT_EQ(T().StartTime, end) << "the tournament running now";
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].first, 1015);
    // The follow-up window is only named in the award's message; a single window has been opened
    // so far.
    EXPECT_NE(windows[0].second.find("\"ThenWindow\":1019"), std::string::npos) << windows[0].second;
    EXPECT_FALSE(T().GetReward());

    // The clock set back into the paid tournament: its stars and prize are gone for good.
    At(end - kOneHour);
    EXPECT_EQ(T().StartTime, end - ModStarTournament::TwoDays) << "back to the old start";
    // Cleared so that a wrongly counted win would show as 3.
    T().MyStar = 0;
    Links().WinStar(3);
    EXPECT_EQ(T().MyStar, 0);
    T().MyStar = 5;  // however they got there
    // Stars alone do not bring a second prize: the record of the payment outlives the clock
    // change, and the refusal is logged.
    At(end + 60);
    EXPECT_FALSE(T().GetReward());
    EXPECT_EQ(Held(7002), 1);
    EXPECT_TRUE(env.logs.Has("was already paid"));
    EXPECT_EQ(T().TopTimes, 1);
}

TEST_F(ModStarTournamentTest, AnEndedTournamentWithoutStarsMovesOnWithoutAPrize) {
    const int64_t end = T().StartTime + T().Duration;
    const int32_t coins = Held(1001);
    // Three hours past the end the next tournament is already running, and its start equals the
    // old end.
    At(end + 3 * kOneHour);
    EXPECT_EQ(T().StartTime, end);
    EXPECT_TRUE(T().InTournament());
    EXPECT_FALSE(T().GetReward());
    EXPECT_EQ(Held(1001), coins);
    EXPECT_TRUE(windows.empty());
}

TEST_F(ModStarTournamentTest, TheSavedObjectWritesOnlyWhatIsSetAndSurvivesDamage) {
    T().ResetInfo();
    // Set by hand so that the saved text is known in full. DoubleStarLevel is written even at 0,
    // while other fields at their defaults are left out.
    T().TopRewards = {7002, 1, 6002, 1, 8002, 1};
    EXPECT_EQ(T().ToJson()->ToString(), R"({"TopRewards":[7002,1,6002,1,8002,1],"DoubleStarLevel":0})");

    // A rival is saved as profile id, player id and stars. Profile 99 is not among the three in
    // the table and is replaced, -4 stars become 0, and the entry "x" is dropped, so three of four
    // remain. A TopRewards list of two numbers is too short and is rebuilt to six.
    Load(R"({"MyStar": 4, "StartTime": 1772301600, "RankingInfo": [[2, 5, 9], [99, 7, 3], [1, 2000000, -4], "x"],
             "TopRewards": [1, 2], "HasChangeNickname": "yes"})");
    EXPECT_EQ(T().MyStar, 4);
    EXPECT_FALSE(T().HasChangeNickname);
    EXPECT_TRUE(T().MyNickname.starts_with("Player_"));
    ASSERT_EQ(T().PlayerInfos.size(), 3u);
    EXPECT_EQ(T().PlayerInfos[0].Data->Id, 2);
    EXPECT_TRUE(T().PlayerInfos[1].Data.has_value()) << "an unknown profile is replaced";
    EXPECT_EQ(T().PlayerInfos[2].Star, 0);
    // The name comes from the table when it has the player id, here 5; an id it lacks is shown as
    // "Player_" and the number.
    EXPECT_EQ(T().NameOf(T().PlayerInfos[0]), "Rival5");
    EXPECT_EQ(T().NameOf(T().PlayerInfos[2]), "Player_2000000");
    EXPECT_EQ(T().TopRewards.size(), 6u);
    EXPECT_TRUE(env.logs.Has("saved rivals name no profile"));
    StarTournamentRankingInfo generated;
    generated.PlayerId = 1000000;
    EXPECT_EQ(T().NameOf(generated), "Player_1000000");
    generated.PlayerId = 500;  // beyond the table
    EXPECT_EQ(T().NameOf(generated), "Player_500");

    // Saving, loading and saving again must give the same text, so a repaired object needs no
    // further repair.
    const std::string saved = T().ToJson()->ToString();
    Load(saved);
    EXPECT_EQ(T().ToJson()->ToString(), saved);
}

TEST_F(ModStarTournamentTest, NicknamesKeepToTheirRules) {
    struct Case {
        std::string typed;
        const char* kept;  // nullptr: refused
    };
    // Sixteen characters are kept and seventeen refused. Characters are counted, not bytes: the
    // Thai name has 7 of them in 21 bytes and passes.
    const Case cases[] = {
        {"  Maya  ", "Maya"},
        {"星星 Star", "星星 Star"},
        {"ดาวน้อย", "ดาวน้อย"},
        {"سماء", "سماء"},
        {"abcdefghijklmnop", "abcdefghijklmnop"},
        {"abcdefghijklmnopq", nullptr},
        {std::string(10000, 'a'), nullptr},
        {"   ", nullptr},
        {"a\x01\x02", nullptr},
        {"Tab\tName", nullptr},
        {"\xE2\x80\x8Fname", nullptr},  // right-to-left mark
        {"abc\xE2\x80\xAE" "cba", nullptr},  // right-to-left override
        {"Star\xF0\x9F\x8C\x9F", nullptr},  // emoji
        {"\xE2\x9D\xA4", nullptr},          // heart
        {"bad\xC3", nullptr},               // broken UTF-8
    };
    for (const Case& c : cases) {
        std::string why;
        const bool ok = T().ChangeNickname(c.typed, &why);
        // The typed text is cut to 40 bytes to keep a failure message for the 10000-letter name
        // readable.
        EXPECT_EQ(ok, c.kept != nullptr) << c.typed.substr(0, 40);
        if (ok) {
            EXPECT_EQ(T().MyNickname, c.kept);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    // Set by the accepted names and not cleared by the refusals that came after them.
    EXPECT_TRUE(T().HasChangeNickname);
    // Only the front is trimmed, including the wide ideographic space; the trailing space stays.
    // ChangeNickname trims both ends, as "  Maya  " shows.
    EXPECT_EQ(NicknameCheck::TrimLeading("  \xE3\x80\x80x "), "x ");
}

}  // namespace
}  // namespace Tovalen::Testing
