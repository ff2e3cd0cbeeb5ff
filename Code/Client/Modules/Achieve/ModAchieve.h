#pragma once
// Lifetime achievements in tiers. Progress is read live from the modules
// that keep the counters (levels won, top-3 tournament finishes, restarts,
// undos, extra bottles, win streak); only the claims are stored here.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Table/AchieveData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class AchieveInfo;

class AchieveLevelInfo {
public:
    AchieveLevelInfo(AchieveInfo& owner, AchieveLevelData data) : Owner(&owner), Data(std::move(data)) {}

    AchieveInfo* Owner;
    AchieveLevelData Data;
    int32_t RewardedTimes = 0;

    bool IsFinish() const;
    // 1 means the tier is reached (a repeating tier: one more round).
    float Progress() const;
    // "{0}/{1}": the count shown and the target.
    std::string ProgressStr() const;
    bool CanGetReward() const;
    std::string Title() const;
    std::string Desc() const;
    // [item, amount], or the alternative when the item is a skin already owned.
    std::vector<int32_t> RewardPair() const;
    std::vector<RewardItemInfo> Reward() const;
    // Claims the tier once: grants the reward (source "Achieve"), shows it,
    // counts the claim. False (logged) when nothing can be claimed.
    bool GetReward();

private:
    int32_t Target() const { return Data.Target > 0 ? Data.Target : 1; }
};

class AchieveInfo {
public:
    explicit AchieveInfo(AchieveData data) : Data(std::move(data)) {}

    AchieveData Data;
    std::vector<std::unique_ptr<AchieveLevelInfo>> LevelInfos;

    int32_t Progress() const;
    // The counter the achievement reads.
    AchieveType Type() const { return static_cast<AchieveType>(Data.Id); }
    bool IsUnlocked() const;
    // The first tier not reached, or the last one.
    AchieveLevelInfo* LevelInfo() const;
    bool CanGetReward() const;
};

class ModAchieve : public IModBase {
public:
    ModAchieve() : IModBase("ModAchieve") {}

    static constexpr const char* FromPath = "Achieve";

    // The tournament's side: top-3 finishes and whether it is unlocked.
    // Unset: no finishes, unlocked at the configuration's level.
    struct TournamentLinks {
        std::function<int32_t()> TopTimes;
        std::function<bool()> IsUnlock;
    };
    static TournamentLinks& Tournament();

    std::vector<AchieveData> AchieveDatas;
    std::vector<AchieveLevelData> AchieveLevelDatas;
    std::vector<std::unique_ptr<AchieveInfo>> AchieveInfos;

    bool CanGetReward() const;
    // The client's achievements have a claim waiting (the gameplay screen's mark).
    static bool AnyClaimable();
    // Every tier of an unlocked achievement: claimable first, then by
    // progress, unfinished before finished, then by the achievement's Sort.
    std::vector<AchieveLevelInfo*> SortedAchieveInfos() const;
    AchieveLevelInfo* GetLevelInfo(int32_t tierId) const;

    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModAchieve"; }
    Plugin::Json::JObjectPtr ToJson() override;
};

}  // namespace Tovalen::GameClient
