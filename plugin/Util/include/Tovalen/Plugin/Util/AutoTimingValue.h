#pragma once
// A remaining duration that runs down in real time and can be extended
// (time-limited items). Nothing ticks: the remainder is computed from the
// stored stamps whenever it is read. Times are stamps of the device clock
// (Utility::Stamp_NowDateTime), durations seconds.
//
// JSON form: {"TimingStart": int64, "TimingEnd": int64}.

#include <cstdint>
#include <functional>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Plugin::Util {

class AutoTimingValue : public Json::IToJson {
public:
    // (old remaining seconds, new remaining seconds)
    using ChangeCallback = std::function<void(int64_t oldRemain, int64_t newRemain)>;

    // ChangeValue(initValue): a run of initValue seconds from now.
    explicit AutoTimingValue(int64_t initValue = 0);

    // Called by ChangeValue.
    ChangeCallback OnChange;

    // Both stamps from the JSON form (0 when missing); a null pointer reads as
    // an empty object.
    virtual void Init(const Json::JObject& json);
    void Init(const Json::JObjectPtr& json);

    // Seconds left: timingEnd - now before timingEnd, else 0.
    int64_t RemainTime() const;
    bool IsRemain() const { return RemainTime() > 0; }
    // Nothing left: a new run of delta seconds from now. Time left: the end
    // moves by delta. Then OnChange(old, new). Always true.
    bool ChangeValue(int64_t delta);

    int64_t TimingStart() const { return timingStart_; }
    int64_t TimingEnd() const { return timingEnd_; }

    Json::JObjectPtr ToJson() override;

private:
    int64_t timingStart_ = 0;
    int64_t timingEnd_ = 0;
};

}  // namespace Tovalen::Plugin::Util
