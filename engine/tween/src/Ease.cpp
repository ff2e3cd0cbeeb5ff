/*
 * Maps each Ease to its tweeny curve and to its name through two tables indexed by the
 * enumerator's value. Evaluate handles the ends itself and looks up a curve only for t strictly
 * between 0 and 1. The name functions search or index the second table.
 */
#include "Tovalen/Engine/Tween/Ease.h"

#include <array>
#include <cstdint>  // tweeny needs it and does not include it

#include <tweeny/easing.h>

namespace Tovalen::Engine {
namespace {

using E = tweeny::easing;

template <class Curve>
float Run(float t) {
    // Running from 0 to 1 makes the result the eased fraction itself: OutQuad at 0.5 gives 0.75.
    return Curve::run(t, 0.0f, 1.0f);
}

using Fn = float (*)(float);

// The order must follow Ease exactly, as OutBack is 23 in both. A list that is too short would end
// in null pointers.
constexpr std::array<Fn, static_cast<std::size_t>(Ease::Count)> kCurves = {
    &Run<E::linearEasing>,
    &Run<E::sinusoidalInEasing>, &Run<E::sinusoidalOutEasing>, &Run<E::sinusoidalInOutEasing>,
    &Run<E::quadraticInEasing>, &Run<E::quadraticOutEasing>, &Run<E::quadraticInOutEasing>,
    &Run<E::cubicInEasing>, &Run<E::cubicOutEasing>, &Run<E::cubicInOutEasing>,
    &Run<E::quarticInEasing>, &Run<E::quarticOutEasing>, &Run<E::quarticInOutEasing>,
    &Run<E::quinticInEasing>, &Run<E::quinticOutEasing>, &Run<E::quinticInOutEasing>,
    &Run<E::exponentialInEasing>, &Run<E::exponentialOutEasing>, &Run<E::exponentialInOutEasing>,
    &Run<E::circularInEasing>, &Run<E::circularOutEasing>, &Run<E::circularInOutEasing>,
    &Run<E::backInEasing>, &Run<E::backOutEasing>, &Run<E::backInOutEasing>,
    &Run<E::elasticInEasing>, &Run<E::elasticOutEasing>, &Run<E::elasticInOutEasing>,
    &Run<E::bounceInEasing>, &Run<E::bounceOutEasing>, &Run<E::bounceInOutEasing>,
};

// Same order as Ease; a swapped pair would still compile but name the wrong curve.
constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::Count)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

static_assert(std::size(kCurves) == static_cast<std::size_t>(Ease::Count));
static_assert(std::size(kNames) == static_cast<std::size_t>(Ease::Count));

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned: several curves (expo, elastic) only approach them.
    if (!(t > 0)) {
        // The negated test also sends NaN here, so it never reaches a curve.
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    const auto index = static_cast<std::size_t>(ease);
    // A value outside the table, such as Ease::Count, runs linearly.
    return index < kCurves.size() ? kCurves[index](t) : t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact, case included, so "outback" finds nothing.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // The views refer to string literals, so they stay valid for the whole run; an unknown value
    // gives an empty one.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace Tovalen::Engine
