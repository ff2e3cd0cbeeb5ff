#include "Client/Modules/System/ModSystem.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../ModuleTestSupport.h"
#include "Client/Modules/System/FpsDisplay.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Util/Utility.h"

using namespace Tovalen::GameClient;
using Tovalen::Engine::Reachability;
using Tovalen::Plugin::Json::JObject;
using Tovalen::Plugin::Util::DeviceClock;
using Tovalen::Plugin::Util::Utility;

namespace {

constexpr char kKey[] = "Q7secretKey42ab";  // the shape of a real key: 15 letters and digits

// The time service on 127.0.0.1, in its own thread. `mode` picks the answer.
class FakeTimeService {
public:
    enum class Mode { Time, Garbage, ServerError, NoTime, Silent };

    FakeTimeService() {
        server_.set_tcp_nodelay(true);
        server_.Get("/json/", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                ++requests_;
                lastFields_ = req.get_param_value("fields");
                lastKey_ = req.get_param_value("key");
            }
            switch (mode.load()) {
                case Mode::Time:
                    res.set_content(R"({"status":"success","countryCode":"DE","currentTime":"2024-05-01T12:34:56.789+02:00"})",
                                    "application/json");
                    break;
                case Mode::Garbage:
                    res.set_content("<html>nope", "text/html");
                    break;
                case Mode::ServerError:
                    res.status = 503;
                    res.set_content(R"({"currentTime":"2024-05-01T12:34:56+02:00"})", "application/json");
                    break;
                case Mode::NoTime:
                    res.set_content(R"({"countryCode":"FR","currentTime":"yesterday"})", "application/json");
                    break;
                case Mode::Silent:
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                    res.set_content("{}", "application/json");
                    break;
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeTimeService() {
        server_.stop();
        thread_.join();
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string LastKey() {
        std::lock_guard lock(mutex_);
        return lastKey_;
    }
    std::string LastFields() {
        std::lock_guard lock(mutex_);
        return lastFields_;
    }

    std::atomic<Mode> mode{Mode::Time};

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int requests_ = 0;
    std::string lastKey_;
    std::string lastFields_;
};

class ModSystemTest : public ::testing::Test {
protected:
    ModSystemTest() : h({"Client/Config.json"}) {
        h.WriteAsset("Settings/TimeService.json",
                     R"({"Address": ")" + service.Address() + R"(", "Key": ")" + kKey + R"(", "TimeoutSeconds": 0.3})");
    }

    void Boot() {
        ASSERT_TRUE(h.Boot());
        h.client->Event->AddEvent(EventEnum::NetReached, Listener::Of(this, "net", [this](EventEnum, const EventArgs&) {
                                      ++netReached;
                                  }));
        h.client->Event->AddEvent(EventEnum::DailyRefresh,
                                  Listener::Of(this, "day", [this](EventEnum, const EventArgs&) {
                                      refreshedAt.push_back(DeviceClock::NowUnixSeconds());
                                  }));
    }
    ModSystem& System() { return *h.client->System; }

    // Frames until the running time request has finished (bounded).
    void AwaitTime() {
        for (int i = 0; i < 400 && System()._inGetTime; ++i) {
            h.app->Http().Wait(5);
            h.app->Frame();
        }
        ASSERT_FALSE(System()._inGetTime);
    }

    // The device clock runs with the app's virtual time from `start` on.
    void ClockFrom(int64_t start) {
        const double base = h.app->GetTime().UnscaledTime();
        DeviceClock::SetSource([this, start, base] {
            return start + static_cast<int64_t>(h.app->GetTime().UnscaledTime() - base);
        });
    }

    FakeTimeService service;
    Tovalen::Testing::ClientHarness h;
    int netReached = 0;
    std::vector<int64_t> refreshedAt;
};

}  // namespace

TEST(ModSystemParse, NetTimeTexts) {
    struct Case {
        const char* text;
        std::optional<int64_t> unix;
    };
    const Case cases[] = {
        {"2024-05-01T12:34:56+02:00", 1714559696},
        {"2024-05-01T12:34:56.789+02:00", 1714559696},  // fraction dropped
        {"2024-05-01T10:34:56Z", 1714559696},
        {"2024-05-01 10:34:56z", 1714559696},
        {"2024-05-01T06:04:56-0430", 1714559696},
        {"  2024-05-01T10:34+00:00 ", 1714559640},  // no seconds
        {"1970-01-01T00:00:00Z", 0},
        {"2024-05-01T12:34:56", std::nullopt},  // no offset: no instant
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01T12:34:56+15:00", std::nullopt},
        {"2024-05-01T12:34:56+02:00 trailing", std::nullopt},
        {"2024-5-1T12:34:56Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ModSystem::ParseNetTime(c.text), c.unix) << c.text;
}

TEST(ModSystemParse, ServiceAddresses) {
    struct Case {
        const char* address;
        const char* key;
        const char* url;  // "" when refused
    };
    const Case cases[] = {
        {"time.example.com", "abc", "https://time.example.com/json/?fields=268493087&key=abc"},
        {" https://time.example.com/ ", "", "https://time.example.com/json/?fields=268493087"},
        {"HTTPS://Time.Example.com:8443", "a b&c", "HTTPS://Time.Example.com:8443/json/?fields=268493087&key=a%20b%26c"},
        {"http://127.0.0.1:8080", "k", "http://127.0.0.1:8080/json/?fields=268493087&key=k"},
        {"http://localhost", "", "http://localhost/json/?fields=268493087"},
        {"http://time.example.com", "k", ""},  // the key would travel in clear
        {"http://127.0.0.1.evil.example", "k", ""},  // not this machine
        {"http://127.1", "k", ""},
        {"http://user@time.example.com", "k", ""},
        {"ftp://time.example.com", "k", ""},
        {"", "k", ""},
        {"https://", "k", ""},
    };
    for (const Case& c : cases) {
        TimeServiceSettings s;
        s.address = c.address;
        s.key = c.key;
        const TimeServiceSettings::Url url = s.BuildUrl();
        EXPECT_EQ(url.url, c.url) << c.address;
        EXPECT_EQ(url.error.empty(), std::string(c.url).size() > 0) << c.address;
        // Only no address at all is the device clock by design; a refused one is a fault.
        EXPECT_EQ(url.unset, std::string(c.address).empty()) << c.address;
    }
}

TEST_F(ModSystemTest, TimeServiceAnswersAndFallbacks) {
    Boot();
    AwaitTime();  // the refresh that InitInfo started
    // The 1-second tick may have added a second in the frame the answer came.
    EXPECT_NEAR(System().Timestamp, 1714559696, 1);
    EXPECT_EQ(System().CountryCode, "DE");
    EXPECT_EQ(service.LastKey(), kKey);
    EXPECT_EQ(service.LastFields(), "268493087");
    EXPECT_TRUE(System().IsNetReached());

    struct Case {
        FakeTimeService::Mode mode;
        const char* country;  // CountryCode afterwards
        const char* why;      // in the warning line
    };
    const Case cases[] = {
        {FakeTimeService::Mode::Garbage, "DE", "not a JSON object"},
        {FakeTimeService::Mode::ServerError, "DE", "status 503"},
        {FakeTimeService::Mode::NoTime, "FR", "no usable currentTime"},
        {FakeTimeService::Mode::Silent, "FR", "no answer"},
    };
    const std::size_t errorsBefore = h.logs.errors.size();
    for (const Case& c : cases) {
        service.mode = c.mode;
        h.now += 1000;
        System().Timestamp = 0;
        const int before = netReached;
        System().RefreshTimestamp();
        AwaitTime();
        EXPECT_NEAR(System().Timestamp, h.now, 1) << c.why;  // the device clock
        EXPECT_EQ(System().CountryCode, c.country) << c.why;
        EXPECT_EQ(netReached, before + 1) << c.why;
        EXPECT_TRUE(h.logs.Has("[ModSystem] time service: ", c.why)) << c.why;
    }
    // A service that fails is worked around: warnings, not errors.
    EXPECT_EQ(h.logs.errors.size(), errorsBefore);
    EXPECT_EQ(std::count_if(h.logs.warnings.begin(), h.logs.warnings.end(),
                            [](const std::string& l) { return l.starts_with("[ModSystem] time service: "); }),
              4);
    for (const std::string& line : h.logs.lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_TRUE(h.logs.Has("key=<hidden>"));
}

TEST_F(ModSystemTest, RefreshRulesAndTheNetworkCheck) {
    h.app->GetDevice().SetReachability(Reachability::NotReachable);
    Boot();
    EXPECT_EQ(System().Timestamp, 0);
    EXPECT_EQ(service.Requests(), 0);
    EXPECT_FALSE(System().CheckNetwork());
    EXPECT_TRUE(h.logs.Has("[ModSystem] no network time yet"));
    int tips = 0;
    System().ShowNetTip = [&] { ++tips; };
    EXPECT_FALSE(System().CheckNetwork());
    EXPECT_EQ(tips, 1);

    // The 1-second tick retries once the network is back.
    h.app->GetDevice().SetReachability(Reachability::ViaLocalNetwork);
    h.app->RunSeconds(1.2);
    AwaitTime();
    EXPECT_EQ(service.Requests(), 1);
    EXPECT_EQ(netReached, 1);
    EXPECT_TRUE(System().CheckNetwork());

    // One request at a time.
    System().RefreshTimestamp();
    System().RefreshTimestamp();
    AwaitTime();
    EXPECT_EQ(service.Requests(), 2);

    // Coming back from the background asks again; going there does not.
    h.platform.PushKind(Tovalen::Engine::PlatformEventKind::Pause);
    h.app->Frame();
    EXPECT_FALSE(System()._inGetTime);
    h.platform.PushKind(Tovalen::Engine::PlatformEventKind::Resume);
    h.app->Frame();
    AwaitTime();
    EXPECT_EQ(service.Requests(), 3);

    // Known network time moves one second per tick.
    const int64_t t = System().Timestamp;
    h.app->RunSeconds(3.1);  // three or four checks, by where the last one was
    EXPECT_GE(System().Timestamp, t + 3);
    EXPECT_LE(System().Timestamp, t + 4);
}

TEST_F(ModSystemTest, FirstStartAndMidnightRefreshOnce) {
    // 2023-11-14 23:59:50 UTC: the first start refreshes during start-up.
    const int64_t midnight = 1'700'006'400;
    h.now = midnight - 10;
    ClockFrom(midnight - 10);
    ASSERT_TRUE(h.Boot());
    EXPECT_EQ(System().DailyGapTime, midnight - 1);
    EXPECT_TRUE(h.logs.Has("[ModSystem] DailyRefresh"));

    h.client->Event->AddEvent(EventEnum::DailyRefresh, Listener::Of(this, "day", [this](EventEnum, const EventArgs&) {
                                  refreshedAt.push_back(DeviceClock::NowUnixSeconds());
                              }));
    h.app->RunSeconds(30);
    ASSERT_EQ(refreshedAt.size(), 1u);
    EXPECT_GE(refreshedAt[0], midnight);
    EXPECT_LE(refreshedAt[0], midnight + 2);
    EXPECT_EQ(System().DailyGapTime, midnight + 86'400 - 1);

    h.client->SaveAllInfo();
    EXPECT_EQ(h.LastWritten("ModSystem"), R"({"DailyGapTime":1700092799})");
}

TEST_F(ModSystemTest, ClockSetBackADaySendsNothingUntilTheRecordedDayPassed) {
    const int64_t dayStart = 1'699'920'000;  // 2023-11-14 00:00 UTC
    h.archive->primary = R"({"ModSystem":{"DailyGapTime":)" + std::to_string(dayStart + 86'399) + "}}";
    ClockFrom(dayStart + 3600);
    Boot();
    EXPECT_EQ(System().DailyGapTime, dayStart + 86'399);  // already refreshed today

    ClockFrom(dayStart - 86'400 + 3600);  // a day back
    h.app->RunSeconds(5);
    ClockFrom(dayStart + 86'399 - 3);  // the recorded day's last seconds
    h.app->RunSeconds(2);
    EXPECT_TRUE(refreshedAt.empty());
    h.app->RunSeconds(4);  // past midnight
    ASSERT_EQ(refreshedAt.size(), 1u);
    EXPECT_EQ(System().DailyGapTime, dayStart + 2 * 86'400 - 1);
}

TEST_F(ModSystemTest, DateTimers) {
    Boot();
    ClockFrom(h.now);
    std::string fired;
    ModSystem& s = System();
    const int64_t due = Utility::Stamp_NowDateTime() + 3;
    s.AddTimer(due, TimerAction::Of(this, "a", [&] { fired += "a"; }));
    s.AddTimer(due, TimerAction::Of(this, "b", [&] { fired += "b"; }));
    s.AddTimer(due, TimerAction::Of(this, "c", [&] { fired += "c"; }));
    s.RemoveTimer(due, TimerAction::Of(this, "c", {}));
    s.AddTimer(due + 1, TimerAction::Of(this, "later", [&] { fired += "L"; }));
    s.RemoveTimer(due + 1, TimerAction::Of(this, "later", {}));
    EXPECT_EQ(s.listTimer.count(due + 1), 0u);  // the last one gone: the entry too

    h.app->RunSeconds(2.5);
    EXPECT_EQ(fired, "");
    h.app->RunSeconds(2);
    EXPECT_EQ(fired, "ab");  // the same second: together, in order
    EXPECT_EQ(s.listTimer.count(due), 0u);

    // A date in the past fires at the next check, once; one added by a
    // callback for a past date fires at the check after.
    s.AddTimer(due - 100, TimerAction::Of(this, "past", [&] {
                   fired += "p";
                   s.AddTimer(due - 50, TimerAction::Of(this, "chained", [&] { fired += "q"; }));
               }));
    for (int i = 0; i < 120 && fired.size() < 3; ++i) h.app->Frame();
    EXPECT_EQ(fired, "abp");
    h.app->RunSeconds(1.1);
    EXPECT_EQ(fired, "abpq");
}

TEST_F(ModSystemTest, IntervalTimers) {
    Boot();
    ModSystem& s = System();
    int ones = 0, twos = 0, selfRemoving = 0, sibling = 0;
    const TimerAction self = TimerAction::Of(this, "self", [&] {
        ++selfRemoving;
        s.RemoveUpdateTimer(1, TimerAction::Of(this, "self", {}));
        s.RemoveUpdateTimer(1, TimerAction::Of(this, "sibling", {}));  // later in the same chain
    });
    s.AddUpdateTimer(1, TimerAction::Of(this, "one", [&] { ++ones; }));
    s.AddUpdateTimer(1, self);
    s.AddUpdateTimer(1, TimerAction::Of(this, "sibling", [&] { ++sibling; }));
    s.AddUpdateTimer(2, TimerAction::Of(this, "two", [&] { ++twos; }));
    h.app->RunSeconds(10.5);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(sibling, 0);
    // Checks come a frame after each second, so a 1 s timer fires about
    // once a check and a 2 s one every second check.
    EXPECT_GE(ones, 9);
    EXPECT_LE(ones, 11);
    EXPECT_GE(twos, 4);
    EXPECT_LE(twos, 6);
    s.RemoveUpdateTimer(2, TimerAction::Of(this, "two", {}));
    EXPECT_EQ(s.listUpdateTimer.at(2).func.size(), 1u);  // the daily-refresh tick
    EXPECT_EQ(s.listUpdateTimer.at(1).func.size(), 3u);  // the tick, the tournament's report and "one"

    // A reload drops every timer; the module registers its ticks again.
    s.AddTimer(Utility::Stamp_NowDateTime() + 1000, TimerAction::Of(this, "d", [] {}));
    bool reloaded = false;
    h.client->ReloadInfo([&] { reloaded = true; });
    h.app->RunFrames(10);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(s.listTimer.empty());
    ASSERT_EQ(s.listUpdateTimer.size(), 2u);
    EXPECT_EQ(s.listUpdateTimer.at(1).func.size(), 2u);  // the tick and the tournament's report
    EXPECT_EQ(s.listUpdateTimer.at(2).func.size(), 1u);
}

TEST_F(ModSystemTest, RenderRateControl) {
    Boot();
    ModSystem& s = System();
    Tovalen::Engine::Time& time = h.app->GetTime();
    s.ResetDemandRendering(3, 1);
    EXPECT_EQ(time.RenderFrameInterval(), 3);
    h.app->RunSeconds(0.8);
    EXPECT_EQ(time.RenderFrameInterval(), 3);
    h.app->RunSeconds(0.4);
    EXPECT_EQ(time.RenderFrameInterval(), 1);  // the window ran out
    s.HoldDemandRendering(2);
    h.app->RunSeconds(10);
    EXPECT_EQ(time.RenderFrameInterval(), 2);  // held
    s.ResetDemandRendering(1, ModSystem::defaultFpsTimeInterval);
    EXPECT_EQ(time.RenderFrameInterval(), 1);
    EXPECT_FALSE(s.isHoldingRendering);
}

TEST(ModSystemFps, ShownOnTheClientSceneWhenConfigured) {
    for (bool show : {false, true}) {
        Tovalen::Testing::ClientHarness h({"Client/Config.json"});
        h.WriteAsset("Client/Config.json", show ? R"({"ShowFPS": true})" : "{}");
        Tovalen::Engine::Scene scene;
        h.client->Host.scene = &scene;
        h.app->GetScheduler().AddUpdate([&](const Tovalen::Engine::Time& t) { scene.Update(t.DeltaTime()); });
        ASSERT_TRUE(h.Boot());
        ModSystem& s = *h.client->System;
        ASSERT_NE(s.FPS, nullptr);
        Tovalen::Engine::Node* node = scene.Find("FPS");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->ActiveSelf(), show);
        h.app->RunSeconds(1.1);  // 60 frames a second of virtual time
        EXPECT_EQ(s.FPS->Shown(), show ? "fps 60.00 int 1" : "fps --");  // a hidden label is not updated
        EXPECT_EQ(s.FPS->IsShow(), show);
        h.client.reset();  // the client leaves the scene as it found it
        scene.FlushDestroyed();
        EXPECT_EQ(scene.Find("FPS"), nullptr);
    }
}

TEST(ModSystemFps, MeterMeasuresEveryTenthOfASecondAndAveragesTheLastTen) {
    FrameRateMeter meter;
    EXPECT_EQ(meter.AvgValue(), 0);  // nothing measured yet: the value
    EXPECT_EQ(meter.Tick(0.05), std::nullopt);
    EXPECT_FLOAT_EQ(*meter.Tick(0.05), 20);  // 2 frames in 0.1 s
    EXPECT_EQ(meter.Tick(-1), std::nullopt);  // negative deltas count as 0
    EXPECT_FLOAT_EQ(*meter.Tick(0.3), 2.0f / 0.3f);  // a stall
    EXPECT_FLOAT_EQ(meter.AvgValue(), (20 + 6) / 2.0f);  // each value truncated
    for (int i = 0; i < 10; ++i) meter.Tick(0.125);  // 8 fps ten times: the first two drop out
    EXPECT_FLOAT_EQ(meter.AvgValue(), 8);
    EXPECT_FLOAT_EQ(meter.Value(), 8);
}

TEST_F(ModSystemTest, AGarbageTimeAnswerLeavesTheTournamentOnTheDeviceClock) {
    service.mode = FakeTimeService::Mode::Garbage;
    Boot();
    AwaitTime();
    EXPECT_NEAR(System().Timestamp, h.now, 1);
    const ModStarTournament& tournament = *h.client->StarTournament;
    EXPECT_EQ(tournament.StartTime, ModStarTournament::StartTimeAt(System().Timestamp));
    EXPECT_EQ(tournament.Duration, ModStarTournament::GetDuration(tournament.StartTime));
    EXPECT_TRUE(h.logs.Has("[ModSystem] time service: ", "not a JSON object"));
}
