#pragma once
// The window system as the app loop sees it. The SDL backend implements it
// for desktop, Android and headless runs; tests use a scripted fake. Nothing
// above this line knows about SDL.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace Tovalen::Engine {

enum class PointerPhase : uint8_t { Down, Move, Up, Cancel };

// Mouse and touch alike; positions in window pixels (the input layer maps
// them to canvas units).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int64_t id = 0;  // 0 for the mouse, the finger id for touches
    float x = 0;
    float y = 0;
};

enum class PlatformEventKind : uint8_t {
    Pointer,
    Back,     // Escape on desktop, the back key on Android
    Pause,    // focus lost / minimised / app to background
    Resume,   // focus back / restored / app to foreground
    Resized,  // the window's pixel size changed
    Quit,
    Exposed,  // the window system lost the picture (uncovered, shown): paint it again
};

struct PlatformEvent {
    PlatformEventKind kind = PlatformEventKind::Pointer;
    PointerEvent pointer;  // for Pointer
};

struct WindowSize {
    int width = 0;   // pixels
    int height = 0;
};

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // The next pending event; false when none is left this frame.
    virtual bool PollEvent(PlatformEvent& out) = 0;
    // Real time in seconds from an arbitrary origin; never goes back.
    virtual double MonotonicSeconds() = 0;
    virtual WindowSize OutputSize() = 0;

    // Start-up settings.
    virtual void SetMultiTouch(bool enabled) = 0;
    virtual void SetScreenSleep(bool allowed) = 0;  // false: the screen never dims
    virtual void SetVSync(bool enabled) = 0;

    // Device language and region as BCP 47 parts ("en", "US"); empty when unknown.
    virtual std::string Language() = 0;
    virtual std::string Region() = 0;

    // Gives the processor away until the next frame is due (real-time runs
    // only). The default sleeps; a backend may wait for events instead.
    virtual void SleepSeconds(double seconds) {
        if (seconds > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    }
    // Gives the processor away until an event is pending or `seconds` have
    // passed, whichever comes first; the event stays queued for PollEvent.
    // The default only sleeps.
    virtual void WaitEventSeconds(double seconds) { SleepSeconds(seconds); }
};

}  // namespace Tovalen::Engine
