#pragma once
// The liquid colours of one ball theme: Colors[i - 1] ("#rrggbb") is colour id i; Wave numbers the
// surface texture "Theme/Wave/Wave_{0}".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class BottleColorData {
public:
    int32_t Id = 0;
    std::vector<std::string> Colors;
    int32_t Wave = 0;

    static constexpr std::string_view TableName = "BottleColorData";
    static const auto& Columns() {
        static const std::array<TableColumn<BottleColorData>, 3> columns{{
            {"Id", &BottleColorData::Id},
            {"Colors", &BottleColorData::Colors},
            {"Wave", &BottleColorData::Wave},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
