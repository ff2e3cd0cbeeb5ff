#pragma once
// A cup arrangement of special levels: one "x,y" board position per tube. Layouts 1 and 2 are the
// ordinary rows and their Pos is not read.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class SpecialLevelPosData {
public:
    int32_t Id = 0;
    std::vector<std::string> Pos;
    int32_t Preview = 0;

    static constexpr std::string_view TableName = "SpecialLevelPosData";
    static const auto& Columns() {
        static const std::array<TableColumn<SpecialLevelPosData>, 3> columns{{
            {"Id", &SpecialLevelPosData::Id},
            {"Pos", &SpecialLevelPosData::Pos},
            {"Preview", &SpecialLevelPosData::Preview},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
