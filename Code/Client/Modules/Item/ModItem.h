#pragma once
// The item catalogue: every ItemData row by identifier, loaded in the data
// stage and never changed afterwards. Also holds the links the item records
// and the bag use to reach modules outside the economy.

#include <map>
#include <memory>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Modules/Item/ItemInfo.h"
#include "Client/Modules/Item/ItemLinks.h"
#include "Client/Table/ItemData.h"

namespace Tovalen::GameClient {

class TableAccess;

class ModItem : public IModBase {
public:
    ModItem();

    // Rows are shared with every record that describes the item.
    std::map<int32_t, std::shared_ptr<const ItemData>> ItemDatas;
    // Where InitData reads the table; without it the catalogue stays empty
    // (logged).
    TableAccess* Tables = nullptr;
    ItemLinks Links;
    // The client's links (an empty entry refilled with its stand-in), or the
    // stand-ins when there is no client.
    static const ItemLinks& CurrentLinks();

    // The row, or null.
    std::shared_ptr<const ItemData> GetItem(ItemEnum itemEnum) const;
    std::shared_ptr<const ItemData> operator[](ItemEnum itemEnum) const { return GetItem(itemEnum); }
    // Rows of that type not marked IsHide, in table order.
    std::vector<std::shared_ptr<const ItemData>> GetItems(ItemType itemType) const;

    // Every ItemData row, then the base operation.
    void InitData(Callback onDone) override;
    // Replaces the catalogue (the data stage's work, for callers that hold rows).
    void SetItems(const std::vector<ItemData>& rows);

private:
    std::vector<std::shared_ptr<const ItemData>> ordered_;  // table order
};

}  // namespace Tovalen::GameClient
