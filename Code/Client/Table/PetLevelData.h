#pragma once
// One level of the pet mode; an empty LevelInfo entry is an empty 4-slot tube.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class PetLevelData {
public:
    int32_t Id = 0;
    int32_t Level = 0;
    std::vector<std::string> LevelInfo;
    int32_t Difficulty = 0;
    int32_t StepNumber = 0;

    static constexpr std::string_view TableName = "PetLevelData";
    static const auto& Columns() {
        static const std::array<TableColumn<PetLevelData>, 5> columns{{
            {"Id", &PetLevelData::Id},
            {"Level", &PetLevelData::Level},
            {"LevelInfo", &PetLevelData::LevelInfo},
            {"Difficulty", &PetLevelData::Difficulty},
            {"StepNumber", &PetLevelData::StepNumber},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
