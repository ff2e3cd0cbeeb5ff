/*
 * Supplies Unix seconds and local wall time from sources that can be replaced at run time, all
 * held in one process-wide state. ToLocal adds the current zone's offset to a Unix second, and
 * NowLocal feeds it the device time. Network time falls back to device time when it has no source
 * of its own. Nothing here locks, so install sources before other threads read them.
 */
#include "Tovalen/Plugin/Util/DeviceClock.h"

#include <chrono>
#include <limits>

namespace Tovalen::Plugin::Util {
namespace {

struct ClockState {
    DeviceClock::SecondsSource source;
    DeviceClock::SecondsSource network;
    std::shared_ptr<const TimeZone> zone;
};

ClockState& State() {
    static ClockState state;
    return state;
}

const TimeZone& SystemZone() {
    static const SystemTimeZone zone;
    return zone;
}

int64_t SystemNow() {
    // The only reading of the system clock below the engine.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return now.time_since_epoch().count();
}

}  // namespace

int64_t DeviceClock::NowUnixSeconds() {
    const auto& source = State().source;
    return source ? source() : SystemNow();
}

void DeviceClock::SetSource(SecondsSource source) { State().source = std::move(source); }

const TimeZone& DeviceClock::Zone() {
    // The result refers to a zone the shared state owns, so don't keep it across SetTimeZone or
    // Reset.
    const auto& zone = State().zone;
    return zone ? *zone : SystemZone();
}

void DeviceClock::SetTimeZone(std::shared_ptr<const TimeZone> zone) {
    State().zone = std::move(zone);
}

DateTime DeviceClock::ToLocal(int64_t unixSeconds) {
    const int64_t offset = Zone().OffsetAtUtc(unixSeconds);
    // A sum beyond int64 is certainly beyond year 9999 too.
    if ((offset > 0 && unixSeconds > std::numeric_limits<int64_t>::max() - offset) ||
        (offset < 0 && unixSeconds < std::numeric_limits<int64_t>::min() - offset)) {
        return DateTime::Min;
    }
    return DateTime::FromWallSeconds(unixSeconds + offset);
}

DateTime DeviceClock::NowLocal() { return ToLocal(NowUnixSeconds()); }

int64_t DeviceClock::NetworkUnixSeconds() {
    const auto& network = State().network;
    return network ? network() : NowUnixSeconds();
}

void DeviceClock::SetNetworkTimeSource(SecondsSource source) {
    State().network = std::move(source);
}

// Drops both sources and the zone together, which brings back the system clock and system zone.
void DeviceClock::Reset() { State() = ClockState{}; }

}  // namespace Tovalen::Plugin::Util
