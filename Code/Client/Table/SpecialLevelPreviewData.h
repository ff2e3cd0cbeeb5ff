#pragma once
// The small picture of a special level: one "x,y" position and one colour list (0-based, written top
// to bottom as drawn) per preview cup.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class SpecialLevelPreviewData {
public:
    int32_t Id = 0;
    std::vector<std::string> Pos;
    std::vector<std::string> Tube;

    static constexpr std::string_view TableName = "SpecialLevelPreviewData";
    static const auto& Columns() {
        static const std::array<TableColumn<SpecialLevelPreviewData>, 3> columns{{
            {"Id", &SpecialLevelPreviewData::Id},
            {"Pos", &SpecialLevelPreviewData::Pos},
            {"Tube", &SpecialLevelPreviewData::Tube},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
