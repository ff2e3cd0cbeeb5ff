#pragma once
// BagItemInfo: an item held by the bag; every effective change of its
// amount, restoring value or timed value saves the bag at once.
// RewardItemInfo: one entry of a reward list (an item and an amount to grant).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "Client/Modules/Item/ItemInfo.h"

namespace Tovalen::GameClient {

class BagItemInfo : public ItemInfo {
public:
    explicit BagItemInfo(ItemEnum itemEnum);
    BagItemInfo(ItemEnum itemEnum, int32_t amount);
    BagItemInfo(std::shared_ptr<const ItemData> data, int32_t amount);
    explicit BagItemInfo(const ItemInfo& other);
    BagItemInfo(const BagItemInfo& other);
    explicit BagItemInfo(const Plugin::Json::JArray& info);

private:
    void WireSave();
};

class RewardItemInfo : public BagItemInfo {
public:
    using BagItemInfo::BagItemInfo;
    RewardItemInfo(const RewardItemInfo& other) : BagItemInfo(other) {}

    // The amount of the same item in the bag; 0 (logged) when it has none.
    int32_t NowAmount() const;

    // A reward list from [item, amount, item, amount, ...]. An odd-length list
    // is logged (naming where) and yields nothing; a pair whose item the
    // catalogue lacks is logged and skipped.
    static std::vector<RewardItemInfo> FromPairs(std::span<const int32_t> pairs, std::string_view where);
};

}  // namespace Tovalen::GameClient
