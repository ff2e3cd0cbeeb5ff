/*
 * Answers questions about the device, preferring values set on this object to the platform's own,
 * and installs the source and time zone of the shared DeviceClock. The two installed flags record
 * what this object put there, so its destructor takes back nothing else.
 */
#include "Tovalen/Engine/Core/Device.h"

#include <cmath>

#include "Tovalen/Engine/Core/Platform.h"
#include "Tovalen/Engine/Core/Time.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/TimeZone.h"

namespace Tovalen::Engine {
using Plugin::Util::DeviceClock;

Device::~Device() {
    if (clockInstalled_) {
        DeviceClock::SetSource({});
    }
    if (zoneInstalled_) {
        DeviceClock::SetTimeZone(nullptr);
    }
}

std::string Device::Language() const { return language_.empty() ? platform_.Language() : language_; }
std::string Device::Region() const { return region_.empty() ? platform_.Region() : region_; }

Reachability Device::NetworkReachability() const { return probe_ ? probe_() : reachability_; }

void Device::SetVirtualDeviceTime(int64_t unixSeconds) {
    const double base = time_.RealtimeSinceStartup();
    const Time* time = &time_;
    // The source keeps a pointer to Time, so it must be uninstalled before that Time is destroyed.
    DeviceClock::SetSource([time, base, unixSeconds] {
        // Summed steps can end just short of a whole second: 0.9999999999 would floor to 0, and
        // the added 1e-9 makes it 1.
        return unixSeconds + static_cast<int64_t>(std::floor(time->RealtimeSinceStartup() - base + 1e-9));
    });
    clockInstalled_ = true;
}

void Device::UseSystemClock() {
    DeviceClock::SetSource({});
    clockInstalled_ = false;
}

void Device::SetTimeZoneOffset(int32_t offsetSeconds) {
    SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(offsetSeconds));
}

void Device::SetTimeZone(std::shared_ptr<const Plugin::Util::TimeZone> zone) {
    zoneInstalled_ = zone != nullptr;
    DeviceClock::SetTimeZone(std::move(zone));
}

}  // namespace Tovalen::Engine
