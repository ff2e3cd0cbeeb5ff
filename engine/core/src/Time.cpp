/*
 * Advances the scaled and unscaled clocks by one frame; a negative or NaN step adds no time but
 * still counts a frame.
 */
#include "Tovalen/Engine/Core/Time.h"

namespace Tovalen::Engine {

void Time::Advance(double unscaledSeconds, double realtime) {
    if (!(unscaledSeconds > 0)) {
        unscaledSeconds = 0;  // also NaN
    }
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    realtime_ = realtime;
    ++frameCount_;
}

}  // namespace Tovalen::Engine
