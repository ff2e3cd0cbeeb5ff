/*
 * Runs the engine's App on a ScriptedPlatform, whose clock, event queue and recorded sleeps
 * replace a real device. A test builds an App from the fixture's settings, hooks callbacks into
 * its scheduler or listeners, steps it frame by frame or lets it run, and compares the outcome
 * with exact expectations. In virtual mode time moves by a fixed step per frame; in real-time mode
 * it follows the platform's clock, which a test moves by hand or leaves to the scripted sleep.
 */
#include "Tovalen/Engine/Core/App.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Security/IPrefsStore.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"

namespace Tovalen::Engine {
namespace {
using Plugin::Util::DeviceClock;

// The platform and the scratch folder are fixture members while an App is local to a test body, so
// the App is destroyed before the things it works on.
class AppTest : public ::testing::Test {
protected:
    // The virtual clock is the default so that results do not depend on the speed of the machine.
    // The URL launcher is a stub that reports success without starting anything.
    AppSettings Settings(ClockMode mode = ClockMode::Virtual) {
        AppSettings s;
        s.clock = mode;
        s.dataDir = dir.Path() / "data";
        s.urlLauncher = [](const std::vector<std::string>&) { return true; };
        return s;
    }
    // DeviceClock is static state shared by the whole process: a time source or zone left behind
    // by one test would show up in the next.
    void TearDown() override { DeviceClock::Reset(); }

    CoreTest::ScratchDir dir;
    ScriptedPlatform platform;
};

TEST_F(AppTest, AppliesStartUpSettingsThroughThePlatform) {
    App app(platform, Settings());
    EXPECT_FALSE(platform.vsync);
    EXPECT_FALSE(platform.screenSleep);
    EXPECT_TRUE(platform.multiTouch);
    app.SetMultiTouch(false);
    EXPECT_FALSE(platform.multiTouch);
    // The test itself does not make this folder; building the App does.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "data"));
}

TEST_F(AppTest, VirtualFramesAdvanceByTheStepOrAnExplicitAmount) {
    App app(platform, Settings());
    // The scale slows scaled time only: 60 steps of 1/60 s add up to 1.0 s unscaled and 0.5 s
    // scaled.
    app.GetTime().SetTimeScale(0.5f);
    app.RunSeconds(1.0);
    const auto& t = app.GetTime();
    EXPECT_EQ(t.FrameCount(), 59);  // 60 frames: 0..59
    EXPECT_NEAR(t.UnscaledTime(), 1.0, 1e-12);
    EXPECT_NEAR(t.TimeSinceStart(), 0.5, 1e-12);
    EXPECT_NEAR(t.RealtimeSinceStartup(), 1.0, 1e-12);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.5f / 60);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 1.0f / 60);
    // The explicit amount replaces the 1/60 s step for this one frame: 1.0 + 0.25 = 1.25 s.
    app.FrameBy(0.25);
    EXPECT_NEAR(t.UnscaledTime(), 1.25, 1e-12);
}

// Lengths too long for a count of frames run until the quit; nonsense runs nothing.
TEST_F(AppTest, RunSecondsBeyondAnyFrameCountRunsUntilTheQuit) {
    for (const double seconds : {1e12, 1e308, std::numeric_limits<double>::infinity()}) {
        App app(platform, Settings());
        int frames = 0;
        app.GetScheduler().AddUpdate([&](const Time&) {
            if (++frames == 5) app.RequestQuit();
        });
        app.RunSeconds(seconds);
        EXPECT_EQ(frames, 5) << seconds;
    }
    // These have to be turned away before any conversion to a frame count, because converting NaN
    // or an out-of-range double to an integer is undefined in C++.
    for (const double seconds : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), -1e308}) {
        App app(platform, Settings());
        int frames = 0;
        app.GetScheduler().AddUpdate([&](const Time&) { ++frames; });
        app.RunSeconds(seconds);
        EXPECT_EQ(frames, 0) << seconds;
    }
}

TEST_F(AppTest, RenderFrameIntervalPicksEveryNthFrame) {
    App app(platform, Settings());
    app.GetTime().SetRenderFrameInterval(3);
    std::string rendered;
    app.GetScheduler().AddUpdate([&](const Time& t) { rendered += t.ShouldRender() ? 'R' : '.'; });
    // The frame number decides: with interval 3, frames 0, 3 and 6 of the seven render. After the
    // change to 1, frames 7 and 8 both do, which adds "RR".
    app.RunFrames(7);
    EXPECT_EQ(rendered, "R..R..R");
    app.GetTime().SetRenderFrameInterval(0);  // taken as 1
    app.RunFrames(2);
    EXPECT_EQ(rendered, "R..R..RRR");
}

