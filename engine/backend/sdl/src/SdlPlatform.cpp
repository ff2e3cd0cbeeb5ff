/*
 * Owns the SDL window and the video and event subsystems, and turns SDL's event queue into the
 * engine's own events. Create sets the hints before starting SDL, then opens the window; a
 * renderer is attached later, and the vsync choice is remembered for it. PollEvent hands out
 * injected events first, then runs SDL events through Translate, which drops what the engine does
 * not use. Pause state and the followed finger carry over from one event to the next.
 */
#include "Tovalen/Engine/Backend/Sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {
namespace Log = Plugin::Util;

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformDef& def) {
    // Override: an SDL_VIDEODRIVER in the environment must not open a window.
    if (def.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches and clicks are reported from their own events only.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Touches still produce synthetic mouse events with this on; Translate drops them by their
    // SDL_TOUCH_MOUSEID.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::LogError(std::string("[SdlPlatform] video start failed: ") + SDL_GetError());
        return nullptr;
    }
    // Built only once the subsystems are up: its destructor quits them, which would be unbalanced
    // after a failed start.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->headless_ = def.headless;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (def.resizable && !def.headless) flags |= SDL_WINDOW_RESIZABLE;
    // Each side falls back by itself: 0 x 720 opens as 540 x 720.
    const int w = def.width > 0 ? def.width : 540;
    const int h = def.height > 0 ? def.height : 960;
    platform->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!platform->window_) {
        Log::LogError(std::string("[SdlPlatform] window failed: ") + SDL_GetError());
        return nullptr;  // the destructor quits the subsystem
    }
    // The list is ordered by preference, so only the first entry is read. A null field leaves the
    // member as it was. The entries and their strings are one allocation, released by the single
    // SDL_free.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) platform->language_ = locales[0].language;
        if (locales[0].country) platform->region_ = locales[0].country;
        SDL_free(locales);
    }
    return platform;
}

SdlPlatform::~SdlPlatform() {
    // The window goes first, while the video subsystem it belongs to is still running. It is null
    // when Create could not open it.
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Applies the vsync choice made so far, so SetVSync also works before a renderer exists. The
// pointer is borrowed: SdlRenderer passes null here before it destroys the renderer, and
// OutputSize then uses the window size.
void SdlPlatform::AttachRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (renderer_) SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
}

void SdlPlatform::SetVSync(bool enabled) {
    vsync_ = enabled;
    if (renderer_) SDL_RenderSetVSync(renderer_, enabled ? 1 : 0);
}

void SdlPlatform::SetScreenSleep(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

// The counter's starting point is arbitrary, so only differences between two results mean
// anything.
double SdlPlatform::MonotonicSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Prefers the renderer's output in pixels, which can differ from the window size in screen units;
// the window size serves when no renderer is attached or the query fails.
WindowSize SdlPlatform::OutputSize() {
    WindowSize size;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) == 0) return size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

// Hands out one event per call, so callers repeat it until it returns false. SDL events that
// translate to nothing are skipped inside the loop and do not end the call.
bool SdlPlatform::PollEvent(PlatformEvent& out) {
    while (!injected_.empty()) {
        const PlatformEvent event = injected_.front();
        injected_.pop_front();
        // Pause/resume keep their once-per-change rule when injected too.
        if (event.kind == PlatformEventKind::Pause || event.kind == PlatformEventKind::Resume) {
            // A duplicate yields nothing, so the loop goes on to the event queued behind it.
            if (PauseEvent(event.kind == PlatformEventKind::Pause, out)) return true;
            continue;
        }
        out = event;
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (Translate(event, out)) return true;
    }
    return false;
}

