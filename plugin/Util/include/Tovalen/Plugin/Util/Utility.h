#pragma once
// Static helpers the whole game relies on: time stamps (see DateTimeExt for
// what a stamp is), countdown and number texts, the localisation lookup,
// list shuffling and number lists.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Tovalen/Plugin/Util/DateTime.h"

namespace Tovalen::Plugin::Util {

// UtilityToList met a part that is not an int32 decimal number.
class ListFormatException : public std::runtime_error {
public:
    ListFormatException(std::string_view text, std::size_t partIndex, std::string_view part);
    // Zero-based position of the bad part among the comma-separated parts.
    std::size_t PartIndex() const { return partIndex_; }

private:
    std::size_t partIndex_;
};

class Utility {
public:
    // Looks up the localised text of a key; the client installs it.
    using Localizer = std::function<std::string(std::string_view)>;
    // The generator a shuffle is drawn from when none is given.
    using ShuffleEngine = std::mt19937_64;

    Utility() = delete;

    // --- time stamps (seconds; local wall clock, see DateTimeExt) -----------
    static int64_t Stamp_TimeToStamp(const DateTime& dateTime);
    static DateTime Stamp_StampToTime(int64_t stamp);  // DateTime::Min when out of range
    // The day number of the date: whole days from 1970-01-01 to the date's
    // midnight, zone-free. All times of one day share it, before 1970 too.
    static int32_t Stamp_TimeToDayStamp(const DateTime& dateTime);
    static int64_t Stamp_NowDateTime();
    static int32_t Stamp_NowDateDay();
    static int64_t Stamp_Today_00_00_00();
    static int64_t Stamp_Today_23_59_59();
    static int64_t Stamp_Date_00_00_00(const DateTime& dateTime);
    static int64_t Stamp_Date_23_59_59(const DateTime& dateTime);
    // The stamp of local midnight on the local day of the network time
    // (DeviceClock::NetworkUnixSeconds, the device time until the clock
    // module installs its source).
    static int64_t Net_Stamp_Today_00_00_00();

    // --- texts -------------------------------------------------------------
    // The localised text of str; str itself while no localiser is installed.
    static std::string Kit_Local(std::string_view str);
    // An empty localiser removes it.
    static void SetLocalizer(Localizer localizer);

    // Countdown "hh:mm:ss" (from one hour on, or always when isFull) or
    // "mm:ss"; hours grow past two digits as needed. Fractions of a second
    // are dropped; a negative or NaN time shows as zero.
    static std::string Kit_NumToTime(double time, bool isFull);
    static std::string Kit_NumToTime(int32_t time, bool isFull);
    static std::string Kit_NumToTime(int64_t time, bool isFull);
    // Under an hour: Kit_NumToTime. Under a day: the localised
    // "{0}h {1}m {2}s". From a day on: the localised "{0}d {1}h {2}m".
    static std::string Kit_NumToDay(double time, bool isFull);
    static std::string Kit_NumToDay(int32_t time, bool isFull);
    static std::string Kit_NumToDay(int64_t time, bool isFull);
    // 2500 -> "2K" (fixNum 0), 1500 -> "1.5K" (fixNum 1), 999.5 -> "1000":
    // rounded to fixNum decimals with ties to even, shortest text, no
    // trailing zeros. fixNum is clamped to 0..15; a non-finite num gives "0".
    static std::string Kit_FormatBigNum(double num, int32_t fixNum);

    // --- lists -------------------------------------------------------------
    // Comma-separated int32 decimals ("3, -1,+7"); blanks around a part are
    // allowed. "" gives an empty list; anything else that is not a number
    // (an empty part, "1,,2", "1,", "x", "  ", out of int32 range) throws
    // ListFormatException.
    static std::vector<int32_t> UtilityToList(std::string_view text);

    // Fisher-Yates: for n from the count down to 2, draw k uniformly in
    // 0..n-1 and swap the elements at k and n-1. The default form draws from
    // a fresh generator seeded by NewShuffleSeed.
    template <std::ranges::random_access_range R>
        requires std::ranges::sized_range<R>
    static void Shuffle(R&& list) {
        Shuffle(list, NewShuffleSeed());
    }
    template <std::ranges::random_access_range R>
        requires std::ranges::sized_range<R>
    static void Shuffle(R&& list, uint64_t seed) {
        ShuffleEngine engine(seed);
        Shuffle(list, engine);
    }
    // Any generator of full 64-bit words (std::mt19937_64, a test's script).
    template <std::ranges::random_access_range R, std::uniform_random_bit_generator G>
        requires std::ranges::sized_range<R>
    static void Shuffle(R&& list, G& generator) {
        using std::ranges::swap;
        auto first = std::ranges::begin(list);
        for (auto n = static_cast<uint64_t>(std::ranges::size(list)); n >= 2; --n) {
            const uint64_t k = UniformBelow(generator, n);
            swap(first[static_cast<std::ptrdiff_t>(k)], first[static_cast<std::ptrdiff_t>(n - 1)]);
        }
    }
    // A seed from the device clock mixed with a per-process count, so two
    // shuffles within the same second differ, while a run with a set device
    // time (tests, --time) repeats exactly.
    static uint64_t NewShuffleSeed();

    // Uniform in 0..n-1 by rejection, so the result is unbiased and the same
    // for a given generator on every standard library. n = 0 gives 0.
    template <std::uniform_random_bit_generator G>
    static uint64_t UniformBelow(G& generator, uint64_t n) {
        static_assert(G::min() == 0 && G::max() == std::numeric_limits<uint64_t>::max(),
                      "UniformBelow needs a generator of full 64-bit words");
        if (n == 0) return 0;
        // 2^64 mod n: the low words that would favour small results.
        const uint64_t reject = (uint64_t{0} - n) % n;
        for (;;) {
            const uint64_t word = static_cast<uint64_t>(generator());
            if (word >= reject) return word % n;
        }
    }
};

}  // namespace Tovalen::Plugin::Util
