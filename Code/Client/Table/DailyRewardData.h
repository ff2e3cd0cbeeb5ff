#pragma once
// One day of the daily gift calendar: the day number (1-based, consecutive)
// and its gift as reward pairs [item, amount, item, amount, ...].

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class DailyRewardData {
public:
    int32_t Id = 0;
    std::vector<int32_t> Rewards;

    static constexpr std::string_view TableName = "DailyRewardData";
    static const auto& Columns() {
        static const std::array<TableColumn<DailyRewardData>, 2> columns{{
            {"Id", &DailyRewardData::Id},
            {"Rewards", &DailyRewardData::Rewards},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
