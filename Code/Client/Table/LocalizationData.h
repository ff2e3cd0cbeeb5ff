/*
 * Describes one row of the localisation table for the table reader. Each entry of Columns ties a
 * column name to the member that holds its value, so the names must match those in the table data.
 */
#pragma once
// One localised text: its key and its text in every language of the game.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class LocalizationData {
public:
    int32_t Id = 0;
    std::string EN;
    std::string ZH;
    std::string ZHT;
    std::string FR;
    std::string SA;
    std::string ES;
    std::string IN;
    std::string PT;
    std::string TH;

    static constexpr std::string_view TableName = "LocalizationData";
    static const auto& Columns() {
        // Built once, on the first call, and shared by reference afterwards. Adding a language
        // takes a new member, an entry here and a larger array size; an eleventh entry with the
        // size left at 10 does not compile.
        static const std::array<TableColumn<LocalizationData>, 10> columns{{
            {"Id", &LocalizationData::Id},
            {"EN", &LocalizationData::EN},
            {"ZH", &LocalizationData::ZH},
            {"ZHT", &LocalizationData::ZHT},
            {"FR", &LocalizationData::FR},
            {"SA", &LocalizationData::SA},
            {"ES", &LocalizationData::ES},
            {"IN", &LocalizationData::IN},
            {"PT", &LocalizationData::PT},
            {"TH", &LocalizationData::TH},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
