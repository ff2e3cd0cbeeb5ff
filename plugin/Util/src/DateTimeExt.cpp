#include "Tovalen/Plugin/Util/DateTimeExt.h"

#include "Tovalen/Plugin/Util/DeviceClock.h"

namespace Tovalen::Plugin::Util {

DateTime DateTimeExt::Epoch() { return DeviceClock::ToLocal(0); }

int64_t DateTimeExt::ToTimeStamp(const DateTime& dateTime) { return dateTime - Epoch(); }

DateTime DateTimeExt::ToDateTime(int64_t stamp) {
    // AddSeconds checks the range before adding, so any int64 is safe here.
    return Epoch().AddSeconds(stamp);
}

int32_t DateTimeExt::GetDayOfWeek(const DateTime& dateTime) {
    const auto day = static_cast<int32_t>(dateTime.GetDayOfWeek());
    return day == 0 ? 7 : day;
}

}  // namespace Tovalen::Plugin::Util
