#pragma once
// The one place the plugin library (and everything built on it) reads the
// device's wall clock and time zone. Tests and the headless programs replace
// the source of seconds and the zone; the game's clock module installs the
// network time.
//
// State is process-wide and main-thread only, like the rest of the game.

#include <cstdint>
#include <functional>
#include <memory>

#include "Tovalen/Plugin/Util/DateTime.h"
#include "Tovalen/Plugin/Util/TimeZone.h"

namespace Tovalen::Plugin::Util {

class DeviceClock {
public:
    // Unix seconds (UTC).
    using SecondsSource = std::function<int64_t()>;

    DeviceClock() = delete;

    // The device time in Unix seconds: the installed source, or the system
    // clock (floored to whole seconds) when none is installed.
    static int64_t NowUnixSeconds();
    // An empty source restores the system clock.
    static void SetSource(SecondsSource source);

    // The device's zone: the installed one, or SystemTimeZone.
    static const TimeZone& Zone();
    // A null zone restores SystemTimeZone.
    static void SetTimeZone(std::shared_ptr<const TimeZone> zone);

    // A UTC instant as a local wall time of the device's zone; DateTime::Min
    // when the result is outside years 1..9999.
    static DateTime ToLocal(int64_t unixSeconds);
    // The current local time: ToLocal(NowUnixSeconds()).
    static DateTime NowLocal();

    // The network time in Unix seconds, as the game's clock module knows it.
    // Without a source installed it is the device time.
    static int64_t NetworkUnixSeconds();
    static void SetNetworkTimeSource(SecondsSource source);

    // System clock, system zone, no network source: for tests' tear-down.
    static void Reset();
};

}  // namespace Tovalen::Plugin::Util
