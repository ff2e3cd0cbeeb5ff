#pragma once
// A special cup level for special level numbers that are multiples of 3; columns as SpecialLevelData3.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class SpecialLevelData4 {
public:
    int32_t Id = 0;
    int32_t Level = 0;
    std::vector<std::string> LevelInfo;
    std::vector<int32_t> EmptyColor;
    int32_t Layout = 0;

    static constexpr std::string_view TableName = "SpecialLevelData4";
    static const auto& Columns() {
        static const std::array<TableColumn<SpecialLevelData4>, 5> columns{{
            {"Id", &SpecialLevelData4::Id},
            {"Level", &SpecialLevelData4::Level},
            {"LevelInfo", &SpecialLevelData4::LevelInfo},
            {"EmptyColor", &SpecialLevelData4::EmptyColor},
            {"Layout", &SpecialLevelData4::Layout},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
