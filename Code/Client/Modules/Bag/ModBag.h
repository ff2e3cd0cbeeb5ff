#pragma once
// The player's inventory: one BagItemInfo per catalogue row after the
// saved-information stage. Grants, checks and spends items; every change is
// written through at once. Saved under "ModBag" as {"<id>": record JSON}.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Item/ItemEnum.h"

namespace Tovalen::GameClient {

class ModBag : public IModBase {
public:
    ModBag() : IModBase("ModBag") {}

    std::map<int32_t, std::unique_ptr<BagItemInfo>> ItemInfos;

    // The bag's record, or null.
    BagItemInfo* GetItem(ItemEnum itemEnum) const;
    BagItemInfo* operator[](ItemEnum itemEnum) const { return GetItem(itemEnum); }
    // Records of that type, identifiers ascending.
    std::vector<BagItemInfo*> GetItems(ItemType itemType) const;

    // fromPath names the source ("Main", "IAP", "Achieve", ...); the bag only
    // hands it to the shop window when a charge falls short.
    bool AddItem(ItemEnum itemEnum, int32_t amount, std::string_view fromPath);
    // A NoAd reward switches ads off before it is added.
    bool AddReward(const ItemInfo& reward, std::string_view fromPath);
    void AddRewards(const std::vector<RewardItemInfo>& rewards, std::string_view fromPath);

    // Enough held? If not: the "{0} not Enough" toast and, for coins with
    // isShowGet while purchases are enabled, the shop window.
    bool CanCostItem(ItemEnum itemEnum, int32_t count, bool isShowGet, std::string_view fromPath);
    bool CanCostItem(const ItemInfo* costInfo, bool isShowGet, std::string_view fromPath);
    bool CostItem(ItemEnum itemEnum, int32_t count, bool isShowGet, std::string_view fromPath);
    bool CostItem(const ItemInfo* costInfo, bool isShowGet, std::string_view fromPath);

    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    Plugin::Json::JObjectPtr ToJson() override;
};

}  // namespace Tovalen::GameClient
