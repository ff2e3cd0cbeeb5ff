#pragma once
// One store product: its kind, its prices and its id in the store.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class IAPData {
public:
    int32_t Id = 0;
    std::string Name;       // default product name
    std::string Desc;       // default description
    int32_t Type = 0;       // IAPType: 0 consumable, 1 non-consumable, 2 subscription
    double CNPrice = 0;     // only sent to the SDK
    double USPrice = 0;     // fallback shown price, analytics amount, payment total
    std::string GPStoreID;  // the store's product id: the key of everything sent to the SDK
    std::string APStoreID;  // another store's id; not read

    static constexpr std::string_view TableName = "IAPData";
    static const auto& Columns() {
        static const std::array<TableColumn<IAPData>, 8> columns{{
            {"Id", &IAPData::Id},
            {"Name", &IAPData::Name},
            {"Desc", &IAPData::Desc},
            {"Type", &IAPData::Type},
            {"CNPrice", &IAPData::CNPrice},
            {"USPrice", &IAPData::USPrice},
            {"GPStoreID", &IAPData::GPStoreID},
            {"APStoreID", &IAPData::APStoreID},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
