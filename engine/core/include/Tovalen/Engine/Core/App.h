#pragma once
// The app loop and the services it owns, handed to the game in one place.
//
// Each Frame():
//   1. polls every pending platform event: event listeners see each one in
//      order; Pause/Resume events notify pause listeners on a change of
//      state; Quit requests the quit;
//   2. advances Time: in real-time runs by the monotonic clock's progress
//      since the last frame, clamped to [0, maxDeltaSeconds]; in virtual
//      runs by the fixed step (or the amount given to FrameBy);
//   3. delivers finished HTTP requests;
//   4. runs the scheduler: updates, delayed calls, routines (Scheduler.h).
// Frames run while paused as well (the backend decides whether to sleep);
// the game reads IsPaused() and its pause listeners.
//
// The app never reads the system clock itself: real time comes from
// IPlatform::MonotonicSeconds, device time from Plugin::Util::DeviceClock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Tovalen/Engine/Core/DataFolder.h"
#include "Tovalen/Engine/Core/Device.h"
#include "Tovalen/Engine/Core/Handle.h"
#include "Tovalen/Engine/Core/HttpClient.h"
#include "Tovalen/Engine/Core/Platform.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Core/Scheduler.h"
#include "Tovalen/Engine/Core/Time.h"
#include "Tovalen/Engine/Core/UrlOpener.h"

namespace Tovalen::Plugin::Security {
class FilePrefsStore;
class IPrefsStore;
}  // namespace Tovalen::Plugin::Security

namespace Tovalen::Engine {

enum class ClockMode : unsigned char {
    RealTime,  // the window game
    Virtual,   // tests and --headless: every frame is a chosen step
};

struct AppSettings {
    ClockMode clock = ClockMode::RealTime;
    double virtualStep = 1.0 / 60;  // seconds per virtual frame
    double maxDeltaSeconds = 0.1;   // real-time clamp after a stall
    int targetFrameRate = 60;       // Run() paces to it; 0: as fast as possible
    // A real-time Run() whose last frames showed nothing new stops pacing
    // frames: it waits for the next event, waking at least this often so
    // timers, network answers and delayed animations still start.
    int stillFramesBeforeIdle = 3;
    double idleWakeSeconds = 0.05;
    bool vsync = false;
    bool screenSleep = false;       // false: the screen never dims
    bool multiTouch = true;
    uint64_t seed = 1;              // --seed
    std::filesystem::path dataDir;  // empty: DataFolder::DefaultRoot()
    std::string prefsFile = "prefs.json";  // in the data folder
    std::optional<int64_t> deviceTime;     // --time: virtual device Unix seconds
    // Empty: the desktop launcher (xdg-open).
    UrlOpener::Launcher urlLauncher;
};

struct ListenerTag;
using ListenerHandle = Handle<ListenerTag>;

class App {
public:
    // Applies the start-up settings through the platform and opens the data
    // folder and the preference store.
    App(IPlatform& platform, AppSettings settings = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // One frame (see the top of this file); false once quit was requested.
    bool Frame();
    // A frame of exactly `seconds` of unscaled time, whatever the clock mode.
    bool FrameBy(double seconds);
    // Frames until quit; real-time runs are paced to the target frame rate.
    void Run();
    // Virtual-time helpers for tests and scripts: n frames; or as many
    // fixed steps as cover `seconds` (rounded to the nearest whole frame;
    // beyond the largest int of frames, that many: in effect until a quit).
    void RunFrames(int n);
    void RunSeconds(double seconds);

    // Notifies quit listeners once and flushes the preference store; the
    // current frame finishes, the next Frame() returns false.
    void RequestQuit();
    bool IsQuitting() const { return quitting_; }
    bool IsPaused() const { return paused_; }

    // Every platform event, before the app acts on it.
    ListenerHandle AddEventListener(std::function<void(const PlatformEvent&)> fn);
    // true on pause, false on resume.
    ListenerHandle AddPauseListener(std::function<void(bool paused)> fn);
    ListenerHandle AddQuitListener(std::function<void()> fn);
    void RemoveListener(ListenerHandle handle);

    // Runs once a frame after all of its work (updates, delayed calls,
    // routines): the place to draw, so the picture shows all the frame did.
    void SetFrameEnd(std::function<void(const Time&)> fn) { frameEnd_ = std::move(fn); }
    // The frame being run showed nothing new on screen (its picture equals
    // the last one presented). See AppSettings::stillFramesBeforeIdle.
    void MarkFrameStill() { frameStill_ = true; }
    // Frames in a row that showed nothing new, up to the last one finished.
    int StillFrames() const { return stillFrames_; }

    void SetMultiTouch(bool enabled);
    void SetTargetFrameRate(int fps) { settings_.targetFrameRate = fps; }
    const AppSettings& Settings() const { return settings_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scheduler& GetScheduler() { return scheduler_; }
    Random& GetRandom() { return random_; }
    Device& GetDevice() { return device_; }
    const DataFolder& Data() const { return data_; }
    Plugin::Security::IPrefsStore& Prefs();
    HttpClient& Http() { return http_; }
    UrlOpener& Urls() { return urls_; }
    IPlatform& Platform() { return platform_; }

private:
    enum class ListenerKind : unsigned char { Event, Pause, Quit };
    struct Listener {
        ListenerKind kind = ListenerKind::Event;
        std::function<void(const PlatformEvent&)> onEvent;
        std::function<void(bool)> onPause;
        std::function<void()> onQuit;
    };

    void Dispatch(const PlatformEvent& event);
    void Notify(ListenerKind kind, const PlatformEvent& event);
    bool Step(double seconds);
    double RealSeconds();

    IPlatform& platform_;
    AppSettings settings_;
    Time time_;
    Scheduler scheduler_;
    Random random_;
    Device device_;
    DataFolder data_;
    std::unique_ptr<Plugin::Security::FilePrefsStore> prefs_;
    HttpClient http_;
    UrlOpener urls_;
    HandlePool<Listener, ListenerTag> listeners_;
    int notifying_ = 0;
    double startSeconds_ = 0;
    double lastSeconds_ = 0;
    bool quitting_ = false;
    bool paused_ = false;
    std::function<void(const Time&)> frameEnd_;
    bool frameStill_ = false;
    int stillFrames_ = 0;
};

}  // namespace Tovalen::Engine
