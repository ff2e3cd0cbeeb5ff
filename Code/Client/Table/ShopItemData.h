#pragma once
// One offer of the shop: how it is paid (Type), what it gives (Goods as
// [item, amount] pairs), its limits and show window, its coin price (Cost)
// or its store product (IAPId).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class ShopItemData {
public:
    int32_t Id = 0;             // offer id and its key in the saved state; 5001-5003 remove ads
    int32_t OrderIndex = 0;     // listings ascending
    std::string Name;           // "|" splits the short name; also the store's purchase name
    std::string Desc;           // also the store's description
    std::string Recommend;      // non-empty: recommended
    int32_t IconId = 0;         // IconData row
    int32_t Type = 0;           // ShopItemType
    int32_t ItemType = 0;       // kind of goods (ItemType)
    std::vector<int32_t> Goods; // [item, amount, ...]
    int32_t UnlockLevel = 0;    // unlocked level from which it is offered
    int32_t RestoreTime = 0;    // > 0: one purchase back every so many seconds
    int32_t LimitCount = 0;     // < 0 unlimited, 0 none, n (a day for videos)
    int32_t LimitTime = 0;      // seconds an Offer stays on show; <= 0 none
    std::vector<int32_t> Cost;  // Currency price [item, amount]
    int32_t IAPId = 0;          // IAPData row of a store-paid offer

    static constexpr std::string_view TableName = "ShopItemData";
    static const auto& Columns() {
        static const std::array<TableColumn<ShopItemData>, 15> columns{{
            {"Id", &ShopItemData::Id},
            {"OrderIndex", &ShopItemData::OrderIndex},
            {"Name", &ShopItemData::Name},
            {"Desc", &ShopItemData::Desc},
            {"Recommend", &ShopItemData::Recommend},
            {"IconId", &ShopItemData::IconId},
            {"Type", &ShopItemData::Type},
            {"ItemType", &ShopItemData::ItemType},
            {"Goods", &ShopItemData::Goods},
            {"UnlockLevel", &ShopItemData::UnlockLevel},
            {"RestoreTime", &ShopItemData::RestoreTime},
            {"LimitCount", &ShopItemData::LimitCount},
            {"LimitTime", &ShopItemData::LimitTime},
            {"Cost", &ShopItemData::Cost},
            {"IAPId", &ShopItemData::IAPId},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
