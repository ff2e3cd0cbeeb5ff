#pragma once
// The daily gift calendar: day 1, day 2, ... up to the last day of the
// table, then day 1 again. Today's gift is claimed once, plain or doubled
// after a rewarded video; the calendar moves on only at a daily refresh that
// follows a claim, so a missed day never loses progress. The game module
// opens the calendar window once a day.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Table/DailyRewardData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModDailyReward;

// One day of the calendar as the window shows it.
class DailyRewardInfo {
public:
    DailyRewardInfo(const ModDailyReward& owner, DailyRewardData data) : Data(std::move(data)), owner_(&owner) {}

    DailyRewardData Data;

    int32_t Index() const { return Data.Id; }
    // "DAY {0}" in the player's language.
    std::string Name() const;
    // The gift, built once; none (logged) for a malformed pair list.
    const std::vector<RewardItemInfo>& Rewards();
    const std::vector<RewardItemInfo>& DoubleRewards();
    // Today's day.
    bool CanGetReward() const;
    // A day before today's, or today's once claimed.
    bool HasGetReward() const;

private:
    const ModDailyReward* owner_;
    std::optional<std::vector<RewardItemInfo>> rewards_;
    std::optional<std::vector<RewardItemInfo>> doubleRewards_;
    std::vector<RewardItemInfo> Build(int32_t factor) const;
};

class ModDailyReward : public IModBase {
public:
    ModDailyReward();

    static constexpr const char* VideoPlacement = "DailyReward";
    static constexpr const char* FromPath = "DailyReward";
    static constexpr int32_t AwardShowWindow = 1015;

    // The table's rows by day, and the calendar built from them: days 1..N
    // without a gap (a row after a gap is refused, logged).
    std::map<int32_t, DailyRewardData> DailyRewardDatas;
    std::map<int32_t, DailyRewardInfo> DailyRewardInfos;
    int32_t CurrentIndex = 1;  // today's day; saved
    bool IsTodayGet = false;   // today's gift was claimed; saved
    bool HasDailyShow = false; // the window was shown today; saved

    // The rewarded video of the doubled claim; unset: the advertising module.
    // finished(true) only when watched to the end; called once.
    std::function<void(const std::string& placement, std::function<void(bool finished)>)> ShowVideo;

    // The unlocked level has reached the configuration's unlock_dailyreward
    // and the calendar has a day.
    bool IsUnlock() const;
    // Unlocked, not shown today, and online: the game module opens the window.
    bool IsDue() const;
    int32_t LastDay() const { return DailyRewardInfos.empty() ? 0 : DailyRewardInfos.rbegin()->first; }
    // The day after today's (day 1 after the last).
    int32_t NextReward() const;
    DailyRewardInfo* Today();

    // Claims today's gift (doubled amounts when isDouble); onNext(true) when
    // something was granted, then AwardShow opens with it. A second claim on
    // one day grants nothing (logged).
    void GetReward(bool isDouble, std::function<void(bool)> onNext = {});
    // The rewarded video, then the doubled claim; an aborted video grants
    // nothing and leaves today's gift to claim (logged).
    void GetDoubleReward(std::function<void(bool)> onNext = {});
    // The window was shown today.
    void SetDailyShow();

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModDailyReward"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    void BuildCalendar();
    void OnDailyRefresh(EventEnum, const EventArgs&);
};

}  // namespace Tovalen::GameClient
