#pragma once
// The chance, 0..1, that a rival is at play in one 10-minute slot of a day.

#include <array>
#include <cstdint>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class DailyActivationData {
public:
    int32_t Id = 0;
    float Activation = 0;

    static constexpr std::string_view TableName = "DailyActivationData";
    static const auto& Columns() {
        static const std::array<TableColumn<DailyActivationData>, 2> columns{{
            {"Id", &DailyActivationData::Id},
            {"Activation", &DailyActivationData::Activation},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
