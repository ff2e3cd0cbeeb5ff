#pragma once
// A rival profile of the star tournament: how keen (Initiative) and how
// good (Winning) it is, in percent. Id equals the row's position.

#include <array>
#include <cstdint>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class TournamentPlayerData {
public:
    int32_t Id = 0;
    int32_t Initiative = 0;
    int32_t Winning = 0;

    static constexpr std::string_view TableName = "TournamentPlayerData";
    static const auto& Columns() {
        static const std::array<TableColumn<TournamentPlayerData>, 3> columns{{
            {"Id", &TournamentPlayerData::Id},
            {"Initiative", &TournamentPlayerData::Initiative},
            {"Winning", &TournamentPlayerData::Winning},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
