/*
 * Keeps a countdown as a start and an end stamp and works out the remaining time from the clock on
 * request, so a saved countdown goes on running until it is loaded again.
 */
#include "Tovalen/Plugin/Util/AutoTimingValue.h"

#include "Saturate.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::Plugin::Util {

AutoTimingValue::AutoTimingValue(int64_t initValue) { ChangeValue(initValue); }

void AutoTimingValue::Init(const Json::JObject& json) {
    timingStart_ = json.At("TimingStart")->OptLong(0);
    timingEnd_ = json.At("TimingEnd")->OptLong(0);
}

void AutoTimingValue::Init(const Json::JObjectPtr& json) {
    if (json) {
        Init(*json);
    } else {
        Init(Json::JObject());
    }
}

int64_t AutoTimingValue::RemainTime() const {
    const int64_t now = Utility::Stamp_NowDateTime();
    return now < timingEnd_ ? detail::SaturatingSub(timingEnd_, now) : 0;
}

// A running countdown is extended from its end, a finished one starts afresh from now. With end
// 1030, adding 60 at 1000 gives end 1090; adding 60 at 1100 gives 1160, not 1150.
bool AutoTimingValue::ChangeValue(int64_t delta) {
    const int64_t old = RemainTime();
    if (old < 1) {
        const int64_t now = Utility::Stamp_NowDateTime();
        timingStart_ = now;
        timingEnd_ = detail::SaturatingAdd(now, delta);
    } else {
        timingEnd_ = detail::SaturatingAdd(timingEnd_, delta);
    }
    if (OnChange) OnChange(old, RemainTime());
    return true;
}

Json::JObjectPtr AutoTimingValue::ToJson() {
    auto json = Json::JObject::New();
    json->Set("TimingStart", timingStart_);
    json->Set("TimingEnd", timingEnd_);
    return json;
}

}  // namespace Tovalen::Plugin::Util
