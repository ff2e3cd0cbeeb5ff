#pragma once
// A special cup level for special level numbers that are not multiples of 3. EmptyColor[k] is the
// capacity of the k-th empty LevelInfo entry; Layout keys SpecialLevelPosData.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class SpecialLevelData3 {
public:
    int32_t Id = 0;
    int32_t Level = 0;
    std::vector<std::string> LevelInfo;
    std::vector<int32_t> EmptyColor;
    int32_t Layout = 0;

    static constexpr std::string_view TableName = "SpecialLevelData3";
    static const auto& Columns() {
        static const std::array<TableColumn<SpecialLevelData3>, 5> columns{{
            {"Id", &SpecialLevelData3::Id},
            {"Level", &SpecialLevelData3::Level},
            {"LevelInfo", &SpecialLevelData3::LevelInfo},
            {"EmptyColor", &SpecialLevelData3::EmptyColor},
            {"Layout", &SpecialLevelData3::Layout},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
