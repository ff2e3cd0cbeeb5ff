#pragma once
// One piggy bank tier: the coins it holds and the store product that buys them.

#include <array>
#include <cstdint>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class BankData {
public:
    int32_t Id = 0;
    int32_t Limit = 0;  // coins the tier holds
    int32_t IAPId = 0;  // IAPData row

    static constexpr std::string_view TableName = "BankData";
    static const auto& Columns() {
        static const std::array<TableColumn<BankData>, 3> columns{{
            {"Id", &BankData::Id},
            {"Limit", &BankData::Limit},
            {"IAPId", &BankData::IAPId},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
