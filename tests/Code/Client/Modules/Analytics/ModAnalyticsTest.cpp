/*
 * Checks the analytics module by running a client over a scripted SDK and reading back the
 * reportEvent calls it records. The recorded list is shared by everything that runs in a test, so
 * a test boots, empties the list, acts, and then compares only what was added. Device time is a
 * plain variable that starts at kInstall, which lets the login tests play whole days by moving it
 * forward. Saved history is fed in by replacing the archive's text and reloading the client.
 */
#include <gtest/gtest.h>

#include "Client/Modules/Analytics/ModAnalytics.h"
#include "../Vask/VaskTestSupport.h"

using namespace Tovalen::GameClient;
using Tovalen::Testing::ClientOverSdk;

namespace {

constexpr int64_t kDay = 86400;
// 1'700'000'000 % 86400 is 80000, so that day begins at 1'699'920'000 and kInstall is
// 1'699'956'000. Whole days added to it land at 10:00 again.
constexpr int64_t kInstall = 1'700'000'000 - 1'700'000'000 % kDay + 10 * 3600;  // a day's 10:00 UTC

class ModAnalyticsTest : public ::testing::Test {
protected:
    ModAnalyticsTest() : env(kInstall) {}
    ModAnalytics& Analytics() { return *env.client->Analytics; }
    // The reportEvent calls since the last look.
    std::vector<std::string> Reports() {
        // A call recorded as reportEvent(Game_Open,{}) loses its 12-character head and the closing
        // bracket, which leaves Game_Open,{}. The clear drops calls of other kinds too.
        std::vector<std::string> out;
        for (const auto& c : env.sdk->calls) {
            if (c.rfind("reportEvent(", 0) == 0) out.push_back(c.substr(12, c.size() - 13));
        }
        env.sdk->calls.clear();
        return out;
    }
    ClientOverSdk env;
};

}  // namespace

