#pragma once
// Frame time as the game reads it. The app loop owns the one Time and
// advances it once per frame; everything else only reads it.
//
// Units are seconds. "Scaled" values are multiplied by TimeScale (pauses
// and slow motion); "unscaled" values ignore it, so UI animations and
// timers on unscaled time keep running while the game is paused.

#include <cstdint>

namespace Tovalen::Engine {

class Time {
public:
    // Seconds of the last frame, scaled / unscaled.
    float DeltaTime() const { return static_cast<float>(deltaTime_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    // Seconds since start-up, summed from the frame deltas.
    double TimeSinceStart() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    // Real seconds since start-up (the monotonic clock in real-time runs,
    // the unscaled virtual time otherwise); not tied to frame boundaries
    // in real-time runs.
    double RealtimeSinceStartup() const { return realtime_; }
    // Frames completed before the current one; 0 during the first frame.
    int64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    // Negative scales are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

    // Render every n-th frame (1: every frame; values below 1 are 1). The
    // renderer asks ShouldRender() each frame; time and updates still run
    // every frame.
    int RenderFrameInterval() const { return renderInterval_; }
    void SetRenderFrameInterval(int n) { renderInterval_ = n < 1 ? 1 : n; }
    bool ShouldRender() const { return frameCount_ % renderInterval_ == 0; }

    // Starts a new frame of `unscaledSeconds` (negative is taken as 0). The
    // app loop calls it; tests of code that only needs a Time may too.
    void Advance(double unscaledSeconds, double realtime);

private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    int64_t frameCount_ = -1;  // the first Advance makes it 0
    float timeScale_ = 1;
    int renderInterval_ = 1;
};

}  // namespace Tovalen::Engine
