#pragma once
// A local (wall-clock) date-time: year, month, day, hour, minute, second of
// the proleptic Gregorian calendar, with no time zone attached. Valid years
// are 1..9999; whole seconds only.
//
// Stored as seconds since 0001-01-01 00:00:00, so comparison and arithmetic
// are plain integer operations. Anything that would leave the valid range
// gives DateTime::Min (the library's rule: a value that overflows gives the
// minimum of its type); the Try forms say so with std::nullopt instead.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace Tovalen::Plugin::Util {

// Sunday is 0, as in the C library's tm_wday. DateTimeExt::GetDayOfWeek
// gives the Monday = 1 .. Sunday = 7 form.
enum class DayOfWeek : int32_t {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6,
};

class DateTime {
public:
    // 0001-01-01 00:00:00 and 9999-12-31 23:59:59.
    static const DateTime Min;
    static const DateTime Max;

    // Seconds from 0001-01-01 00:00:00 to 1970-01-01 00:00:00.
    static constexpr int64_t kSecondsTo1970 = 62135596800;
    // Seconds in the whole valid range, Min to Max.
    static constexpr int64_t kMaxSeconds = 315537897599;

    constexpr DateTime() = default;  // Min

    // Checked construction: nullopt for a month outside 1..12, a day that the
    // month does not have, hour/minute/second outside 0..23/0..59/0..59, or a
    // year outside 1..9999.
    static std::optional<DateTime> Make(int32_t year, int32_t month, int32_t day,
                                        int32_t hour = 0, int32_t minute = 0,
                                        int32_t second = 0);
    static bool IsValid(int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                        int32_t minute = 0, int32_t second = 0);

    // Seconds since 0001-01-01 00:00:00; nullopt outside 0..kMaxSeconds.
    static std::optional<DateTime> TryFromSeconds(int64_t seconds);
    int64_t Seconds() const { return seconds_; }

    // The same wall time as seconds since 1970-01-01 00:00:00 of the same
    // calendar: no time zone is involved in either direction.
    static std::optional<DateTime> TryFromWallSeconds(int64_t secondsSince1970);
    static DateTime FromWallSeconds(int64_t secondsSince1970);  // Min when out of range
    int64_t WallSeconds() const { return seconds_ - kSecondsTo1970; }

    int32_t Year() const;
    int32_t Month() const;   // 1..12
    int32_t Day() const;     // 1..31
    int32_t Hour() const;    // 0..23
    int32_t Minute() const;  // 0..59
    int32_t Second() const;  // 0..59
    DayOfWeek GetDayOfWeek() const;
    int32_t DayOfYear() const;  // 1..366

    // Midnight at the start of the same day.
    DateTime Date() const;

    // Seconds may be negative. Out of range: nullopt / Min.
    std::optional<DateTime> TryAddSeconds(int64_t seconds) const;
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddDays(int64_t days) const;

    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
    // Whole seconds from b to a (never overflows: the range is ~3.2e11 s).
    friend constexpr int64_t operator-(const DateTime& a, const DateTime& b) {
        return a.seconds_ - b.seconds_;
    }

private:
    constexpr explicit DateTime(int64_t seconds) : seconds_(seconds) {}

    int64_t seconds_ = 0;
};

inline constexpr DateTime DateTime::Min{};
inline constexpr DateTime DateTime::Max{DateTime::kMaxSeconds};

std::ostream& operator<<(std::ostream& out, const DateTime& value);

}  // namespace Tovalen::Plugin::Util
