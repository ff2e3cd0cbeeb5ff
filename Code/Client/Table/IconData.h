#pragma once
// One row of the icon table: where the picture of an icon identifier lives.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class IconData {
public:
    int32_t Id = 0;
    std::string AtlasName;   // the sprite set, or the folder under "Image/" of a single picture
    std::string SpriteName;  // the sprite in the set, or the picture's file name
    bool IsAtlas = false;    // a sprite of the set AtlasName

    static constexpr std::string_view TableName = "IconData";
    static const auto& Columns() {
        static const std::array<TableColumn<IconData>, 4> columns{{
            {"Id", &IconData::Id},
            {"AtlasName", &IconData::AtlasName},
            {"SpriteName", &IconData::SpriteName},
            {"IsAtlas", &IconData::IsAtlas},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
