#pragma once
// One row of the item catalogue: what an item is, what a new player starts
// with, its cap, its restore period, its icon and its price.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class ItemData {
public:
    int32_t Id = 0;            // ItemEnum value or skin identifier (kind base + theme number)
    std::string Name;          // localisation key
    std::string Desc;          // localisation key
    int32_t ItemType = 0;      // an ItemType value
    int32_t InitAmount = 0;    // a new player's amount; seconds for timed items
    int32_t MaxAmount = 0;     // cap of a plain counter when > 0; maximum of a restoring one
    int32_t RestoreTime = 0;   // seconds per restored unit; <= 0: does not restore
    bool CanOverflow = false;  // grants may lift a restoring value above MaxAmount
    int32_t IconId = 0;        // IconData row
    int32_t UnlockLevel = 0;   // unlocked level from which the item can be used
    std::vector<int32_t> Cost; // price of one unit: [item, amount]; more entries are ignored
    bool IsHide = false;       // left out of listings by type
    std::string Effect;        // not read by the game

    static constexpr std::string_view TableName = "ItemData";
    static const auto& Columns() {
        static const std::array<TableColumn<ItemData>, 13> columns{{
            {"Id", &ItemData::Id},
            {"Name", &ItemData::Name},
            {"Desc", &ItemData::Desc},
            {"ItemType", &ItemData::ItemType},
            {"InitAmount", &ItemData::InitAmount},
            {"MaxAmount", &ItemData::MaxAmount},
            {"RestoreTime", &ItemData::RestoreTime},
            {"CanOverflow", &ItemData::CanOverflow},
            {"IconId", &ItemData::IconId},
            {"UnlockLevel", &ItemData::UnlockLevel},
            {"Cost", &ItemData::Cost},
            {"IsHide", &ItemData::IsHide},
            {"Effect", &ItemData::Effect},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
