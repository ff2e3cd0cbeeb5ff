/*
 * Pins the exact text produced for durations, abbreviated numbers and brace patterns. Tables pair
 * each input with its expected string, and the duration tables share a helper that sends one value
 * through the double, int32 and int64 overloads where it fits. The localiser test installs a
 * callback through a static setter and takes it out again before the locals it captures end. NaN,
 * negative input and malformed patterns have expected texts too, so a change in rounding or
 * fallback shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::Plugin::Util::Test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Times are in seconds. isFull forces an hour field on times under an hour: 0 reads "00:00:00"
// instead of "00:00".
struct TimeCase {
    double time;
    bool isFull;
    const char* text;
};

// Whole-second times must read the same through all three overloads.
void ExpectAllOverloads(const TimeCase& c, std::string (*asDouble)(double, bool),
                        std::string (*asInt)(int32_t, bool), std::string (*asLong)(int64_t, bool)) {
    EXPECT_EQ(asDouble(c.time, c.isFull), c.text) << c.time;
    // Converting NaN to an integer is undefined and a fraction would be cut off, so values such as
    // 59.99 stop after the double overload.
    if (std::isnan(c.time) || c.time != std::trunc(c.time)) return;
    // The cast is undefined outside the int32 range. The bound is strict, so 2147483647 itself
    // goes through the double and int64 overloads but not this one.
    if (std::fabs(c.time) < 2147483647.0) {
        EXPECT_EQ(asInt(static_cast<int32_t>(c.time), c.isFull), c.text) << c.time;
    }
    EXPECT_EQ(asLong(static_cast<int64_t>(c.time), c.isFull), c.text) << c.time;
}

class NumToTime : public ClockFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(NumToTime, Text) {
    // The same name is passed three times; the parameter types of the helper pick the overload for
    // each.
    ExpectAllOverloads(GetParam(), &Utility::Kit_NumToTime, &Utility::Kit_NumToTime,
                       &Utility::Kit_NumToTime);
}

// Hours never roll over into days: 360000 / 3600 gives "100:00:00", and 2147483647 is 596523 hours
// with 847 seconds left, or 14:07. Fractions are cut, not rounded.
INSTANTIATE_TEST_SUITE_P(Cases, NumToTime,
                         ::testing::Values(TimeCase{0, false, "00:00"}, TimeCase{0, true, "00:00:00"},
                                           TimeCase{59, false, "00:59"}, TimeCase{59.99, false, "00:59"},
                                           TimeCase{60, false, "01:00"}, TimeCase{3599, false, "59:59"},
                                           TimeCase{3599.9, true, "00:59:59"},
                                           TimeCase{3600, false, "01:00:00"},
                                           TimeCase{3661, false, "01:01:01"},
                                           TimeCase{86399, false, "23:59:59"},
                                           TimeCase{360000, false, "100:00:00"},
                                           TimeCase{2147483647, false, "596523:14:07"},
                                           TimeCase{-5, false, "00:00"}, TimeCase{-5, true, "00:00:00"},
                                           TimeCase{kNaN, false, "00:00"}));

class NumToDay : public ClockFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(NumToDay, Text) {
    ExpectAllOverloads(GetParam(), &Utility::Kit_NumToDay, &Utility::Kit_NumToDay,
                       &Utility::Kit_NumToDay);
}

// The layout changes at 3600 and at 86400. From a day on the seconds are dropped: 90061 is 86400 +
// 3600 + 60 + 1 and reads "1d 1h 1m".
INSTANTIATE_TEST_SUITE_P(Cases, NumToDay,
                         ::testing::Values(TimeCase{59, false, "00:59"}, TimeCase{59, true, "00:00:59"},
                                           TimeCase{3599.5, false, "59:59"},
                                           TimeCase{3600, false, "1h 0m 0s"},
                                           TimeCase{3661, false, "1h 1m 1s"},
                                           TimeCase{3661, true, "1h 1m 1s"},
                                           TimeCase{86399.9, false, "23h 59m 59s"},
                                           TimeCase{86400, false, "1d 0h 0m"},
                                           TimeCase{90061, false, "1d 1h 1m"},
                                           TimeCase{400 * 86400.0 + 7259, false, "400d 2h 0m"},
                                           TimeCase{-90061, false, "00:00"}));

TEST_F(ClockFixture, NumToDayTextsGoThroughTheLocaliser) {
    std::vector<std::string> asked;
    // The transparent comparator lets find() take the string_view key without building a string.
    const std::map<std::string, std::string, std::less<>> texts = {
        {"{0}h {1}m {2}s", "{2}秒{1}分{0}时"},
        {"{0}d {1}h {2}m", "{0}天{1}时{2}分"},
    };
    // The callback holds references to asked and texts, so it must be replaced before this test
    // returns.
    Utility::SetLocalizer([&](std::string_view key) {
        asked.emplace_back(key);
        const auto found = texts.find(key);
        return found != texts.end() ? found->second : std::string(key);
    });
    EXPECT_EQ(Utility::Kit_NumToDay(3661, false), "1秒1分1时");
    EXPECT_EQ(Utility::Kit_NumToDay(90061, false), "1天1时1分");
    // The localiser sees the pattern before the numbers go in, once per call, which lets a
    // translation reorder the units. Checked before the "Shop" lookup, which would add a third
    // key.
    EXPECT_EQ(asked, (std::vector<std::string>{"{0}h {1}m {2}s", "{0}d {1}h {2}m"}));
    EXPECT_EQ(Utility::Kit_Local("Shop"), "Shop");

    Utility::SetLocalizer({});
    EXPECT_EQ(Utility::Kit_Local("Shop"), "Shop");
}

// fixNum is the largest number of decimals; trailing zeros are dropped, so 1000 with 2 gives "1K".
struct BigNumCase {
    double num;
    int32_t fixNum;
    const char* text;
};

class FormatBigNum : public ::testing::TestWithParam<BigNumCase> {};

TEST_P(FormatBigNum, Text) {
    const BigNumCase& c = GetParam();
    EXPECT_EQ(Utility::Kit_FormatBigNum(c.num, c.fixNum), c.text) << c.num << " " << c.fixNum;
}

// The unit is chosen before rounding, so 999999 gives "1000K" and not "1M". Decimals apply to
// abbreviated values: 12.5 with 3 still gives "12". Negative numbers keep all their digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatBigNum,
    ::testing::Values(BigNumCase{2500, 0, "2K"},  // ties to even
                      BigNumCase{3500, 0, "4K"}, BigNumCase{1500, 1, "1.5K"},
                      BigNumCase{1250, 1, "1.2K"}, BigNumCase{1000, 2, "1K"},
                      BigNumCase{1234567, 2, "1.23M"}, BigNumCase{999999, 0, "1000K"},
                      BigNumCase{999.5, 0, "1000"}, BigNumCase{998.5, 0, "998"},
                      BigNumCase{12.5, 3, "12"}, BigNumCase{0, 0, "0"}, BigNumCase{-0.4, 0, "0"},
                      BigNumCase{-2500, 0, "-2500"}, BigNumCase{2.5e9, 0, "2B"},
                      BigNumCase{7e12, 0, "7T"}, BigNumCase{1e15, 0, "1AA"},
                      BigNumCase{1e18, 0, "1AB"}, BigNumCase{1e21, 0, "1AC"},
                      BigNumCase{5e25, 0, "50AD"}, BigNumCase{1e26, 0, "1AE"},  // 10^26, not 10^27
                      BigNumCase{1e27, 0, "10AE"}, BigNumCase{1500, -3, "2K"},  // fixNum clamped
                      BigNumCase{1234, 99, "1.234K"}, BigNumCase{kNaN, 0, "0"},
                      BigNumCase{std::numeric_limits<double>::infinity(), 0, "0"}));

struct FormatCase {
    const char* pattern;
    const char* text;
};

class FormatPattern : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatPattern, Text) {
    // Three arguments are passed for every pattern, so {3} is the first index out of range.
    EXPECT_EQ(Format(GetParam().pattern, 7, "b", 2.5), GetParam().text);
}

// Doubled braces collapse to single ones and are not filled in. An index too long for an integer
// counts as a bad pattern.
INSTANTIATE_TEST_SUITE_P(Cases, FormatPattern,
                         ::testing::Values(FormatCase{"{0}-{1}-{2}", "7-b-2.5"},
                                           FormatCase{"{2}{1}{0}{0}", "2.5b77"},
                                           FormatCase{"no placeholders", "no placeholders"},
                                           FormatCase{"{{0}} {0}", "{0} 7"},
                                           // Bad patterns are copied, never thrown on:
                                           FormatCase{"{3}", "{3}"}, FormatCase{"{x}", "{x}"},
                                           FormatCase{"{0", "{0"}, FormatCase{"}{", "}{"},
                                           FormatCase{"{}", "{}"}, FormatCase{"{0:D2}", "{0:D2}"},
                                           FormatCase{"{99999999999999999999999}", "{99999999999999999999999}"}));

}  // namespace
}  // namespace Tovalen::Plugin::Util::Test