TEST_F(AppTest, RealTimeDeltaFollowsTheMonotonicClockClamped) {
    // Set before the App is built, so elapsed time has to be counted from 100; the final 0.546 s
    // shows that the starting value is taken off.
    platform.seconds = 100;
    App app(platform, Settings(ClockMode::RealTime));
    const auto& t = app.GetTime();
    struct Step {
        double advance;
        double delta;
    };
    // The half-second stall is cut to a delta of 0.1 s, and a clock that did not move gives 0. The
    // deltas sum to 0.016 + 0.1 + 0 + 0.03 = 0.146 s, while the clock itself moved 0.546 s.
    for (const Step s : {Step{0.016, 0.016}, Step{0.5, 0.1}, Step{0, 0}, Step{0.03, 0.03}}) {
        platform.seconds += s.advance;
        app.Frame();
        EXPECT_NEAR(t.UnscaledDeltaTime(), s.delta, 1e-6);
    }
    EXPECT_NEAR(t.UnscaledTime(), 0.146, 1e-9);
    EXPECT_NEAR(t.RealtimeSinceStartup(), 0.546, 1e-9);  // the real clock is not clamped
}

TEST_F(AppTest, RunPacesToTheTargetFrameRateAndStopsOnQuit) {
    App app(platform, Settings(ClockMode::RealTime));
    int frames = 0;
    app.GetScheduler().AddUpdate([&](const Time&) {
        // Asked for from inside frame 10, the quit ends Run without an eleventh frame.
        if (++frames == 10) {
            app.RequestQuit();
        }
    });
    app.Run();
    EXPECT_EQ(frames, 10);
    // ScriptedPlatform's sleep moves its clock, so every frame waits a full period.
    ASSERT_FALSE(platform.slept.empty());
    EXPECT_NEAR(platform.slept.back(), 1.0 / 60, 1e-9);
}

TEST_F(AppTest, AStillScreenWaitsForEventsAndAChangeBringsBackFullPace) {
    App app(platform, Settings(ClockMode::RealTime));
    // Frames 3..9 show nothing new; from frame 10 the picture moves again.
    int frames = 0;
    std::vector<int> stillRuns;
    app.GetScheduler().AddUpdate([&](const Time&) {
        ++frames;
        // The mark holds for one frame: a frame without this call counts as changed and ends the
        // run of still frames.
        if (frames >= 3 && frames < 10) app.MarkFrameStill();
        if (frames == 14) app.RequestQuit();
    });
    // Frame 4 reports 1 because of frame 3. Frame 10 still reports 7, for frames 3 to 9, although
    // its own picture has changed; frame 11 is the first to report 0 again.
    app.SetFrameEnd([&](const Time&) { stillRuns.push_back(app.StillFrames()); });
    app.Run();
    // The frame-end call sees the count before the frame is settled.
    EXPECT_EQ(stillRuns, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0}));
    // Paced at 1/60 s until three still frames in a row, then waits of the
    // wake-up period until the change, then paced again.
    const double pace = 1.0 / 60, wake = app.Settings().idleWakeSeconds;
    std::vector<double> expected;
    // Here f is the frame that the sleep follows. Frames 3, 4 and 5 are the first three still
    // ones, so the long wait begins after frame 5 and the last one follows frame 9. The quit in
    // frame 14 leaves no sleep after it, hence 13 entries.
    for (int f = 1; f < 14; ++f) expected.push_back(f >= 5 && f <= 9 ? wake : pace);
    ASSERT_EQ(platform.slept.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(platform.slept[i], expected[i], 1e-9) << "frame " << i + 1;
}

