/*
 * Checks when local notifications fall due and which SDK calls a booted client makes as the app
 * goes to the background and returns. The due-time checks call a static function on hand-built
 * times. The lifecycle check queues pause and resume events, runs a frame so that they are
 * handled, and compares the recorded calls. Both rest on a fixed clock and zone, so the expected
 * times are plain sums from local midnight.
 */
#include <gtest/gtest.h>

#include "Client/Modules/Notification/ModNotification.h"
#include "../Vask/VaskTestSupport.h"
#include "Tovalen/Plugin/Util/Utility.h"

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Util::DateTime;
using Tovalen::Plugin::Util::DeviceClock;
using Tovalen::Plugin::Util::FixedTimeZone;
using Tovalen::Testing::ClientOverSdk;

namespace {

// 2023-11-14 22:13:20 UTC; the zone is UTC+8, so locally 06:13:20 on the 15th.
constexpr int64_t kNow = 1'700'000'000;
constexpr int64_t kZone = 8 * 3600;

class ModNotificationTest : public ::testing::Test {
protected:
    ModNotificationTest() : env(kNow) {
        // The zone is static state shared by the whole process, so the fixture sets it before a
        // test works out a due time.
        DeviceClock::SetTimeZone(std::make_shared<FixedTimeZone>(static_cast<int32_t>(kZone)));
    }
    ModNotification& Notes() { return *env.client->Notification; }
    // Empties the record as it hands it over, so the next check sees just what happened since.
    std::vector<std::string> Calls() {
        auto out = env.sdk->calls;
        env.sdk->calls.clear();
        return out;
    }
    ClientOverSdk env;
};

}  // namespace

TEST_F(ModNotificationTest, DueTimes) {
    const int64_t localMidnight = 1'699'977'600;  // 2023-11-15 00:00 local = 16:00 UTC on the 14th
    ASSERT_EQ((localMidnight + kZone) % 86400, 0);
    struct Case {
        const char* what;
        NotificationTime time;
        int64_t dueSeconds;
    };
    NotificationTime at;
    at.Time = *DateTime::Make(2024, 1, 2, 3, 4, 5);
    at.AddSecond = 99;  // a given time wins
    NotificationTime later;
    later.AddSecond = 90;
    NotificationTime evening;
    evening.Hour = 20;
    NotificationTime early;  // 05:30 has passed today: still today
    early.Hour = 5;
    early.Minute = 30;
    early.Second = 15;
    const std::vector<Case> cases = {
        {"time", at, Tovalen::Plugin::Util::Utility::Stamp_TimeToStamp(*at.Time)},
        {"add", later, kNow + 90},
        {"hour only", evening, localMidnight + 20 * 3600},
        {"passed", early, localMidnight + 5 * 3600 + 30 * 60 + 15},
        {"nothing set", NotificationTime{}, localMidnight + 6 * 3600},
    };
    // Each case is copied because DueMillis writes into the time it is given, which the const list
    // would not allow.
    for (Case c : cases) EXPECT_EQ(ModNotification::DueMillis(c.time), c.dueSeconds * 1000) << c.what;
    // The given time is read as local: 1,704,164,645 is 03:04:05 in UTC, and the zone's 28,800 s
    // come off.
    EXPECT_EQ(ModNotification::DueMillis(at), (1'704'164'645 - kZone) * 1000);

    NotificationTime unset;
    ModNotification::DueMillis(unset);
    EXPECT_EQ(unset.Hour, 6) << "the current hour is kept";
    EXPECT_EQ(unset.Minute, -1);
}

TEST_F(ModNotificationTest, StartCleansBackgroundSchedulesTheDailyListForegroundCleans) {
    ASSERT_TRUE(env.Boot());
    EXPECT_TRUE(env.sdk->Called("cleanNotification()"));
    Calls();

    env.platform.PushKind(Tovalen::Engine::PlatformEventKind::Pause);
    env.app->Frame();
    env.platform.PushKind(Tovalen::Engine::PlatformEventKind::Resume);
    env.app->Frame();
    auto calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("localNotification", 0) == 0; }), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cleanNotification()"), 1);

    auto daily = std::make_shared<NotificationInfo>();
    daily->Title = "Tubes";
    daily->Message = "Come back";
    daily->Time.Hour = 20;
    Notes().AddRepeat(daily);
    Notes().AddRepeat(daily);
    // Repeats are told apart by object, not by content: three calls with two distinct objects
    // leave two entries, hence the count of 2 below.
    Notes().AddRepeat(std::make_shared<NotificationInfo>(*daily));  // equal, yet another object
    NotificationInfo once{"Now", "Hi", {}};
    once.Time.AddSecond = 60;
    Notes().Send(once);
    env.platform.PushKind(Tovalen::Engine::PlatformEventKind::Pause);
    env.app->Frame();
    const std::string due = std::to_string((1'699'977'600 + 20 * 3600) * int64_t{1000});
    calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "localNotification(Tubes,Come back," + due + ",true)"), 2);
    // Send reaches the SDK at once, before the pause schedules the daily entries, so its call
    // comes first.
    EXPECT_EQ(calls.front(), "localNotification(Now,Hi," + std::to_string((kNow + 60) * 1000) + ",false)");
}
