#pragma once
// Icon identifiers (used by items, shop offers and tasks) to pictures: a
// sprite of a sprite set, or a single picture under "Image/". Nothing is
// cached here; item records keep their own icon.

#include <cstdint>
#include <map>
#include <optional>

#include "Client/IModBase.h"
#include "Client/Table/IconData.h"
#include "Tovalen/Engine/Scene/Sprite.h"

namespace Tovalen::Engine {
class Assets;
}

namespace Tovalen::GameClient {

class TableAccess;

class ModIcon : public IModBase {
public:
    ModIcon() : IModBase("ModIcon") {}

    std::map<int32_t, IconData> IconDatas;
    // Where InitData reads the table and GetIcon loads pictures; without them
    // the table stays empty and no picture loads (both logged).
    TableAccess* Tables = nullptr;
    Engine::Assets* Assets = nullptr;

    // The picture, or none (logged) for an unknown identifier or a picture
    // that does not load.
    std::optional<Engine::Sprite> GetIcon(int32_t iconId);
    std::optional<Engine::Sprite> operator[](int32_t iconId) { return GetIcon(iconId); }
    // The resource path of a single picture ("Image/Item/Coin"); empty for an
    // unknown identifier or a sprite-set row.
    std::string PicturePath(int32_t iconId) const;

    void InitData(Callback onDone) override;
};

}  // namespace Tovalen::GameClient
