/*
 * Turns times, numbers and lists into the forms the game shows or stores. Stamps are wall-clock
 * seconds built from DeviceClock and DateTimeExt, so they follow the device's zone. The countdown
 * overloads first reduce their input to non-negative whole seconds and then share one formatter,
 * whose unit texts pass through the installed localizer. The localizer and the seed counter are
 * process-wide state without locks.
 */
#include "Tovalen/Plugin/Util/Utility.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "Tovalen/Plugin/Util/DateTimeExt.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::Plugin::Util {
namespace {

constexpr int64_t kDay = 86400;

Utility::Localizer& LocalizerSlot() {
    static Utility::Localizer localizer;
    return localizer;
}

// --- countdowns ----------------------------------------------------------
// Whole seconds of a time; negative and NaN are zero, beyond int64 saturates.
int64_t WholeSeconds(double time) {
    // Written as a negated comparison because NaN compares false with everything and so lands here
    // too.
    if (!(time > 0)) return 0;
    // As a double this literal is 2^63, the first value that does not fit; casting it or anything
    // larger to int64 would be undefined.
    if (time >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(time);
}
int64_t WholeSeconds(int64_t time) { return time > 0 ? time : 0; }

// With t whole seconds, the minutes of (time - hours * 3600) are those of
// (t mod 3600): the dropped fraction is below a second and never reaches the
// next minute. So every overload can work on t alone.
std::string NumToTime(int64_t t, bool isFull) {
    // 3725 gives "01:02:05"; 125 gives "02:05", or "00:02:05" with isFull. Hours are not capped,
    // so 360000 gives "100:00:00".
    const int64_t hours = t / 3600;
    const int64_t minutes = t % 3600 / 60;
    const int64_t seconds = t % 60;
    if (t >= 3600 || isFull) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

// Picks the two or three largest useful units. Without a localizer, 90061 gives "1d 1h 1m" with
// its last second dropped, and 3725 gives "1h 2m 5s". Below an hour it becomes a clock text, the
// one case where isFull matters.
std::string NumToDay(int64_t t, bool isFull) {
    const int64_t days = t / kDay;
    const int64_t r = t - days * kDay;
    if (days == 0) {
        if (r < 3600) return NumToTime(t, isFull);
        return Format(Utility::Kit_Local("{0}h {1}m {2}s"), r / 3600, r % 3600 / 60, t % 60);
    }
    return Format(Utility::Kit_Local("{0}d {1}h {2}m"), days, r / 3600, r % 3600 / 60);
}

// --- big numbers ---------------------------------------------------------
double RoundHalfEven(double x) {
    const double rounded = std::round(x);  // halves away from zero
    // An exact half goes to the even neighbour: 2.5 becomes 2 * round(1.25) = 2, and 3.5 becomes 2
    // * round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return rounded;
}

// Scale, round, scale back; from 1e16 on a double has no fraction left.
double RoundToDigits(double value, int32_t digits) {
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits == 0) return RoundHalfEven(value);
    if (std::fabs(value) >= 1e16) return value;
    // digits must lie in 0..15, the range of the table; Kit_FormatBigNum clamps it before calling.
    const double scale = kPow10[digits];
    return RoundHalfEven(value * scale) / scale;
}

std::string NumberText(double value) {
    return fmt::format("{}", value + 0.0);  // + 0.0 turns -0 into 0
}

struct BigUnit {
    double threshold;
    const char* suffix;
};
// Largest first. The last step is 10^26, not 10^27.
constexpr BigUnit kBigUnits[] = {
    {1e26, "AE"}, {1e24, "AD"}, {1e21, "AC"}, {1e18, "AB"}, {1e15, "AA"},
    {1e12, "T"},  {1e9, "B"},   {1e6, "M"},   {1e3, "K"},
};

// --- lists ---------------------------------------------------------------
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int32_t> ParseInt32(std::string_view part) {
    part = Trim(part);
    // from_chars takes '-' but not '+'; a sign must be followed by a digit.
    if (!part.empty() && part.front() == '+') {
        part.remove_prefix(1);
        // Without this check "+-5" would pass, because from_chars accepts the minus that is left.
        if (!part.empty() && part.front() == '-') return std::nullopt;
    }
    if (part.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Parsing must use up the whole part, so "12x" is refused, and so is 2147483648, which is out
    // of range.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

// partIndex counts from zero, so the second part of the list is reported as part 1.
ListFormatException::ListFormatException(std::string_view text, std::size_t partIndex,
                                         std::string_view part)
    : std::runtime_error(fmt::format("UtilityToList: part {} (\"{}\") of \"{}\" is not an int32 number",
                                     partIndex, part, text)),
      partIndex_(partIndex) {}

// --- time stamps ---------------------------------------------------------

int64_t Utility::Stamp_TimeToStamp(const DateTime& dateTime) {
    return DateTimeExt::ToTimeStamp(dateTime);
}

DateTime Utility::Stamp_StampToTime(int64_t stamp) { return DateTimeExt::ToDateTime(stamp); }

int32_t Utility::Stamp_TimeToDayStamp(const DateTime& dateTime) {
    // Within years 1..9999 the day count stays near +-2.9 million.
    const DateTime epoch = *DateTime::Make(1970, 1, 1);
    // Both sides are midnights, so the division is exact on either side of 1970: 1970-01-02 gives
    // 1 and 1969-12-31 gives -1. The count starts at the calendar date 1970-01-01, whereas second
    // stamps start at DateTimeExt::Epoch(), which includes the zone's offset.
    return static_cast<int32_t>((dateTime.Date() - epoch) / kDay);
}

int64_t Utility::Stamp_NowDateTime() { return DateTimeExt::ToTimeStamp(DeviceClock::NowLocal()); }

int32_t Utility::Stamp_NowDateDay() { return Stamp_TimeToDayStamp(DeviceClock::NowLocal()); }

int64_t Utility::Stamp_Today_00_00_00() { return Stamp_Date_00_00_00(DeviceClock::NowLocal()); }

int64_t Utility::Stamp_Today_23_59_59() { return Stamp_Date_23_59_59(DeviceClock::NowLocal()); }

int64_t Utility::Stamp_Date_00_00_00(const DateTime& dateTime) {
    return DateTimeExt::ToTimeStamp(dateTime.Date());
}

int64_t Utility::Stamp_Date_23_59_59(const DateTime& dateTime) {
    // Stamps are wall-clock seconds, so this is midnight + 86399 even on a
    // day whose clocks change.
    return DateTimeExt::ToTimeStamp(dateTime.Date()) + (kDay - 1);
}

int64_t Utility::Net_Stamp_Today_00_00_00() {
    // The network clock supplies the instant, but the device's zone still decides which day it
    // falls in.
    return Stamp_Date_00_00_00(DeviceClock::ToLocal(DeviceClock::NetworkUnixSeconds()));
}

// --- texts -----------------------------------------------------------------

std::string Utility::Kit_Local(std::string_view str) {
    const auto& localizer = LocalizerSlot();
    // With no localizer the text itself is returned, so each key must also be a usable pattern.
    return localizer ? localizer(str) : std::string(str);
}

void Utility::SetLocalizer(Localizer localizer) { LocalizerSlot() = std::move(localizer); }

std::string Utility::Kit_NumToTime(double time, bool isFull) {
    return NumToTime(WholeSeconds(time), isFull);
}
std::string Utility::Kit_NumToTime(int32_t time, bool isFull) {
    // The widening picks the int64 overload; a plain int32 would be ambiguous between int64 and
    // double.
    return NumToTime(WholeSeconds(int64_t{time}), isFull);
}
std::string Utility::Kit_NumToTime(int64_t time, bool isFull) {
    return NumToTime(WholeSeconds(time), isFull);
}

std::string Utility::Kit_NumToDay(double time, bool isFull) {
    return NumToDay(WholeSeconds(time), isFull);
}
std::string Utility::Kit_NumToDay(int32_t time, bool isFull) {
    return NumToDay(WholeSeconds(int64_t{time}), isFull);
}
std::string Utility::Kit_NumToDay(int64_t time, bool isFull) {
    return NumToDay(WholeSeconds(time), isFull);
}

// The first threshold reached picks the unit: 1234567 with fixNum 2 is 1.234567 million and gives
// "1.23M". The unit is chosen before rounding, so 999999 with fixNum 0 rounds to 1000 and keeps
// the K. Negative numbers reach no threshold and are just rounded to a whole number.
std::string Utility::Kit_FormatBigNum(double num, int32_t fixNum) {
    if (!std::isfinite(num)) return "0";
    const int32_t digits = std::clamp(fixNum, 0, 15);
    for (const BigUnit& unit : kBigUnits) {
        if (num >= unit.threshold) {
            return NumberText(RoundToDigits(num / unit.threshold, digits)) + unit.suffix;
        }
    }
    return NumberText(RoundHalfEven(num));
}

// --- lists -----------------------------------------------------------------

std::vector<int32_t> Utility::UtilityToList(std::string_view text) {
    std::vector<int32_t> list;
    if (text.empty()) return list;
    std::string_view rest = text;
    for (std::size_t index = 0;; ++index) {
        const std::size_t comma = rest.find(',');
        // When no comma is left, comma is npos and substr takes everything that remains. Empty
        // parts are errors: "1,,2" throws for part 1, and so does "1,". Only a wholly empty text
        // gives an empty list.
        const std::string_view part = rest.substr(0, comma);
        const auto value = ParseInt32(part);
        if (!value) throw ListFormatException(text, index, part);
        list.push_back(*value);
        if (comma == std::string_view::npos) return list;
        rest.remove_prefix(comma + 1);
    }
}

uint64_t Utility::NewShuffleSeed() {
    static uint64_t count = 0;
    // splitmix64 of (clock, count): neighbouring inputs give unrelated seeds.
    uint64_t z = static_cast<uint64_t>(DeviceClock::NowUnixSeconds()) * 0x9E3779B97F4A7C15ull +
                 ++count * 0xBF58476D1CE4E5B9ull;
    // Each mixing step is reversible, so within one clock second different counts cannot give the
    // same seed.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace Tovalen::Plugin::Util
