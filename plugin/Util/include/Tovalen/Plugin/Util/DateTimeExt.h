#pragma once
// Time stamps: whole seconds since 1970-01-01 00:00, counted on the local
// wall clock. The epoch is 1970-01-01 00:00 UTC shown in the device's zone
// (in Berlin 1970-01-01 01:00), and a stamp is a local date-time minus that
// epoch. A stamp of "now" therefore equals Unix time only while the zone's
// offset is the one it had in 1970: during Berlin's summer time it runs an
// hour ahead, and it jumps by the change of offset when clocks change.

#include <cstdint>

#include "Tovalen/Plugin/Util/DateTime.h"

namespace Tovalen::Plugin::Util {

class DateTimeExt {
public:
    DateTimeExt() = delete;

    // 1970-01-01 00:00 UTC as a local wall time of the device's zone.
    static DateTime Epoch();

    // The stamp of a local date-time. Every DateTime has one (no overflow).
    static int64_t ToTimeStamp(const DateTime& dateTime);
    // The local date-time of a stamp; DateTime::Min when it lies outside
    // years 1..9999 (the overflow rule: the minimum of the type).
    static DateTime ToDateTime(int64_t stamp);

    // 1 for Monday .. 7 for Sunday.
    static int32_t GetDayOfWeek(const DateTime& dateTime);
};

}  // namespace Tovalen::Plugin::Util
