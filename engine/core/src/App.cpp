/*
 * Runs the game loop on top of an IPlatform. A frame hands the queued platform events to the
 * listeners, advances the one Time, polls HTTP, then runs the scheduler and the frame-end hook.
 * Frame and FrameBy only choose the frame's length and leave the rest to Step, so that order holds
 * however a frame is driven. A quit, whether it comes as an event or through RequestQuit, sets a
 * flag that makes Step return false, and this ends the loops in Run and RunFrames.
 */
#include "Tovalen/Engine/Core/App.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Tovalen/Plugin/Security/FilePrefsStore.h"

namespace Tovalen::Engine {

App::App(IPlatform& platform, AppSettings settings)
    : platform_(platform),
      settings_(std::move(settings)),
      scheduler_(time_),
      random_(settings_.seed),
      device_(platform_, time_),
      data_(settings_.dataDir.empty() ? DataFolder::DefaultRoot() : settings_.dataDir),
      urls_(settings_.urlLauncher ? UrlOpener(settings_.urlLauncher) : UrlOpener()) {
    // Written as a negated test so that NaN falls back to the default along with zero and negative
    // steps.
    if (!(settings_.virtualStep > 0)) {
        settings_.virtualStep = 1.0 / 60;
    }
    // Frame uses this as the upper bound of std::clamp, which is undefined when that bound lies
    // below the lower one, 0.
    if (!(settings_.maxDeltaSeconds > 0)) {
        settings_.maxDeltaSeconds = 0.1;
    }
    platform_.SetVSync(settings_.vsync);
    platform_.SetScreenSleep(settings_.screenSleep);
    platform_.SetMultiTouch(settings_.multiTouch);

    // The result is not checked: a folder that cannot be made is logged by Ensure and start-up
    // goes on.
    data_.Ensure();
    prefs_ = std::make_unique<Plugin::Security::FilePrefsStore>(data_.Root() / settings_.prefsFile);

    // Both marks come from one reading, so the first real-time delta and RealSeconds count from
    // the same instant.
    startSeconds_ = lastSeconds_ = platform_.MonotonicSeconds();
    if (settings_.deviceTime) {
        device_.SetVirtualDeviceTime(*settings_.deviceTime);
    }
}

App::~App() = default;

Plugin::Security::IPrefsStore& App::Prefs() { return *prefs_; }

double App::RealSeconds() { return platform_.MonotonicSeconds() - startSeconds_; }

bool App::Frame() {
    if (settings_.clock == ClockMode::Virtual) {
        return Step(settings_.virtualStep);
    }
    const double now = platform_.MonotonicSeconds();
    // A clock that steps back gives 0 and a long stall is cut: with a maximum of 0.1, a 3 s hitch
    // moves the game on by 0.1 s. The line below still stores the true reading, so the time cut
    // off is dropped, not carried into later frames.
    const double delta = std::clamp(now - lastSeconds_, 0.0, settings_.maxDeltaSeconds);
    lastSeconds_ = now;
    return Step(delta);
}

bool App::FrameBy(double seconds) {
    // Moves the mark although the length is given, or a later real-time Frame would count this
    // span a second time. The given length is not held to maxDeltaSeconds.
    lastSeconds_ = platform_.MonotonicSeconds();
    return Step(seconds);
}

bool App::Step(double seconds) {
    if (quitting_) {
        return false;
    }
    PlatformEvent event;
    // Events go out before time advances, so listeners still read the previous frame's Time. A
    // quit among them does not cut the frame short: the steps below run once more and only the
    // return value tells.
    while (platform_.PollEvent(event)) {
        Dispatch(event);
    }
    // Advance has not run yet, so the virtual total is the old one plus this step. The max matches
    // Advance, which takes a negative step as 0.
    const double realtime = settings_.clock == ClockMode::Virtual
                                ? time_.UnscaledTime() + std::max(seconds, 0.0)
                                : RealSeconds();
    time_.Advance(seconds, realtime);
    http_.Poll();
    // Cleared before the scheduler and the hook run, so stillness has to be declared anew in a
    // frame to count; one frame without it puts stillFrames_ back to 0.
    frameStill_ = false;
    scheduler_.RunFrame();
    if (frameEnd_) frameEnd_(time_);
    stillFrames_ = frameStill_ ? stillFrames_ + 1 : 0;
    urls_.ReapChildren();
    return !quitting_;
}

void App::Run() {
    double next = platform_.MonotonicSeconds();
    while (Frame()) {
        if (settings_.clock != ClockMode::RealTime || settings_.targetFrameRate <= 0) {
            continue;
        }
        const double period = 1.0 / settings_.targetFrameRate;
        const double now = platform_.MonotonicSeconds();
        if (settings_.stillFramesBeforeIdle > 0 && stillFrames_ >= settings_.stillFramesBeforeIdle) {
            // A still screen: nothing to show until something happens. The
            // next frame is an input's, or the wake-up's; pacing starts anew.
            platform_.WaitEventSeconds(std::max(settings_.idleWakeSeconds, period));
            next = platform_.MonotonicSeconds();
            continue;
        }
        // The deadline moves on from the last deadline, not from now, so a late frame shortens the
        // next sleep. At 10 frames a second with the deadline at 5.0, a frame done at 5.05 keeps
        // it and aims for 5.1 next; one done at 5.3 is over a period late and starts again from
        // 5.3.
        next += period;
        if (next < now - period) {
            next = now;  // fell behind (a stall): do not race to catch up
        }
        // Zero or negative, down to minus one period, after a slightly late frame; the platform
        // has to take that as no wait.
        platform_.SleepSeconds(next - now);
    }
}

void App::RunFrames(int n) {
    for (int i = 0; i < n && Frame(); ++i) {
    }
}

void App::RunSeconds(double seconds) {
    // Computed in double: a length past what an int of frames holds runs
    // the most frames there are (until a quit), never an overflowed count.
    const double frames = std::round(seconds / settings_.virtualStep);
    if (!(frames >= 1)) return;  // none, negative or not a number
    RunFrames(frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(frames));
}

void App::Dispatch(const PlatformEvent& event) {
    Notify(ListenerKind::Event, event);
    switch (event.kind) {
        case PlatformEventKind::Pause:
        case PlatformEventKind::Resume: {
            const bool paused = event.kind == PlatformEventKind::Pause;
            // Pause listeners hear changes only: a second Pause in a row stops here, though event
            // listeners have already received it.
            if (paused != paused_) {
                paused_ = paused;
                Notify(ListenerKind::Pause, event);
            }
            break;
        }
        case PlatformEventKind::Quit:
            RequestQuit();
            break;
        case PlatformEventKind::Pointer:
        case PlatformEventKind::Back:
        case PlatformEventKind::Resized:
        case PlatformEventKind::Exposed:
            break;
    }
}

void App::RequestQuit() {
    if (quitting_) {
        return;
    }
    // Set before the listeners run, so one that calls RequestQuit again returns at once. The save
    // comes after them, so preferences they write are included.
    quitting_ = true;
    Notify(ListenerKind::Quit, PlatformEvent{PlatformEventKind::Quit, {}});
    prefs_->Save();
}

void App::Notify(ListenerKind kind, const PlatformEvent& event) {
    ++notifying_;
    // Listeners added during the round lie past this count and are not called in it. A listener
    // may set off another Notify, so notifying_ is a depth, and removed entries are swept only
    // when the outermost round ends; sweeping earlier would disturb the indexes still being
    // walked.
    const std::size_t count = listeners_.EntryCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = listeners_.EntryAt(i);
        if (entry.removed || entry.value.kind != kind) {
            continue;
        }
        switch (kind) {
            case ListenerKind::Event:
                entry.value.onEvent(event);
                break;
            case ListenerKind::Pause:
                entry.value.onPause(event.kind == PlatformEventKind::Pause);
                break;
            case ListenerKind::Quit:
                entry.value.onQuit();
                break;
        }
    }
    if (--notifying_ == 0) {
        listeners_.Compact();
    }
}

ListenerHandle App::AddEventListener(std::function<void(const PlatformEvent&)> fn) {
    if (!fn) {
        return {};
    }
    return listeners_.Add(Listener{ListenerKind::Event, std::move(fn), {}, {}});
}

ListenerHandle App::AddPauseListener(std::function<void(bool paused)> fn) {
    if (!fn) {
        return {};
    }
    return listeners_.Add(Listener{ListenerKind::Pause, {}, std::move(fn), {}});
}

ListenerHandle App::AddQuitListener(std::function<void()> fn) {
    if (!fn) {
        return {};
    }
    return listeners_.Add(Listener{ListenerKind::Quit, {}, {}, std::move(fn)});
}

// In the middle of a round the entry is only marked as removed; Notify skips it and sweeps it
// later.
void App::RemoveListener(ListenerHandle handle) {
    listeners_.Remove(handle);
    if (notifying_ == 0) {
        listeners_.Compact();
    }
}

void App::SetMultiTouch(bool enabled) {
    settings_.multiTouch = enabled;
    platform_.SetMultiTouch(enabled);
}

}  // namespace Tovalen::Engine
