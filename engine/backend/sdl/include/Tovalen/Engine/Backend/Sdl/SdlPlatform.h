#pragma once
// IPlatform on SDL2: one window (or an off-screen one for headless runs),
// events turned into PlatformEvents, start-up settings, device locale.
//
// Supports: mouse (left button) and touch fingers as pointers (touch
// synthesised from the mouse and mouse synthesised from touch are dropped,
// so a tap arrives once); multi-touch off by default: only the first finger
// down is reported until it lifts. Escape and the Android back key → Back;
// focus lost, minimised or app to background → Pause (once), back → Resume;
// window pixel size changes → Resized; SDL_QUIT → Quit.
// Pointer positions are window pixels; the window is not high-DPI, so they
// match OutputSize() when no renderer scales.

#include <deque>
#include <memory>
#include <string>

#include "Tovalen/Engine/Core/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Tovalen::Engine::Backend::Sdl {

struct SdlPlatformDef {
    bool headless = false;  // SDL's off-screen video driver, set before SDL_Init
    int width = 540;        // window pixels (the 1080x1920 canvas at half size)
    int height = 960;
    std::string title = "Tovalen Pour";
    bool resizable = true;
};

class SdlPlatform final : public IPlatform {
public:
    // Null (logged) when SDL video or the window cannot start.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformDef& def);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool PollEvent(PlatformEvent& out) override;
    double MonotonicSeconds() override;
    WindowSize OutputSize() override;

    void SetMultiTouch(bool enabled) override { multiTouch_ = enabled; }
    void SetScreenSleep(bool allowed) override;
    void SetVSync(bool enabled) override;

    std::string Language() override { return language_; }
    std::string Region() override { return region_; }
    // SDL's own wait: an input, a window change or the time, whichever first.
    void WaitEventSeconds(double seconds) override;

    // Queues an event that PollEvent returns before SDL's own (scripted
    // pause/resume, synthetic input); it goes through the same path.
    void Inject(const PlatformEvent& event) { injected_.push_back(event); }

    bool Headless() const { return headless_; }
    SDL_Window* Window() const { return window_; }
    // The renderer made on this window, so SetVSync reaches it.
    void AttachRenderer(SDL_Renderer* renderer);
    bool VSync() const { return vsync_; }

private:
    SdlPlatform() = default;
    bool Translate(const SDL_Event& event, PlatformEvent& out);
    bool PauseEvent(bool pause, PlatformEvent& out);

    SDL_Window* window_ = nullptr;  // owned; destroyed before SDL video quits
    SDL_Renderer* renderer_ = nullptr;
    bool headless_ = false;
    bool multiTouch_ = false;
    bool vsync_ = false;
    bool paused_ = false;
    bool fingerDown_ = false;
    int64_t firstFinger_ = 0;
    std::deque<PlatformEvent> injected_;
    std::string language_;
    std::string region_;
};

}  // namespace Tovalen::Engine::Backend::Sdl
