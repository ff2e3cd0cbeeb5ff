/*
 * Binds the columns of the tournament prize table to a plain record, so that TableAccess can fill
 * one object per row.
 */
#pragma once
// The prize of the final ranks Min..Max as pairs [item, amount, ...].

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class TournamentRewardData {
public:
    int32_t Id = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    std::vector<int32_t> Rewards;

    static constexpr std::string_view TableName = "TournamentRewardData";
    static const auto& Columns() {
        // The names must match the database columns exactly: a misspelt one still compiles, but
        // its field reads as the default in every row.
        static const std::array<TableColumn<TournamentRewardData>, 4> columns{{
            {"Id", &TournamentRewardData::Id},
            {"Min", &TournamentRewardData::Min},
            {"Max", &TournamentRewardData::Max},
            {"Rewards", &TournamentRewardData::Rewards},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
