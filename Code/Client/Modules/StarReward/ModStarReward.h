#pragma once
// The star chest: every won level adds its stars; at RewardStar stars the
// chest opens for 100 coins, and every third opening after the first pays
// one random prop instead. Stars beyond a chest carry over.

#include <cstdint>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModStarReward : public IModBase {
public:
    ModStarReward();

    static constexpr int32_t RewardStar = 20;  // stars that open the chest
    static constexpr int32_t RewardCoin = 100;
    static constexpr int32_t AwardShowWindow = 1015;
    // AwardShow's animation for each kind of chest.
    static constexpr int32_t PropAnimIndex = 0;
    static constexpr int32_t CoinAnimIndex = 6;

    int32_t StarCount = 0;    // saved
    int32_t RewardCount = 0;  // chests opened; saved
    // Stars of the last win: the windows animate the fill from
    // StarCount - GetStar and reset it to 0.
    int32_t GetStar = 0;

    // The unlocked level has reached the configuration's unlock_star_progress.
    bool IsUnlock() const;
    bool CanGetReward() const { return IsUnlock() && StarCount >= RewardStar; }
    // The next opening pays a prop.
    bool IsProp() const { return RewardCount > 0 && RewardCount % 3 == 0; }

    // A win's stars; counted only once unlocked and while the network time is
    // known (the chest belongs to the online game).
    void AddStar(int32_t star);
    // Opens the chest whatever it holds (callers check CanGetReward) and
    // returns what it paid as [item, amount].
    std::pair<int32_t, int32_t> GetReward(bool showGet);

    void PreLoad(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    std::string ToName() const override { return "ModStarReward"; }
    Plugin::Json::JObjectPtr ToJson() override;
};

}  // namespace Tovalen::GameClient