TEST_F(ModAnalyticsTest, ParamBuildsFlatObjectsAndRefusesOddLists) {
    struct Case {
        LogParams pairs;
        const char* json;
        bool error;
    };
    // An odd list gives the empty object, not the pairs that were complete, and logs an error. A
    // number in key position becomes text, so 7 is written as "7".
    const std::vector<Case> cases = {
        {{}, "{}", false},
        {{"u_level", 5, "start_type", "New"}, R"({"u_level":5,"start_type":"New"})", false},
        {{"if_pay", true, "duration", int64_t{12}, "pay_amount", 1.99}, R"({"if_pay":true,"duration":12,"pay_amount":1.99})", false},
        {{7, "x"}, R"({"7":"x"})", false},
        {{"u_level", 5, "start_type"}, "{}", true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so an error logged by one case cannot satisfy the check of the
        // next.
        Tovalen::Testing::LogCapture logs;
        EXPECT_EQ(LogEvent::Param(c.pairs)->ToString(), c.json);
        EXPECT_EQ(logs.Has("参数必须成对！"), c.error) << c.json;
    }
}

TEST_F(ModAnalyticsTest, ReportSendsTheEventThroughTheSdkEvenWithABadList) {
    ASSERT_TRUE(env.Boot());
    // Discards the start-up reports, which would otherwise stand in front of the four expected
    // ones.
    Reports();
    LogEvent::Level_Start.Report({"u_level", 3, "start_type", "Restart"});
    LogEvent::Game_Open.Report();
    LogEvent::Level_Success.Report({"u_level", 3, "oops"});
    Analytics().ReportEvent("Custom", nullptr);
    EXPECT_EQ(Reports(), (std::vector<std::string>{R"(Level_Start,{"u_level":3,"start_type":"Restart"})",
                                                   "Game_Open,{}", "Level_Success,{}", "Custom,{}"}));
}

TEST_F(ModAnalyticsTest, FirstStartAndALaterStartReportTheLoginHistory) {
    ASSERT_TRUE(env.Boot());
    EXPECT_EQ(Analytics().RegisterTime, kInstall);
    EXPECT_EQ(Analytics().LoginCount, 1);
    const std::string t = std::to_string(kInstall);
    // The clock module's first daily refresh may follow at start-up.
    auto reports = Reports();
    // The advertising module loads earlier and reports its own property.
    std::erase_if(reports, [](const std::string& r) { return r.find("if_no_ads") != std::string::npos; });
    // Only the first five are compared. The min matters when fewer arrive: a plain resize to 5
    // would pad the list with empty strings.
    reports.resize(std::min<std::size_t>(reports.size(), 5));
    EXPECT_EQ(reports, (std::vector<std::string>{
                             "UserProperty,{\"register_time\":" + t + "}", "UserProperty,{\"first_login_time\":" + t + "}",
                             "UserProperty,{\"last_login_time\":" + t + "}", "UserProperty,{\"login_count\":1}",
                             "UserProperty,{\"login_days\":0}"}));

    // A later start reads the saved history back.
    env.archive->primary = R"({"ModAnalytics":{"RegisterTime":100,"FirstLoginTime":101,)"
                           R"("LastLoginTime":102,"LoginDays":3,"LoginCount":4}})";
    // The reload happens 50 seconds later, so LastLoginTime must move to the new time while the
    // register and first login times stay as saved. LoginCount goes from 4 to 5.
    env.now += 50;
    env.ready = false;
    env.client->ReloadInfo([&] { env.ready = true; });
    for (int i = 0; i < 30 && !env.ready; ++i) env.app->Frame();
    ASSERT_TRUE(env.ready);
    EXPECT_EQ(Analytics().RegisterTime, 100);
    EXPECT_EQ(Analytics().FirstLoginTime, 101);
    EXPECT_EQ(Analytics().LastLoginTime, env.now);
    EXPECT_EQ(Analytics().LoginCount, 5);
    EXPECT_GE(Analytics().LoginDays, 3);  // a refresh at start may add one
    EXPECT_LE(Analytics().LoginDays, 4);
}

TEST(ModAnalyticsDays, LoginDayEventsFollowTheCalendarDaysPlayed) {
    struct Case {
        std::vector<int64_t> days;  // days since installing on which a refresh runs
        std::vector<std::string> events;
    };
    // The dayN events follow the calendar and the Ndays events need every day up to then played.
    // With {0, 2} the second refresh falls on the third day, so login_day3 is sent, but only two
    // days were played and no Ndays event follows. Day one sends nothing, and the eighth and ninth
    // days send nothing either.
    const std::vector<Case> cases = {
        {{0}, {}},
        {{0, 1, 2}, {"login_day2", "login_2days", "login_day3", "login_3days"}},
        {{0, 2}, {"login_day3"}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8},
         {"login_day2", "login_2days", "login_day3", "login_3days", "login_day4", "login_4days", "login_day5",
          "login_5days", "login_day6", "login_6days", "login_day7", "login_7days"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own client, so days counted in one case do not carry over into the
        // next.
        ClientOverSdk local(kInstall);
        ASSERT_TRUE(local.Boot());
        // Before the installation day's first refresh, whoever sends it.
        local.client->Analytics->LoginDays = 0;
        local.sdk->calls.clear();
        for (int64_t day : c.days) {
            // An hour after the install time of day, 11:00 UTC, so each refresh is clearly inside
            // its day.
            local.now = kInstall + day * kDay + 3600;
            local.client->Event->SendEvent(EventEnum::DailyRefresh);
        }
        std::vector<std::string> events;
        for (const auto& call : local.sdk->calls) {
            if (call.rfind("reportEvent(login_", 0) == 0) {
                events.push_back(call.substr(12, call.find(',') - 12));
            }
        }
        EXPECT_EQ(events, c.events) << c.days.size();
        EXPECT_EQ(local.client->Analytics->LoginDays, static_cast<int32_t>(c.days.size()));
        EXPECT_TRUE(local.sdk->Called("reportEvent(UserProperty,{\"login_days\":" + std::to_string(c.days.size()) + "})"));
    }
}

TEST_F(ModAnalyticsTest, ImpressionMilestonesAndTheFrameRateOnPause) {
    ASSERT_TRUE(env.Boot());
    Reports();
    // Counts 0 to 21 pass each milestone and one beyond the last, so a milestone sent twice or at
    // a neighbouring count would show. At 5 both kinds report, the video type first because it is
    // called first.
    for (int n = 0; n <= 21; ++n) {
        Analytics().ReportAdImpression(ModAnalytics::AdTypeVideo, n);
        Analytics().ReportAdImpression(ModAnalytics::AdTypeNative, n);
        Analytics().ReportAdImpression(2000, n);  // interstitials have none
    }
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ad_native_impression_1,{}", "ad_reward_impression_5,{}",
                                                   "ad_native_impression_5,{}", "ad_reward_impression_6,{}",
                                                   "ad_native_impression_10,{}", "ad_native_impression_20,{}"}));

    env.app->RunFrames(60);  // one virtual second at 60 frames per second
    EXPECT_NEAR(Analytics().AverageFrameRate(), 60.0f, 1.0f);
    env.platform.PushKind(Tovalen::Engine::PlatformEventKind::Pause);
    env.app->Frame();
    const auto reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().rfind("UserProperty,{\"FPS\":", 0), 0u) << reports.front();
}
