/*
 * Keeps a value that refills by one unit per restoreTime_ seconds up to maxValue_, without a
 * timer: Update turns the time since restoreStart_ into whole units whenever it runs. NowValue,
 * ChangeValue and the setters go through Update before they use the value, while the const queries
 * answer from the state the last update left, so call NowValue first when the answer must be
 * current. The value and its two stamps are saved as JSON, but the maximum and the period are not;
 * set those before Init, which already calculates with them.
 */
#include "Tovalen/Plugin/Util/AutoRestoreValue.h"

#include <fmt/format.h>

#include "Saturate.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/Log.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::Plugin::Util {
namespace {

int64_t Now() { return Utility::Stamp_NowDateTime(); }

}  // namespace

AutoRestoreValue::AutoRestoreValue(int32_t maxValue, int32_t restoreTime, bool allowOverflow)
    : canOverflow(allowOverflow),
      restoreTime_(CheckedRestoreTime(restoreTime)),
      maxValue_(maxValue),
      value_(maxValue) {}

// The period is a divisor in Update and RestoreNextTime, so a zero must never reach restoreTime_.
int32_t AutoRestoreValue::CheckedRestoreTime(int32_t restoreTime) {
    if (restoreTime >= 1) return restoreTime;
    LogError(fmt::format("[AutoRestoreValue] RestoreTime must be positive, got {}; using 1",
                         restoreTime));
    return 1;
}

// With maximum 5, period 60, value 2 and restoreStart_ 1000, an update at 1130 credits 130 / 60 =
// 2 units: the value becomes 4, restoreStart_ 1120 and restoreEnd_ 1180.
void AutoRestoreValue::Update() {
    using namespace detail;
    if (value_ < maxValue_) {
        const int64_t now = Now();
        if (now < restoreStart_) {
            // The clock went back: refill. restoreEnd_ is deliberately kept.
            value_ = maxValue_;
            restoreStart_ = 0;
        } else if (restoreStart_ <= 0) {
            // A start of zero or less means that no period is running, so counting begins now and
            // nothing is credited yet.
            restoreStart_ = now;
            restoreEnd_ = SaturatingAdd(now, SaturatingMul(restoreTime_, int64_t{maxValue_} - value_));
        } else {
            // now >= restoreStart_ > 0, so the difference cannot overflow.
            const int64_t units = (now - restoreStart_) / restoreTime_;
            // "value + units exceeds MaxValue", asked without forming a sum
            // that could overflow.
            if (units > int64_t{maxValue_} - value_) {
                value_ = maxValue_;
                restoreStart_ = 0;
                restoreEnd_ = 0;
            } else {
                value_ = static_cast<int32_t>(value_ + units);
                // The part of a period already elapsed carries over. Reaching
                // exactly MaxValue keeps restoreStart_ set; the next spend
                // from full resets it.
                restoreStart_ += restoreTime_ * units;
                restoreEnd_ = SaturatingAdd(restoreStart_,
                                            SaturatingMul(restoreTime_, int64_t{maxValue_} - value_));
            }
        }
    }
    // Runs on every path, so a loaded value above the maximum, or a maximum lowered below the
    // value, is cut here too.
    if (!canOverflow && value_ > maxValue_) value_ = maxValue_;
}

void AutoRestoreValue::Init(const Json::JObject& json) {
    value_ = json.At("RestoreValue")->OptInt(0);
    restoreStart_ = json.At("RestoreStart")->OptLong(0);
    restoreEnd_ = json.At("RestoreEnd")->OptLong(0);
    // Needs all three fields in place; it credits the time that passed since the state was saved.
    Update();
}

void AutoRestoreValue::Init(const Json::JObjectPtr& json) {
    if (json) {
        Init(*json);
    } else {
        Init(Json::JObject());
    }
}

int32_t AutoRestoreValue::NowValue() {
    Update();
    return value_;
}

// A result below 0 or above the int32 maximum is refused: false, no OnChange, and the value stays
// as the update left it.
bool AutoRestoreValue::ChangeValue(int32_t delta) {
    const int32_t old = NowValue();
    const int64_t changed = int64_t{old} + delta;
    if (changed < 0 || changed > std::numeric_limits<int32_t>::max()) return false;
    value_ = static_cast<int32_t>(changed);
    // Time spent at full must not count. With period 60 and a start left at 1000, a spend at 1600
    // would otherwise be credited 10 units at once.
    if (old >= maxValue_ && value_ < maxValue_) restoreStart_ = Now();
    // Recomputes restoreEnd_ for the new value and applies the maximum before OnChange sees the
    // result.
    Update();
    if (OnChange) OnChange(old, value_);
    return true;
}

bool AutoRestoreValue::IsRestoring() const { return value_ < maxValue_; }

bool AutoRestoreValue::IsReachMax() { return NowValue() >= maxValue_; }

int32_t AutoRestoreValue::RestoreNextTime() const {
    if (value_ >= maxValue_) return 0;
    // % truncates toward zero: with the clock before restoreStart_ the
    // answer exceeds RestoreTime until the next update refills the value.
    const int64_t elapsed = detail::SaturatingSub(Now(), restoreStart_);
    // With period 60 and 130 seconds elapsed this gives 60 - 10 = 50; on an exact multiple it
    // gives the full 60, not 0.
    return detail::ToInt32OrMin(restoreTime_ - elapsed % restoreTime_);
}

int32_t AutoRestoreValue::RestoreAllTime() const {
    if (value_ >= maxValue_) return 0;
    return detail::ToInt32OrMin(detail::SaturatingSub(restoreEnd_, Now()));
}

int64_t AutoRestoreValue::RestoreEndTime() const { return value_ < maxValue_ ? restoreEnd_ : 0; }

// The first NowValue credits elapsed time under the old settings, the second applies the new ones.
// OnChange runs only when the two differ, unlike in ChangeValue, which reports every accepted
// change.
template <class Assign>
void AutoRestoreValue::SetAndNotify(Assign assign) {
    const int32_t old = NowValue();
    assign();
    const int32_t now = NowValue();
    if (old != now && OnChange) OnChange(old, now);
}

void AutoRestoreValue::SetValue(int32_t value, int64_t restoreStart) {
    SetAndNotify([&] {
        value_ = value;
        restoreStart_ = restoreStart;
    });
}

void AutoRestoreValue::SetConfig(int32_t maxValue, int32_t restoreTime) {
    SetAndNotify([&] {
        maxValue_ = maxValue;
        restoreTime_ = CheckedRestoreTime(restoreTime);
    });
}

void AutoRestoreValue::SetMaxValue(int32_t maxValue) {
    SetAndNotify([&] { maxValue_ = maxValue; });
}

void AutoRestoreValue::SetRestoreTime(int32_t restoreTime) {
    SetAndNotify([&] { restoreTime_ = CheckedRestoreTime(restoreTime); });
}

// No update is needed before saving: restoreStart_ is stored with the value, so Init can credit
// the time since.
Json::JObjectPtr AutoRestoreValue::ToJson() {
    auto json = Json::JObject::New();
    json->Set("RestoreValue", value_);
    json->Set("RestoreStart", restoreStart_);
    json->Set("RestoreEnd", restoreEnd_);
    return json;
}

}  // namespace Tovalen::Plugin::Util
