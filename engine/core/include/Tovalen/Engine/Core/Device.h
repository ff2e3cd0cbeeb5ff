#pragma once
// What the game asks about the device: language and region, network
// reachability, and the device clock and time zone.
//
// The clock and zone are not kept here: they drive the plugin's
// Plugin::Util::DeviceClock, the one "now" of the whole program, so the
// plugin library, the engine and the game all read the same injectable
// clock. A Device that installed a clock source removes it again when it
// is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tovalen::Plugin::Util {
class TimeZone;
}

namespace Tovalen::Engine {

class IPlatform;
class Time;

enum class Reachability : unsigned char { NotReachable, ViaCarrier, ViaLocalNetwork };

class Device {
public:
    Device(IPlatform& platform, const Time& time) : platform_(platform), time_(time) {}
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // BCP 47 parts from the platform ("en", "US"), unless overridden; an
    // empty override restores the platform's answer.
    std::string Language() const;
    std::string Region() const;
    void SetLanguageOverride(std::string language) { language_ = std::move(language); }
    void SetRegionOverride(std::string region) { region_ = std::move(region); }

    // Reachable by default. A settable value, or a probe asked on each call.
    Reachability NetworkReachability() const;
    bool IsNetworkReachable() const { return NetworkReachability() != Reachability::NotReachable; }
    void SetReachability(Reachability value) { reachability_ = value; probe_ = {}; }
    void SetReachabilityProbe(std::function<Reachability()> probe) { probe_ = std::move(probe); }

    // Virtual device time: from now on the device clock reads `unixSeconds`
    // plus the real seconds since this call (whole seconds, floored), so a
    // `--time` run ages with the virtual clock.
    void SetVirtualDeviceTime(int64_t unixSeconds);
    // The system clock again.
    void UseSystemClock();
    // A fixed offset from UTC, in seconds (local minus UTC).
    void SetTimeZoneOffset(int32_t offsetSeconds);
    // Any zone; null restores the system zone.
    void SetTimeZone(std::shared_ptr<const Plugin::Util::TimeZone> zone);

private:
    IPlatform& platform_;
    const Time& time_;
    std::string language_;
    std::string region_;
    Reachability reachability_ = Reachability::ViaLocalNetwork;
    std::function<Reachability()> probe_;
    bool clockInstalled_ = false;
    bool zoneInstalled_ = false;
};

}  // namespace Tovalen::Engine
