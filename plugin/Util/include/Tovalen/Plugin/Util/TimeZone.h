#pragma once
// The device's time zone, as the device clock sees it.
//
// Offsets are local minus UTC, in seconds (Berlin in winter: +3600). Instants
// are Unix seconds; a local wall time is given as seconds since 1970-01-01
// 00:00:00 of the wall calendar (DateTime::WallSeconds), with no zone.

#include <cstdint>

namespace Tovalen::Plugin::Util {

class TimeZone {
public:
    virtual ~TimeZone() = default;

    // The offset in effect at a UTC instant.
    virtual int32_t OffsetAtUtc(int64_t unixSeconds) const = 0;

    // The offset to use for a local wall time. Around a change of offset a
    // wall time can be ambiguous (clocks set back: it happens twice) or not
    // exist (clocks set forward). Both take the offset in effect before the
    // change: an ambiguous time is its first occurrence, a missing time is
    // read as if the change had not happened yet (02:30 in a 02:00 -> 03:00
    // gap maps to the instant shown as 03:30). The default implementation
    // derives this from OffsetAtUtc and assumes at most one change of offset
    // within a day of the wall time, which holds for every real zone.
    virtual int32_t OffsetAtLocal(int64_t localWallSeconds) const;

protected:
    TimeZone() = default;
    TimeZone(const TimeZone&) = default;
    TimeZone& operator=(const TimeZone&) = default;
};

// One offset at every instant (UTC is FixedTimeZone(0)).
class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(int32_t offsetSeconds) : offset_(offsetSeconds) {}
    int32_t OffsetAtUtc(int64_t) const override { return offset_; }
    int32_t OffsetAtLocal(int64_t) const override { return offset_; }

private:
    int32_t offset_;
};

// The C library's local zone (localtime_r), so the TZ environment variable
// and the system's zone database apply. TZ is re-read on every query
// (tzset), so a change of TZ takes effect at once. An instant the C library
// cannot convert gives offset 0.
class SystemTimeZone final : public TimeZone {
public:
    int32_t OffsetAtUtc(int64_t unixSeconds) const override;
};

}  // namespace Tovalen::Plugin::Util
