#include "Tovalen/Plugin/Util/TimeZone.h"

#include <ctime>
#include <limits>

namespace Tovalen::Plugin::Util {
namespace {

constexpr int64_t kDay = 86400;
// Far enough inside int64 that wall +- a day +- any real offset cannot
// overflow; beyond it the neighbouring offsets are simply not probed.
constexpr int64_t kProbeLimit = std::numeric_limits<int64_t>::max() / 2;

}  // namespace

int32_t TimeZone::OffsetAtLocal(int64_t localWallSeconds) const {
    if (localWallSeconds > kProbeLimit || localWallSeconds < -kProbeLimit) {
        return OffsetAtUtc(localWallSeconds);
    }
    // The offsets a day before and a day after bracket any single change.
    const int32_t before = OffsetAtUtc(localWallSeconds - kDay);
    const int32_t after = OffsetAtUtc(localWallSeconds + kDay);
    // An offset fits when the instant it implies shows this wall time.
    const auto fits = [&](int32_t offset) {
        return OffsetAtUtc(localWallSeconds - offset) == offset;
    };
    if (fits(before)) return before;  // also the first occurrence of an ambiguous time
    if (fits(after)) return after;
    return before;  // in a gap
}

int32_t SystemTimeZone::OffsetAtUtc(int64_t unixSeconds) const {
    if (unixSeconds < std::numeric_limits<std::time_t>::min() ||
        unixSeconds > std::numeric_limits<std::time_t>::max()) {
        return 0;
    }
    tzset();  // localtime_r need not re-read TZ by itself
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace Tovalen::Plugin::Util
