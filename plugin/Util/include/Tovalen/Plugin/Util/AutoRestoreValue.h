#pragma once
// A counter that refills by one unit every RestoreTime seconds up to
// MaxValue (regenerating items, shop goods whose purchases come back). Nothing
// ticks: the state is brought up to date from the stored stamps whenever it is
// read. Times are stamps of the device clock (Utility::Stamp_NowDateTime).
//
// JSON form: {"RestoreValue": int32, "RestoreStart": int64, "RestoreEnd": int64}.

#include <cstdint>
#include <functional>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Plugin::Util {

class AutoRestoreValue : public Json::IToJson {
public:
    // (old value, new value)
    using ChangeCallback = std::function<void(int32_t oldValue, int32_t newValue)>;

    // Starts full (value = maxValue) and not restoring. A restoreTime below 1
    // is a caller's mistake: it is logged and 1 is used, so reading never
    // divides by zero.
    AutoRestoreValue(int32_t maxValue, int32_t restoreTime, bool canOverflow = false);

    // Called when ChangeValue or a setter changes the value.
    ChangeCallback OnChange;
    // Whether the value may stay above MaxValue until spent (restoring itself
    // always stops at MaxValue).
    bool canOverflow;

    int32_t MaxValue() const { return maxValue_; }
    int32_t RestoreTime() const { return restoreTime_; }  // seconds per unit

    // Reads the stored JSON form (0 for missing keys), then updates. A null
    // pointer reads as an empty object.
    virtual void Init(const Json::JObject& json);
    void Init(const Json::JObjectPtr& json);
    // Updates, then gives the value.
    virtual int32_t NowValue();
    // Adds delta to NowValue. A result below 0 (or beyond int32) changes
    // nothing and gives false. Spending from full starts a new period now.
    // OnChange(old, new) follows every accepted change, even delta 0.
    virtual bool ChangeValue(int32_t delta);

    // The stored value is below MaxValue (no update: read NowValue first for
    // an answer as of now). The same holds for the three Restore* readings.
    bool IsRestoring() const;
    // NowValue is at least MaxValue.
    bool IsReachMax();
    // Seconds until the next unit; 0 when the stored value is full.
    int32_t RestoreNextTime() const;
    // Seconds until full; 0 when the stored value is full.
    int32_t RestoreAllTime() const;
    // The stamp at which the value is full while below MaxValue, else 0.
    int64_t RestoreEndTime() const;

    // Each assigns, then calls OnChange(old, new) when NowValue differs from
    // before. Raising MaxValue above a full value starts restoring.
    void SetValue(int32_t value, int64_t restoreStart);
    void SetConfig(int32_t maxValue, int32_t restoreTime);
    void SetMaxValue(int32_t maxValue);
    void SetRestoreTime(int32_t restoreTime);

    Json::JObjectPtr ToJson() override;

private:
    void Update();
    template <class Assign>
    void SetAndNotify(Assign assign);
    static int32_t CheckedRestoreTime(int32_t restoreTime);

    int32_t restoreTime_;
    int32_t maxValue_;
    int32_t value_;
    int64_t restoreStart_ = 0;  // stamp the next unit counts from; 0: not restoring
    int64_t restoreEnd_ = 0;    // stamp at which the value will be full
};

}  // namespace Tovalen::Plugin::Util
