#pragma once
// Time for the game: the network time from the time service (with the
// player's country code), the daily refresh, one-shot timers at a calendar
// second, repeating timers by interval, the network check, the frame-rate
// display and the render-rate control.
//
// Real time is the app's unscaled time since start-up; calendar seconds are
// stamps of the device clock (local wall clock, see Plugin::Util::Utility).
// Timers are checked once per checkTime seconds of real time, so a timer
// fires at the first check after it is due, never in between.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Client/IModBase.h"
#include "Tovalen/Engine/Core/HttpClient.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::Engine {
class App;
class Assets;
class Scene;
}  // namespace Tovalen::Engine

namespace Tovalen::GameClient {

class FpsDisplay;

// A timer callback. Identity is the owner and a key, like an event listener,
// so whoever added it can remove it without keeping the callable.
struct TimerAction {
    const void* owner = nullptr;
    std::string key;
    std::function<void()> fn;

    static TimerAction Of(const void* owner, std::string key, std::function<void()> fn) {
        return TimerAction{owner, std::move(key), std::move(fn)};
    }
    bool SameAs(const TimerAction& other) const { return owner == other.owner && key == other.key; }
};
using TimerChain = std::vector<TimerAction>;

struct UpdateTimer {
    double lastUpdateTime = 0;  // real time of the last firing
    TimerChain func;
};

// Where the network time comes from: the settings file
// "Settings/TimeService" ({"Address", "Key", "TimeoutSeconds"}).
struct TimeServiceSettings {
    std::string address;  // "https://host[:port]"; a bare host means https
    std::string key;      // the service's access key; never logged
    double timeoutSeconds = 10;

    static TimeServiceSettings FromJson(const Plugin::Json::JObject& json);
    // The request's URL, or the reason there is none: no address, a scheme
    // other than https (plain http only to this machine, for tests).
    struct Url {
        std::string url;
        std::string error;
        bool loopback = false;
        bool unset = false;  // no address at all: the device clock by design, not a fault
    };
    Url BuildUrl() const;
};

class ModSystem : public IModBase {
public:
    ModSystem();
    ~ModSystem() override;

    // Network time in whole Unix seconds; 0 until one was obtained.
    int64_t Timestamp = 0;
    std::string CountryCode;
    // The local 23:59:59 stamp of the day of the last daily refresh; saved.
    int64_t DailyGapTime = 0;
    std::map<int64_t, TimerChain> listTimer;
    std::map<float, UpdateTimer> listUpdateTimer;
    float checkTime = 1;  // seconds of real time between timer checks
    double lastUpdateTimer = 0;
    bool _inGetTime = false;
    FpsDisplay* FPS = nullptr;  // null without a scene
    float fpsTimer = 0;
    float fpsTimeInterval = 5;
    static constexpr float defaultFpsTimeInterval = 5;
    bool isHoldingRendering = false;

    bool IsNetReached() const { return Timestamp != 0; }
    // False (and the network tip) while there is no network time.
    bool CheckNetwork();
    // Opens the network tip window; until the window framework installs it,
    // CheckNetwork only logs.
    std::function<void()> ShowNetTip;

    // Today's local midnight stamp is at least DailyGapTime.
    bool IsDailyRefresh() const;
    // On a new day: DailyGapTime = today's 23:59:59, DailyRefresh, save.
    void OnDailyRefresh();

    // Callbacks at calendar second `date` share one chain; removing the last
    // drops the entry.
    void AddTimer(int64_t date, TimerAction act);
    void RemoveTimer(int64_t date, const TimerAction& act);
    // Callbacks every `time` seconds of real time; one interval, one chain.
    void AddUpdateTimer(float time, TimerAction act);
    void RemoveUpdateTimer(float time, const TimerAction& act);

    // Renders every renderInterval-th frame (1: every frame) for timeInterval
    // seconds of real time, then every frame again; releases a hold.
    void ResetDemandRendering(int renderInterval, float timeInterval);
    // Pins the interval until the next ResetDemandRendering.
    void HoldDemandRendering(int renderInterval);

    // Asks the time service; ignored while a request runs. Ends with
    // NetReached (or, without reachability, Timestamp 0 and no event).
    void RefreshTimestamp();
    void SetTimeService(TimeServiceSettings settings) { timeService_ = std::move(settings); }
    const TimeServiceSettings& TimeService() const { return timeService_; }

    // An ISO 8601 date-time with an offset ("2024-05-01T12:34:56.789+02:00",
    // "...Z") as Unix seconds; none for anything else.
    static std::optional<int64_t> ParseNetTime(std::string_view text);

    void PreLoad(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void InitEnd() override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModSystem"; }
    Plugin::Json::JObjectPtr ToJson() override;
    void OnUpdate() override;
    void OnApplicationPause(bool pauseState) override;

    static constexpr std::string_view kTimeServicePath = "Settings/TimeService";
    // The fields the time service is asked for (its bit mask).
    static constexpr int64_t kTimeFields = 268493087;

private:
    double RealTime() const;
    void AddTimestamp();
    void OnTimeAnswer(const Engine::HttpResponse& response);
    void FinishRefresh(std::optional<int64_t> netTime);
    void CheckDateTimers();
    void CheckUpdateTimers(double now);

    TimeServiceSettings timeService_;
    Engine::App* app_ = nullptr;  // the client's app, from PreLoad on
    Engine::HttpHandle request_;
    Engine::Scene* scene_ = nullptr;
    Engine::NodeHandle fpsNode_;
    bool clockInstalled_ = false;
};

}  // namespace Tovalen::GameClient
