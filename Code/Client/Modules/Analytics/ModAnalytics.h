#pragma once
// Analytics: sends events through the SDK's "reportEvent", keeps the
// player's login history, reports user properties and the milestone events
// built from a number.

#include <cstdint>
#include <string>
#include <string_view>

#include "Client/IModBase.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Event/EventEnum.h"
#include "Client/Modules/Event/ModEvent.h"

namespace Tovalen::GameClient {

class ModAnalytics : public IModBase {
public:
    ModAnalytics() : IModBase("ModAnalytics") {}

    // Device Unix seconds.
    int64_t RegisterTime = 0;
    int64_t FirstLoginTime = 0;
    int64_t LastLoginTime = 0;
    int32_t LoginDays = 0;   // days the game ran (one per daily refresh)
    int32_t LoginCount = 0;  // starts

    // The advertising kinds' values, as the advertising module numbers them.
    static constexpr int32_t AdTypeVideo = 3000;
    static constexpr int32_t AdTypeNative = 4000;

    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    Plugin::Json::JObjectPtr ToJson() override;
    void OnUpdate() override;
    void OnApplicationPause(bool pauseState) override;

    // parameters nullptr: an empty object.
    void ReportEvent(const std::string& id, const Plugin::Json::JObjectPtr& parameters);
    void ReportUserProperty(const std::string& key, const LogValue& value);
    // Video counts 5 and 6, native counts 1, 5, 10 and 20 send a milestone.
    void ReportAdImpression(int32_t adType, int32_t count);
    template <class E>
    void ReportAdImpression(E adType, int32_t count) {
        ReportAdImpression(static_cast<int32_t>(adType), count);
    }

    void OnDailyRefresh(EventEnum type, const EventArgs& args);

    // The average of the last frame-rate samples (one per 0.1 s of real time).
    float AverageFrameRate() const;

private:
    static std::string Numbered(std::string_view pattern, int32_t n);

    // Frame-rate samples, like the frame-rate display takes them.
    double sampleStart_ = -1;
    int64_t sampleFrames_ = 0;
    float lastValue_ = 0;
    std::vector<float> samples_;
};

}  // namespace Tovalen::GameClient
