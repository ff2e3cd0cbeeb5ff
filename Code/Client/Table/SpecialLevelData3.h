#pragma once
// Special cup levels, two tables of one shape: SpecialLevelData3 serves the
// special level numbers that are not multiples of 3, SpecialLevelData4 the
// others. EmptyColor[k] is the capacity of the k-th empty LevelInfo entry
// (its smallest value sizes the added tube); Layout keys SpecialLevelPosData.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class SpecialCupRow {
public:
    int32_t Id = 0;
    int32_t Level = 0;
    std::vector<std::string> LevelInfo;  // a line's value count is its cup's capacity
    std::vector<int32_t> EmptyColor;
    int32_t Layout = 0;
};

// The columns of either table, bound to the record class Row.
template <class Row>
const auto& SpecialCupColumns() {
    static const std::array<TableColumn<Row>, 5> columns{{
        {"Id", &Row::Id},
        {"Level", &Row::Level},
        {"LevelInfo", &Row::LevelInfo},
        {"EmptyColor", &Row::EmptyColor},
        {"Layout", &Row::Layout},
    }};
    return columns;
}

class SpecialLevelData3 : public SpecialCupRow {
public:
    static constexpr std::string_view TableName = "SpecialLevelData3";
    static const auto& Columns() { return SpecialCupColumns<SpecialLevelData3>(); }
};

}  // namespace Tovalen::GameClient
