#pragma once
// Ease curves as pure functions of t in [0, 1]. The curve maths is tweeny's
// (tweeny::easing); the engine evaluates it on its own float t, so values
// are exact at any time, not rounded to tweeny's whole milliseconds.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; Back and
// Elastic overshoot in between.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovalen::Engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

// The ease of tweens that name none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// "OutBack", "InOutSine", ... (the enumerator's name); none when unknown.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace Tovalen::Engine
