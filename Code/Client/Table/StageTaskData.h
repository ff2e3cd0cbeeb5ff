#pragma once
// One row of the daily challenge: Type 1 rows are the day's sequence (Id
// order), the others the pool of later cycles. Goal and Rewards serve pool
// rows; FirstGoal is the goal on the unlock day.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class StageTaskData {
public:
    int32_t Id = 0;
    int32_t TaskId = 0;
    int32_t Goal = 0;
    int32_t Type = 0;
    std::vector<int32_t> Rewards;
    int32_t FirstGoal = 0;

    static constexpr std::string_view TableName = "StageTaskData";
    static const auto& Columns() {
        static const std::array<TableColumn<StageTaskData>, 6> columns{{
            {"Id", &StageTaskData::Id},
            {"TaskId", &StageTaskData::TaskId},
            {"Goal", &StageTaskData::Goal},
            {"Type", &StageTaskData::Type},
            {"Rewards", &StageTaskData::Rewards},
            {"FirstGoal", &StageTaskData::FirstGoal},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
