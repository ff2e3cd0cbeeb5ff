#pragma once
// A rival name of the star tournament; rivals address it by position.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class NicknameData {
public:
    int32_t Id = 0;
    std::string Nickname;

    static constexpr std::string_view TableName = "NicknameData";
    static const auto& Columns() {
        static const std::array<TableColumn<NicknameData>, 2> columns{{
            {"Id", &NicknameData::Id},
            {"Nickname", &NicknameData::Nickname},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
