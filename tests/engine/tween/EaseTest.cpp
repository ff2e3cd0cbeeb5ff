/*
 * Checks the easing curves through Evaluate: one test walks the whole enum for end points,
 * clamping and the name round trip, the other samples chosen curves for their shape.
 */
#include "Tovalen/Engine/Tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovalen::Engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasItsName) {
    // Count marks the end of the enum, so a curve added before it is covered here without further
    // change.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f) << EaseName(ease);
        // Time outside 0 to 1 is clamped: -0.5 gives the start value and 2 the end value.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 2), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
        // Pinning the ends adds no jump: the curves meet them.
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1 - 1e-6f), 1.0f, 0.01f) << EaseName(ease);
    }
    // An unknown spelling gives an empty result, not a default curve.
    EXPECT_FALSE(EaseFromName("outback"));
    EXPECT_FALSE(EaseFromName(""));
}

TEST(Ease, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Examples: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutCubic at 0.5 is 1 - 0.5 * 0.5
    // * 0.5 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1 - std::cos(0.5f * 3.14159265f / 2)},
        {Ease::OutSine, 0.5f, std::sin(0.5f * 3.14159265f / 2)},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Back overshoots past the end, elastic swings around it.
    float most = 0;
    for (int i = 0; i <= 100; ++i) {
        most = std::max(most, Evaluate(Ease::OutBack, static_cast<float>(i) / 100));
    }
    EXPECT_GT(most, 1.05f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace Tovalen::Engine
