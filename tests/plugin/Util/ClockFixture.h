#pragma once
// A device clock under the test's control: a settable Unix time and a fixed
// zone (UTC unless a test says otherwise). Everything is restored afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::Plugin::Util::Test {

class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceClock::SetSource([this] { return now; });
        SetOffset(0);
    }
    void TearDown() override {
        DeviceClock::Reset();
        Utility::SetLocalizer({});
    }
    static void SetOffset(int32_t seconds) {
        DeviceClock::SetTimeZone(std::make_shared<FixedTimeZone>(seconds));
    }

    int64_t now = 1'700'000'000;  // Unix seconds; 2023-11-14 22:13:20 UTC
};

// Test data is written out by hand, so an invalid date is a test bug.
inline DateTime D(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0) {
    return DateTime::Make(y, mo, d, h, mi, s).value();
}

}  // namespace Tovalen::Plugin::Util::Test
