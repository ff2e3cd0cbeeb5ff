#pragma once
// A platform without a window, for tests and tools: events are queued by
// the caller and delivered one frame's batch at a time, the monotonic clock
// is set by hand, and the start-up settings are recorded for inspection.

#include <deque>
#include <vector>

#include "Tovalen/Engine/Core/Platform.h"

namespace Tovalen::Engine {

class ScriptedPlatform final : public IPlatform {
public:
    // Delivered by the next frame's polls, in order.
    void Push(PlatformEvent event) { pending_.push_back(event); }
    void PushKind(PlatformEventKind kind) { Push(PlatformEvent{kind, {}}); }
    // Ends the batch: events pushed after it wait for the frame after.
    void EndFrame() { pending_.push_back(PlatformEvent{kFrameBreak, {}}); }

    bool PollEvent(PlatformEvent& out) override {
        if (pending_.empty()) {
            return false;
        }
        const PlatformEvent next = pending_.front();
        pending_.pop_front();
        if (next.kind == kFrameBreak) {
            return false;
        }
        out = next;
        return true;
    }

    double MonotonicSeconds() override { return seconds; }
    WindowSize OutputSize() override { return size; }
    void SetMultiTouch(bool enabled) override { multiTouch = enabled; }
    void SetScreenSleep(bool allowed) override { screenSleep = allowed; }
    void SetVSync(bool enabled) override { vsync = enabled; }
    std::string Language() override { return language; }
    std::string Region() override { return region; }
    void SleepSeconds(double s) override {
        slept.push_back(s);
        if (sleepAdvancesClock && s > 0) {
            seconds += s;
        }
    }

    // Open for the test to set and read.
    double seconds = 0;
    WindowSize size{1080, 1920};
    std::string language = "en";
    std::string region = "US";
    bool multiTouch = false;
    bool screenSleep = true;
    bool vsync = true;
    bool sleepAdvancesClock = true;
    std::vector<double> slept;

private:
    // A kind value outside the enumeration marks a frame boundary.
    static constexpr auto kFrameBreak = static_cast<PlatformEventKind>(0xff);
    std::deque<PlatformEvent> pending_;
};

}  // namespace Tovalen::Engine