// Sleeps until something is worth handling or the time is up. It returns at once when injected
// events are queued, and for zero, negative or NaN seconds, since !(seconds > 0) holds for all
// three.
void SdlPlatform::WaitEventSeconds(double seconds) {
    if (!injected_.empty() || !(seconds > 0)) return;
    const double until = MonotonicSeconds() + seconds;
    // Time left is measured against a fixed deadline, so discarded mouse moves do not stretch the
    // wait.
    for (double left = seconds; left > 0; left = until - MonotonicSeconds()) {
        // With 0.4 ms left the cast gives 0, which would only poll; the minimum of 1 ms makes it a
        // real wait.
        if (SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(left * 1000))) == 0) return;
        // A pointer gliding over the window with no button held is dropped
        // by Translate anyway: it need not wake a frame.
        SDL_Event event;
        // Looks without removing, so the event that ends the wait is still there for PollEvent.
        if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return;
        if (event.type != SDL_MOUSEMOTION || (event.motion.state & SDL_BUTTON_LMASK)) return;
        // Takes the ignored motion out of the queue; left there, it would end the next wait
        // immediately and the loop would spin.
        SDL_PollEvent(&event);
    }
}

// Focus lost, then minimised: the first call sets paused_ and gives Pause, the second returns
// false with out untouched, and the next focus gain gives Resume.
bool SdlPlatform::PauseEvent(bool pause, PlatformEvent& out) {
    // Focus loss and minimise usually come together: report the change once.
    if (paused_ == pause) return false;
    paused_ = pause;
    out = PlatformEvent{};
    out.kind = pause ? PlatformEventKind::Pause : PlatformEventKind::Resume;
    return true;
}

// Fills out and returns true when the event matters to the engine. Each event must pass through
// once and in order, because the pause and finger state change here.
bool SdlPlatform::Translate(const SDL_Event& event, PlatformEvent& out) {
    auto pointer = [&out](PointerPhase phase, int64_t id, float x, float y) {
        out = PlatformEvent{};
        out.kind = PlatformEventKind::Pointer;
        out.pointer = PointerEvent{phase, id, x, y};
        return true;
    };
    switch (event.type) {
        case SDL_QUIT:
            out = PlatformEvent{};
            out.kind = PlatformEventKind::Quit;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            return PauseEvent(true, out);
        case SDL_APP_DIDENTERFOREGROUND:
            return PauseEvent(false, out);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    return PauseEvent(true, out);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    return PauseEvent(false, out);
                // SDL sends this for size changes made by the user and by the program alike.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out = PlatformEvent{};
                    out.kind = PlatformEventKind::Resized;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    out = PlatformEvent{};
                    out.kind = PlatformEventKind::Exposed;
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
            // Holding the key down gives one Back, not a stream of them.
            if (event.key.repeat) return false;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                out = PlatformEvent{};
                out.kind = PlatformEventKind::Back;
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are dropped, as the finger events already report
            // them. The mouse is pointer 0.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            return pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, 0,
                           static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        case SDL_MOUSEMOTION:
            // Drags only: a pointer exists while the button is held.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return false;
            return pointer(PointerPhase::Move, 0, static_cast<float>(event.motion.x),
                           static_cast<float>(event.motion.y));
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const auto id = static_cast<int64_t>(event.tfinger.fingerId);
            // Single-touch mode follows the first finger until it lifts. With finger 5 down and
            // then 7, nothing from 7 is reported; after 5 lifts, 7 stays ignored and the next
            // finger to go down is followed.
            if (!multiTouch_) {
                if (event.type == SDL_FINGERDOWN) {
                    if (fingerDown_) return false;
                    fingerDown_ = true;
                    firstFinger_ = id;
                } else if (!fingerDown_ || id != firstFinger_) {
                    return false;
                } else if (event.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                }
            }
            // The window size, not the renderer's output, keeps touches in the units of mouse
            // events: 0.5 across a 540-wide window gives 270.
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            // Finger positions are normalised to the window.
            return pointer(phase, id, event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h));
        }
        default:
            return false;
    }
}

}  // namespace Tovalen::Engine::Backend::Sdl
