/*
 * Converts between calendar fields and one count of seconds since 0001-01-01. Make goes through
 * DaysFromCivil, and the date getters go back through CivilFromDays on each call; the time of day
 * needs only division and remainder. Values from outside are range-checked before a DateTime is
 * built, which keeps seconds_ within 0..kMaxSeconds. The divisions rely on that, since C++ rounds
 * toward zero and would give wrong days for a negative count.
 */
#include "Tovalen/Plugin/Util/DateTime.h"

#include <fmt/format.h>

#include <ostream>

namespace Tovalen::Plugin::Util {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 0000-03-01 (the start of the shifted calendar below) to
// 0001-01-01, so that day 0 of our own count is 0001-01-01.
constexpr int64_t kDaysFromShiftedEpoch = 306;

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1..12, as it indexes the table.
int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Day count of a date since 0001-01-01, for years >= 1. The year is shifted
// to start in March so that the leap day falls at its end.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February belong to the previous shifted year, as its months 10 and 11.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = year / 400;  // year >= 0 here
    const int64_t yearOfEra = year - era * 400;
    // Five months from March on have 153 days, and the rounding places the 31-day months
    // correctly. January 1 gives (153 * 10 + 2) / 5 = 306, which is why 0001-01-01 comes out as
    // day 0.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kDaysFromShiftedEpoch;
}

struct Civil {
    int32_t year;
    int32_t month;
    int32_t day;
};

// The inverse of DaysFromCivil, for days >= 0.
Civil CivilFromDays(int64_t days) {
    days += kDaysFromShiftedEpoch;
    const int64_t era = days / 146097;  // days >= 0 here
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of
    // the 400 years: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // mp counts months from March = 0. Day 306 of the shifted year gives mp 10 and day 1, so
    // January 1, and the year moves up by one again.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

}  // namespace

bool DateTime::IsValid(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                       int32_t second) {
    // The month test must come before DaysInMonth, which the short-circuit then never calls with a
    // bad month.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

std::optional<DateTime> DateTime::Make(int32_t year, int32_t month, int32_t day, int32_t hour,
                                       int32_t minute, int32_t second) {
    if (!IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    // 1970-01-01 is day 719162, which times 86400 gives exactly kSecondsTo1970.
    return DateTime(DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 +
                    minute * 60 + second);
}

std::optional<DateTime> DateTime::TryFromSeconds(int64_t seconds) {
    if (seconds < 0 || seconds > kMaxSeconds) return std::nullopt;
    return DateTime(seconds);
}

std::optional<DateTime> DateTime::TryFromWallSeconds(int64_t secondsSince1970) {
    // Checked before adding, so an extreme input cannot overflow the sum.
    if (secondsSince1970 < -kSecondsTo1970 || secondsSince1970 > kMaxSeconds - kSecondsTo1970) {
        return std::nullopt;
    }
    return DateTime(secondsSince1970 + kSecondsTo1970);
}

// Min is also a valid date-time, so a caller that must tell the two cases apart needs the Try
// form.
DateTime DateTime::FromWallSeconds(int64_t secondsSince1970) {
    return TryFromWallSeconds(secondsSince1970).value_or(Min);
}

int32_t DateTime::Year() const { return CivilFromDays(seconds_ / kSecondsPerDay).year; }
int32_t DateTime::Month() const { return CivilFromDays(seconds_ / kSecondsPerDay).month; }
int32_t DateTime::Day() const { return CivilFromDays(seconds_ / kSecondsPerDay).day; }
int32_t DateTime::Hour() const { return static_cast<int32_t>(seconds_ % kSecondsPerDay / 3600); }
int32_t DateTime::Minute() const { return static_cast<int32_t>(seconds_ % 3600 / 60); }
int32_t DateTime::Second() const { return static_cast<int32_t>(seconds_ % 60); }

// The + 1 moves day 0 to Monday = 1. 1970-01-01 gives 719163 % 7 = 4, a Thursday.
DayOfWeek DateTime::GetDayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((seconds_ / kSecondsPerDay + 1) % 7);
}

// The distance from January 1 of the same year, plus one so that January 1 itself is day 1.
int32_t DateTime::DayOfYear() const {
    const int64_t days = seconds_ / kSecondsPerDay;
    return static_cast<int32_t>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1) + 1);
}

DateTime DateTime::Date() const { return DateTime(seconds_ - seconds_ % kSecondsPerDay); }

std::optional<DateTime> DateTime::TryAddSeconds(int64_t seconds) const {
    // seconds_ is within 0..kMaxSeconds, so checking the distance to either
    // end avoids an overflowing sum.
    if (seconds < -seconds_ || seconds > kMaxSeconds - seconds_) return std::nullopt;
    return DateTime(seconds_ + seconds);
}

DateTime DateTime::AddSeconds(int64_t seconds) const { return TryAddSeconds(seconds).value_or(Min); }

DateTime DateTime::AddDays(int64_t days) const {
    // This bound only keeps the product below from overflowing; AddSeconds makes the exact range
    // check. It is 3652059 days, one more than the distance from the first valid day to the last.
    constexpr int64_t kMaxDays = kMaxSeconds / kSecondsPerDay + 1;
    if (days < -kMaxDays || days > kMaxDays) return Min;
    return AddSeconds(days * kSecondsPerDay);
}

std::string DateTime::ToString() const {
    // Converts once for all three date fields, where Year, Month and Day would each repeat the
    // work.
    const Civil c = CivilFromDays(seconds_ / kSecondsPerDay);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, Hour(),
                       Minute(), Second());
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) { return out << value.ToString(); }

}  // namespace Tovalen::Plugin::Util
