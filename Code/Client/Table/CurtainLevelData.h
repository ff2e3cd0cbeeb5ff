#pragma once
// A puzzle with curtains that the game swaps in for an ordinary level of the same difficulty.
// ConfigPath names the design it came from; its first two words group variants.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class CurtainLevelData {
public:
    int32_t Id = 0;
    int32_t Level = 0;
    std::vector<std::string> LevelInfo;
    int32_t Difficulty = 0;
    int32_t StepNumber = 0;
    std::vector<int32_t> CurtainTarget;
    std::string ConfigPath;

    static constexpr std::string_view TableName = "CurtainLevelData";
    static const auto& Columns() {
        static const std::array<TableColumn<CurtainLevelData>, 7> columns{{
            {"Id", &CurtainLevelData::Id},
            {"Level", &CurtainLevelData::Level},
            {"LevelInfo", &CurtainLevelData::LevelInfo},
            {"Difficulty", &CurtainLevelData::Difficulty},
            {"StepNumber", &CurtainLevelData::StepNumber},
            {"CurtainTarget", &CurtainLevelData::CurtainTarget},
            {"ConfigPath", &CurtainLevelData::ConfigPath},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
