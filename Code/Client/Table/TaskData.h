#pragma once
// One task: its text and description keys ({0} takes the goal), the checker
// that counts it, goal, checker parameter, kind, reward pairs [item, amount],
// icon, and whether the task module keeps it as a standing task.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

enum class TaskType : int32_t { Loop = 1000, Normal = 2000 };
enum class TaskEnum : int32_t { Level = 1001, Star = 1002 };

class TaskData {
public:
    int32_t Id = 0;
    std::string Name;
    std::string Desc;
    std::string Checker;
    int32_t Goal = 0;
    std::string Param;
    int32_t Type = 0;
    std::vector<int32_t> Rewards;
    int32_t IconId = 0;
    bool IsShow = false;

    static constexpr std::string_view TableName = "TaskData";
    static const auto& Columns() {
        static const std::array<TableColumn<TaskData>, 10> columns{{
            {"Id", &TaskData::Id},
            {"Name", &TaskData::Name},
            {"Desc", &TaskData::Desc},
            {"Checker", &TaskData::Checker},
            {"Goal", &TaskData::Goal},
            {"Param", &TaskData::Param},
            {"Type", &TaskData::Type},
            {"Rewards", &TaskData::Rewards},
            {"IconId", &TaskData::IconId},
            {"IsShow", &TaskData::IsShow},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
