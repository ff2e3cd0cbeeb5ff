#pragma once
// Special cup levels for special level numbers that are multiples of 3; the
// columns are those of SpecialLevelData3.

#include <string_view>

#include "Client/Table/SpecialLevelData3.h"

namespace Tovalen::GameClient {

class SpecialLevelData4 : public SpecialCupRow {
public:
    static constexpr std::string_view TableName = "SpecialLevelData4";
    static const auto& Columns() { return SpecialCupColumns<SpecialLevelData4>(); }
};

}  // namespace Tovalen::GameClient