TEST_F(AppTest, PauseResumeAndQuitReachListenersInOrder) {
    App app(platform, Settings());
    std::vector<std::string> log;
    // The log holds the enum's numeric value, so reordering PlatformEventKind breaks the expected
    // strings; Pause is 2 and Quit is 5 here.
    app.AddEventListener([&](const PlatformEvent& e) { log.push_back("event" + std::to_string(int(e.kind))); });
    const auto pause = app.AddPauseListener([&](bool paused) { log.push_back(paused ? "pause" : "resume"); });
    app.AddQuitListener([&] { log.push_back("quit"); });

    platform.PushKind(PlatformEventKind::Pause);
    platform.PushKind(PlatformEventKind::Pause);  // no change of state: no second notice
    // Closes one frame's batch of events: both pauses reach the first Frame call and the resume
    // waits for the second.
    platform.EndFrame();
    platform.PushKind(PlatformEventKind::Resume);
    // Frame goes on returning true while paused. The raw event is handed out before the change of
    // state it causes, so "event2" comes ahead of "pause".
    EXPECT_TRUE(app.Frame());
    EXPECT_TRUE(app.IsPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"event2", "pause", "event2"}));
    EXPECT_TRUE(app.Frame());
    EXPECT_FALSE(app.IsPaused());
    EXPECT_EQ(log.back(), "resume");

    app.RemoveListener(pause);
    app.RemoveListener(pause);  // stale: ignored
    log.clear();
    platform.PushKind(PlatformEventKind::Pause);
    platform.PushKind(PlatformEventKind::Quit);
    // With its listener gone the pause leaves only the raw event. The quit is announced within
    // this call, and neither the next Frame nor RequestQuit announces it again, so the log stays
    // at three entries.
    EXPECT_FALSE(app.Frame());
    EXPECT_EQ(log, (std::vector<std::string>{"event2", "event5", "quit"}));
    EXPECT_FALSE(app.Frame());
    app.RequestQuit();  // once only
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(AppTest, AListenerMayRemoveItselfAndOthersWhileNotified) {
    App app(platform, Settings());
    int a = 0;
    int b = 0;
    // Declared first and captured by reference, because a handle is known only once
    // AddQuitListener has returned.
    ListenerHandle ha;
    ListenerHandle hb;
    ha = app.AddQuitListener([&] {
        ++a;
        // Both entries go while the listeners are being walked: the running callable has to
        // outlive its own removal, and the second one, not yet reached, must be skipped.
        app.RemoveListener(ha);
        app.RemoveListener(hb);
    });
    hb = app.AddQuitListener([&] { ++b; });
    app.RequestQuit();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(AppTest, PreferencesPersistInTheDataFolderAndFlushAtQuit) {
    {
        App app(platform, Settings());
        app.Prefs().SetString("volume", "0.5");
        // No save is called for explicitly. The first App is gone before the second is built, so
        // the value can reach the second only through the file.
        app.RequestQuit();
    }
    App again(platform, Settings());
    EXPECT_EQ(again.Prefs().GetString("volume").value_or(""), "0.5");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "prefs.json"));
}

TEST_F(AppTest, VirtualDeviceTimeAgesWithTheVirtualClock) {
    auto settings = Settings();
    settings.deviceTime = 1'700'000'000;
    {
        // The scope ends the App's life before the last two checks: without it DeviceClock must be
        // back on the system's time and zone, not on the virtual time that stopped at
        // 1'700'000'002.
        App app(platform, settings);
        EXPECT_EQ(DeviceClock::NowUnixSeconds(), 1'700'000'000);
        app.RunSeconds(2.5);
        // 2.5 s of virtual time count as 2, since the device clock reports whole seconds rounded
        // down.
        EXPECT_EQ(DeviceClock::NowUnixSeconds(), 1'700'000'002);
        app.GetDevice().SetTimeZoneOffset(3600);
        EXPECT_EQ(DeviceClock::Zone().OffsetAtUtc(0), 3600);
    }
    // The app took its clock source with it: nothing dangles.
    EXPECT_GT(DeviceClock::NowUnixSeconds(), 1'700'000'100);
    EXPECT_EQ(DeviceClock::Zone().OffsetAtUtc(0), Plugin::Util::SystemTimeZone().OffsetAtUtc(0));
}

TEST_F(AppTest, LanguageRegionAndReachabilityAreSettable) {
    platform.language = "th";
    platform.region = "TH";
    App app(platform, Settings());
    auto& device = app.GetDevice();
    EXPECT_EQ(device.Language(), "th");
    // The override hides the platform's language but leaves the region alone; an empty string
    // lifts it again.
    device.SetLanguageOverride("zh");
    EXPECT_EQ(device.Language(), "zh");
    EXPECT_EQ(device.Region(), "TH");
    device.SetLanguageOverride("");
    EXPECT_EQ(device.Language(), "th");

    EXPECT_TRUE(device.IsNetworkReachable());
    device.SetReachability(Reachability::NotReachable);
    EXPECT_FALSE(device.IsNetworkReachable());
    // Once a probe is set, its answer wins over the fixed NotReachable given before.
    device.SetReachabilityProbe([] { return Reachability::ViaCarrier; });
    EXPECT_EQ(device.NetworkReachability(), Reachability::ViaCarrier);
}

TEST_F(AppTest, SeededRandomRepeats) {
    auto settings = Settings();
    settings.seed = 42;
    App a(platform, settings);
    App b(platform, settings);
    for (int i = 0; i < 100; ++i) {
        // Drawing from both Apps in turn also shows that each has its own generator: a shared one
        // would hand them different places of a single sequence.
        ASSERT_EQ(a.GetRandom().IntInclusive(0, 1000), b.GetRandom().IntInclusive(0, 1000));
    }
}

}  // namespace
}  // namespace Tovalen::Engine
