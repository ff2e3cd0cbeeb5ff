/*
 * Checks two values that depend on the device clock: one that refills a unit per period up to a
 * maximum, and one that counts down to an end time. Both keep time stamps instead of running a
 * timer, so a test moves the fixture's `now` and reads the value again. Operations report through
 * OnChange, which the tests collect as (from, to) pairs. The JSON form exposes the stored stamps,
 * which lets a test check the state itself as well as the values derived from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ClockFixture.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/AutoRestoreValue.h"
#include "Tovalen/Plugin/Util/AutoTimingValue.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Util::Test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using Changes = std::vector<std::pair<int64_t, int64_t>>;

// The JSON form's three numbers, as stored.
struct Stored {
    int32_t value;
    // Unix seconds. The start drops to 0 once the value is found full, while the end may keep an
    // old stamp.
    int64_t start;
    int64_t end;
    bool operator==(const Stored&) const = default;
};

Stored Read(AutoRestoreValue& v) {
    const auto json = v.ToJson();
    return {json->At("RestoreValue")->AsInt(), json->At("RestoreStart")->AsLong(),
            json->At("RestoreEnd")->AsLong()};
}

// Lets a failed EXPECT_EQ print the three numbers; without it GoogleTest would fall back to
// dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "{" << s.value << ", " << s.start << ", " << s.end << "}";
}

// Max 5, one unit per 600 s, with every OnChange recorded.
class AutoRestore : public ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // Connected after construction, so `changes` holds just what the test's own operations
        // report.
        value.OnChange = [this](int32_t from, int32_t to) { changes.emplace_back(from, to); };
    }

    // Copied from `now` before any test moves it, so T stays the fixed origin for the expected
    // stamps.
    const int64_t T = now;
    // Built before SetUp installs the test clock. It starts at the full 5, so its first restore is
    // stamped by the test's first spend.
    AutoRestoreValue value{5, 600};
    Changes changes;
};

// Two units are missing after the spend, so the end is T + 2 * 600. At T + 1199 one whole period
// has passed, giving 4, and the second unit is one second away; at T + 1200 the value is full and
// the remaining times read 0.
TEST_F(AutoRestore, RefillsOneUnitPerPeriodAndStopsAtMax) {
    ASSERT_TRUE(value.ChangeValue(-2));
    EXPECT_THAT(changes, ElementsAre(Pair(5, 3)));
    EXPECT_EQ(Read(value), (Stored{3, T, T + 1200}));
    EXPECT_TRUE(value.IsRestoring());
    EXPECT_EQ(value.RestoreNextTime(), 600);
    EXPECT_EQ(value.RestoreAllTime(), 1200);

    now = T + 1199;
    EXPECT_EQ(value.NowValue(), 4);
    EXPECT_EQ(value.RestoreNextTime(), 1);
    EXPECT_EQ(value.RestoreAllTime(), 1);
    EXPECT_EQ(value.RestoreEndTime(), T + 1200);
    EXPECT_FALSE(value.IsReachMax());

    now = T + 1200;
    EXPECT_EQ(value.NowValue(), 5);
    EXPECT_TRUE(value.IsReachMax());
    EXPECT_EQ(value.RestoreNextTime(), 0);
    EXPECT_EQ(value.RestoreAllTime(), 0);
    EXPECT_EQ(value.RestoreEndTime(), 0);

    now = T + 5000;
    EXPECT_EQ(value.NowValue(), 5);
    // Restoring over time does not notify; only operations do.
    EXPECT_THAT(changes, ElementsAre(Pair(5, 3)));

    // A spend from full counts a new period from the spend.
    ASSERT_TRUE(value.ChangeValue(-1));
    // The 3800 s spent full earn nothing: the period starts at T + 5000, so the unit is due at T +
    // 5600 and is still missing one second earlier.
    EXPECT_EQ(value.RestoreNextTime(), 600);
    EXPECT_EQ(value.RestoreEndTime(), T + 5600);
    now = T + 5599;
    EXPECT_EQ(value.NowValue(), 4);
}

// The second spend comes 300 s into a period. It must keep the start at T and push the end from T
// + 600 to T + 1200; restarting at T + 300 would cost the player those 300 s. At T + 1000 one unit
// is back and 400 s count towards the next, which leaves 200.
TEST_F(AutoRestore, ASpendWhileRestoringKeepsThePeriodRunning) {
    ASSERT_TRUE(value.ChangeValue(-1));
    now = T + 300;
    ASSERT_TRUE(value.ChangeValue(-1));
    EXPECT_EQ(Read(value), (Stored{3, T, T + 1200}));
    now = T + 600;
    EXPECT_EQ(value.NowValue(), 4);
    now = T + 1000;  // the 400 s past the last unit carry over
    EXPECT_EQ(value.NowValue(), 4);
    EXPECT_EQ(value.RestoreNextTime(), 200);
    EXPECT_THAT(changes, ElementsAre(Pair(5, 4), Pair(4, 3)));
}

// A refused spend returns false and must leave the value, both stamps and the change list as they
// were. Spending exactly down to 0 is allowed.
TEST_F(AutoRestore, SpendingBelowZeroChangesNothing) {
    ASSERT_TRUE(value.ChangeValue(-5));
    changes.clear();
    const Stored before = Read(value);
    now = T + 10;
    EXPECT_FALSE(value.ChangeValue(-1));
    EXPECT_EQ(value.NowValue(), 0);
    EXPECT_EQ(Read(value), before);
    EXPECT_THAT(changes, IsEmpty());
    // Nor does a sum beyond int32.
    AutoRestoreValue big(5, 600, true);
    // 5 + (max - 5) lands exactly on the largest int32, so one more unit would wrap if the sum
    // were not refused.
    ASSERT_TRUE(big.ChangeValue(std::numeric_limits<int32_t>::max() - 5));
    EXPECT_FALSE(big.ChangeValue(1));
    EXPECT_EQ(big.NowValue(), std::numeric_limits<int32_t>::max());
}

// With the third argument true the value may pass the maximum: 5 + 3 = 8, and time neither adds to
// it nor takes from it. After -2 it is 6, still over; after -3 it is 3, and restoring starts at
// that moment with two units due, ending at T + 7200.
TEST_F(AutoRestore, OverflowStaysUntilSpentBelowMax) {
    AutoRestoreValue over(5, 600, true);
    ASSERT_TRUE(over.ChangeValue(3));
    EXPECT_EQ(over.NowValue(), 8);
    EXPECT_FALSE(over.IsRestoring());
    now = T + 6000;
    EXPECT_EQ(over.NowValue(), 8);
    ASSERT_TRUE(over.ChangeValue(-2));
    EXPECT_FALSE(over.IsRestoring());  // 6 is still above the maximum
    ASSERT_TRUE(over.ChangeValue(-3));
    EXPECT_EQ(Read(over), (Stored{3, T + 6000, T + 7200}));

    // Without overflow the excess is cut, and the change still reported.
    ASSERT_TRUE(value.ChangeValue(3));
    EXPECT_EQ(value.NowValue(), 5);
    EXPECT_THAT(changes, ElementsAre(Pair(5, 5)));
}

// A current time earlier than the start gives no usable elapsed time, and the value is treated as
// full instead of waiting for the clock to catch up. Here 1 becomes 5 with the clock one second
// before T.
TEST_F(AutoRestore, ClockSetBeforeTheStartRefills) {
    ASSERT_TRUE(value.ChangeValue(-4));
    now = T - 1;
    EXPECT_EQ(value.NowValue(), 5);
    // The end stamp is left as it was; nothing reads it while full.
    EXPECT_EQ(Read(value), (Stored{5, 0, T + 2400}));
    EXPECT_EQ(value.RestoreEndTime(), 0);
}

TEST_F(AutoRestore, JsonRoundTripContinuesTheRestore) {
    ASSERT_TRUE(value.ChangeValue(-3));
    const auto json = value.ToJson();
    EXPECT_EQ(json->ToString(),
              "{\"RestoreValue\":2,\"RestoreStart\":" + std::to_string(T) +
                  ",\"RestoreEnd\":" + std::to_string(T + 1800) + "}");

    AutoRestoreValue loaded(5, 600);
    now = T + 1300;  // two units and 100 s later
    // Time that passed between saving and loading counts. 1300 s hold two periods, so 2 becomes 4
    // and the start moves to T + 1200, keeping the odd 100 s: the next unit is due in 500 s. The
    // end does not move.
    loaded.Init(*json);
    EXPECT_EQ(Read(loaded), (Stored{4, T + 1200, T + 1800}));
    EXPECT_EQ(loaded.RestoreNextTime(), 500);
}

TEST_F(AutoRestore, InitWithMissingKeysStartsFromZero) {
    AutoRestoreValue loaded(5, 600);
    // A null object is accepted and read like an empty one: value 0, start now, five units due in
    // 5 * 600 s.
    loaded.Init(Json::JObjectPtr());
    EXPECT_EQ(Read(loaded), (Stored{0, T, T + 3000}));
    auto partial = Json::JObject::New();
    partial->Set("RestoreValue", 4);
    // A second Init replaces the earlier state. With the stamps missing, one unit short of 5 gives
    // an end of T + 600.
    loaded.Init(partial);
    EXPECT_EQ(Read(loaded), (Stored{4, T, T + 600}));
}

TEST_F(AutoRestore, ExtremeStoredFormsStayDefined) {
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    auto json = Json::JObject::New();
    json->Set("RestoreValue", kMin32);
    json->Set("RestoreStart", std::numeric_limits<int64_t>::min());
    json->Set("RestoreEnd", std::numeric_limits<int64_t>::min());
    // The largest maximum and the longest period together. From the smallest int32, 2^32 - 1 units
    // are missing; times 2^31 - 1 seconds that is 2^63 - 2^32 - 2^31 + 1, which still fits int64
    // with T added. Computed in int32 it would overflow.
    AutoRestoreValue loaded(kMax32, kMax32);
    loaded.Init(json);  // a start at or before 0 is no start: restoring begins now
    EXPECT_EQ(loaded.NowValue(), kMin32);
    EXPECT_EQ(Read(loaded).start, T);
    EXPECT_EQ(loaded.RestoreNextTime(), kMax32);
    // About 2^63 s until full does not fit int32: its minimum stands for it.
    EXPECT_EQ(loaded.RestoreAllTime(), kMin32);

    json->Set("RestoreStart", std::numeric_limits<int64_t>::max());
    loaded.Init(json);  // a start in the future reads as a clock set back
    EXPECT_EQ(loaded.NowValue(), kMax32);
    EXPECT_EQ(loaded.RestoreEndTime(), 0);
}

TEST_F(AutoRestore, SettersReportOnlyRealChanges) {
    value.SetMaxValue(6);  // still 5: no report, but restoring starts
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_EQ(value.RestoreEndTime(), T + 600);
    now = T + 600;
    EXPECT_EQ(value.NowValue(), 6);

    // The second argument is the start stamp, so at T + 600 a hundred seconds have already run.
    value.SetValue(2, T + 500);
    // Maximum and period change together: 100 s at the new 100 s period give one unit, reported as
    // (2, 3). That uses up the elapsed time, so the shorter period set next finds none left over.
    value.SetConfig(4, 100);  // 2 plus one unit since T + 500
    value.SetRestoreTime(50);  // no unit yet, nothing to report
    EXPECT_THAT(changes, ElementsAre(Pair(6, 2), Pair(2, 3)));
    EXPECT_EQ(value.MaxValue(), 4);
    EXPECT_EQ(value.RestoreTime(), 50);
}

TEST_F(AutoRestore, NonPositiveRestoreTimeIsLoggedAndReadAsOneSecond) {
    std::vector<std::string> errors;
    SetLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    AutoRestoreValue zero(3, 0);
    // The sink refers to the local `errors`, so it is taken away as soon as the constructor has
    // logged.
    SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(zero.RestoreTime(), 1);
    ASSERT_TRUE(zero.ChangeValue(-3));
    now = T + 2;
    EXPECT_EQ(zero.NowValue(), 2);
}

// Holds no value of its own: a timing value given a length stamps its start on construction, so
// the tests build theirs after SetUp has installed the clock.
class AutoTiming : public ClockFixture {
protected:
    const int64_t T = now;
};

// The first run ends at T + 3600. Adding 3600 at T + 600 moves the end to T + 7200, so 6600 s
// remain, and the start stays at T. The second report begins at the 3000 s left at that moment,
// not at the 3600 first given.
TEST_F(AutoTiming, ExtendingARunAddsToItsEnd) {
    AutoTimingValue timing;
    Changes changes;
    timing.OnChange = [&](int64_t from, int64_t to) { changes.emplace_back(from, to); };
    ASSERT_TRUE(timing.ChangeValue(3600));
    now = T + 600;
    EXPECT_EQ(timing.RemainTime(), 3000);
    ASSERT_TRUE(timing.ChangeValue(3600));
    EXPECT_EQ(timing.RemainTime(), 6600);
    EXPECT_EQ(timing.TimingStart(), T);
    EXPECT_THAT(changes, ElementsAre(Pair(0, 3600), Pair(3000, 6600)));
}

TEST_F(AutoTiming, AnExpiredRunStartsAfreshFromNow) {
    AutoTimingValue timing(100);
    EXPECT_EQ(timing.RemainTime(), 100);
    // The end itself is already outside the run.
    now = T + 100;
    EXPECT_FALSE(timing.IsRemain());
    now = T + 500;
    // Added to the old end of T + 100, these 60 s would have been over long ago; the run starts at
    // T + 500 instead and ends at T + 560.
    ASSERT_TRUE(timing.ChangeValue(60));
    EXPECT_EQ(timing.TimingStart(), T + 500);
    EXPECT_EQ(timing.RemainTime(), 60);
    now = T + 400;  // clock set back: the end still stands
    // The remainder is the end minus the current time, so it can exceed the 60 s granted.
    EXPECT_EQ(timing.RemainTime(), 160);
}

TEST_F(AutoTiming, JsonRoundTrip) {
    AutoTimingValue timing(3600);
    const auto json = timing.ToJson();
    EXPECT_EQ(json->ToString(), "{\"TimingStart\":" + std::to_string(T) +
                                    ",\"TimingEnd\":" + std::to_string(T + 3600) + "}");
    AutoTimingValue loaded;
    now = T + 1000;
    loaded.Init(json);
    EXPECT_EQ(loaded.RemainTime(), 2600);
    // An object without the keys clears the run loaded before it. The remainder is then 0, not a
    // large negative number.
    loaded.Init(Json::JObject());
    EXPECT_EQ(loaded.TimingEnd(), 0);
    EXPECT_EQ(loaded.RemainTime(), 0);
}

}  // namespace
}  // namespace Tovalen::Plugin::Util::Test
