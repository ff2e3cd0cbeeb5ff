/*
 * Checks calendar arithmetic on DateTime: which dates can be made, how seconds and days are added,
 * and what happens at the ends of the range. Construction is table-driven, and a walk through the
 * whole calendar compares DateTime with a plain year, month and day counter. The remaining tests
 * pin single results, including the weekday numbering of DateTimeExt, which differs from
 * DateTime's own for Sundays.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ClockFixture.h"
#include "Tovalen/Plugin/Util/DateTime.h"
#include "Tovalen/Plugin/Util/DateTimeExt.h"

namespace Tovalen::Plugin::Util::Test {
namespace {

struct DateCase {
    int32_t year, month, day, hour, minute, second;
    bool valid;
};

// One test per row. A row marked invalid ends after the has_value check, since there are no fields
// to compare.
class DateTimeMake : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTimeMake, AcceptsOnlyRealDates) {
    const DateCase& c = GetParam();
    const auto made = DateTime::Make(c.year, c.month, c.day, c.hour, c.minute, c.second);
    ASSERT_EQ(made.has_value(), c.valid);
    if (!made) return;
    EXPECT_EQ(made->Year(), c.year);
    EXPECT_EQ(made->Month(), c.month);
    EXPECT_EQ(made->Day(), c.day);
    EXPECT_EQ(made->Hour(), c.hour);
    EXPECT_EQ(made->Minute(), c.minute);
    EXPECT_EQ(made->Second(), c.second);
}

// The valid rows include both ends of the range and two leap days. 2000 is a leap year because 400
// divides it, while 1900 is not, being divisible by 100 but not by 400. Each invalid row has one
// field out of range.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeMake,
                         ::testing::Values(DateCase{1, 1, 1, 0, 0, 0, true},
                                           DateCase{9999, 12, 31, 23, 59, 59, true},
                                           DateCase{2024, 2, 29, 12, 0, 0, true},
                                           DateCase{2000, 2, 29, 0, 0, 0, true},
                                           DateCase{1900, 2, 29, 0, 0, 0, false},
                                           DateCase{2023, 2, 29, 0, 0, 0, false},
                                           DateCase{2024, 4, 31, 0, 0, 0, false},
                                           DateCase{0, 12, 31, 0, 0, 0, false},
                                           DateCase{10000, 1, 1, 0, 0, 0, false},
                                           DateCase{2024, 0, 1, 0, 0, 0, false},
                                           DateCase{2024, 13, 1, 0, 0, 0, false},
                                           DateCase{2024, 1, 0, 0, 0, 0, false},
                                           DateCase{2024, 1, 1, 24, 0, 0, false},
                                           DateCase{2024, 1, 1, 0, 60, 0, false},
                                           DateCase{2024, 1, 1, 0, 0, -1, false}));

TEST(DateTime, EveryDayFollowsTheCalendarFromMinToMax) {
    // Walks the whole range a day at a time: the civil conversion must agree
    // with simple calendar stepping on every single day.
    DateTime day = DateTime::Min;
    int32_t y = 1, m = 1, d = 1;
    int32_t weekday = 1;  // 0001-01-01 was a Monday
    int64_t count = 0;
    for (;;) {
        // FAIL leaves the test at the first mismatch; carrying on would report nearly each later
        // day as well.
        if (day.Year() != y || day.Month() != m || day.Day() != d ||
            static_cast<int32_t>(day.GetDayOfWeek()) != weekday) {
            FAIL() << day << " where " << y << "-" << m << "-" << d << " (weekday " << weekday
                   << ") was due";
        }
        ++count;
        // Leaves before stepping, so the last day is counted and `day` still stands on it for the
        // check after the loop.
        if (y == 9999 && m == 12 && d == 31) break;
        // Month lengths come from DateTime's own IsValid, so the comparison alone would miss a
        // fault shared by both. The day count below is the independent check.
        if (!DateTime::IsValid(y, m, d + 1)) {
            d = 1;
            if (++m == 13) {
                m = 1;
                ++y;
            }
        } else {
            ++d;
        }
        // Sunday is 0 here: 6 + 1 wraps to 0.
        weekday = (weekday + 1) % 7;
        day = day.AddDays(1);
    }
    // 9999 * 365 = 3649635 days plus 2424 leap days (2499 - 99 + 24).
    EXPECT_EQ(count, 3652059);
    EXPECT_EQ(day.AddSeconds(86399), DateTime::Max);
}

// Min doubles as the failure result, so a caller that must tell failure from a true Min needs the
// Try forms, which come back empty. The int64 extremes require the range check to work without
// overflowing, also where days are turned into seconds.
TEST(DateTime, OutOfRangeGivesMin) {
    EXPECT_EQ(DateTime::Max.AddSeconds(1), DateTime::Min);
    EXPECT_FALSE(DateTime::Max.TryAddSeconds(1));
    EXPECT_FALSE(DateTime::Min.TryAddSeconds(-1));
    EXPECT_EQ(D(2024, 1, 1).AddSeconds(std::numeric_limits<int64_t>::max()), DateTime::Min);
    EXPECT_EQ(D(2024, 1, 1).AddSeconds(std::numeric_limits<int64_t>::min()), DateTime::Min);
    EXPECT_EQ(D(2024, 1, 1).AddDays(std::numeric_limits<int64_t>::max()), DateTime::Min);
    EXPECT_EQ(DateTime::FromWallSeconds(std::numeric_limits<int64_t>::min()), DateTime::Min);
    EXPECT_EQ(DateTime::FromWallSeconds(std::numeric_limits<int64_t>::max()), DateTime::Min);
    EXPECT_FALSE(DateTime::TryFromSeconds(-1));
    // kMaxSeconds is itself the last valid count, as it equals Max - Min, so one more is the first
    // to be refused.
    EXPECT_FALSE(DateTime::TryFromSeconds(DateTime::kMaxSeconds + 1));
}

TEST(DateTime, ArithmeticAndComparison) {
    const DateTime a = D(2024, 2, 28, 23, 59, 30);
    const DateTime b = a.AddSeconds(31);
    EXPECT_EQ(b, D(2024, 2, 29, 0, 0, 1));
    EXPECT_EQ(b - a, 31);
    EXPECT_LT(a, b);
    EXPECT_EQ(b.Date(), D(2024, 2, 29));
    EXPECT_EQ(D(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::FromWallSeconds(0), D(1970, 1, 1));
    // Wall seconds count from 1970 and go negative before it, unlike the count TryFromSeconds
    // takes, which starts at 0.
    EXPECT_EQ(D(1969, 12, 31, 23, 59, 59).WallSeconds(), -1);
    EXPECT_EQ(DateTime::Max - DateTime::Min, DateTime::kMaxSeconds);
    EXPECT_EQ(a.ToString(), "2024-02-28 23:59:30");
}

TEST(DateTimeExt, GetDayOfWeekRunsMondayOneToSundaySeven) {
    // Sunday must come out as 7 where GetDayOfWeek on DateTime gives 0, and the last second of the
    // day still belongs to it.
    EXPECT_EQ(DateTimeExt::GetDayOfWeek(D(2024, 3, 31, 23, 59, 59)), 7);  // a Sunday
    EXPECT_EQ(DateTimeExt::GetDayOfWeek(D(2024, 4, 1)), 1);
    EXPECT_EQ(DateTimeExt::GetDayOfWeek(D(2024, 4, 6)), 6);
    EXPECT_EQ(DateTimeExt::GetDayOfWeek(D(1970, 1, 1)), 4);
}

}  // namespace
}  // namespace Tovalen::Plugin::Util::Test
