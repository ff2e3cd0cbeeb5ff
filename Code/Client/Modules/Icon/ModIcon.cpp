/*
 * Turns a numeric icon identifier into a sprite by looking up its table row and asking the asset
 * loader for a sprite-set entry or a single image. InitData fills the rows that both lookups read,
 * so it has to run first.
 */
#include "Client/Modules/Icon/ModIcon.h"

#include "Client/Client.h"
#include "Client/Table/TableAccess.h"
#include "Tovalen/Engine/Assets/Assets.h"

namespace Tovalen::GameClient {

std::string ModIcon::PicturePath(int32_t iconId) const {
    auto it = IconDatas.find(iconId);
    if (it == IconDatas.end() || it->second.IsAtlas) return {};
    return "Image/" + it->second.AtlasName + "/" + it->second.SpriteName;
}

std::optional<Engine::Sprite> ModIcon::GetIcon(int32_t iconId) {
    auto it = IconDatas.find(iconId);
    if (it == IconDatas.end()) {
        Client::LogError("[ModIcon] Not exist icon: " + std::to_string(iconId));
        return std::nullopt;
    }
    if (Assets == nullptr) {
        Client::LogError("[ModIcon] No assets: icon " + std::to_string(iconId) + " not loaded");
        return std::nullopt;
    }
    const IconData& row = it->second;
    // The asset loader refuses absolute and ".." paths, so a bad row cannot
    // reach outside the assets folder.
    if (row.IsAtlas) return Assets->FindSprite(row.AtlasName, row.SpriteName);
    // Sprite-set rows have returned above, so the path cannot be empty here.
    return Assets->LoadSprite(PicturePath(iconId));
}

void ModIcon::InitData(Callback onDone) {
    IconDatas.clear();
    if (Tables != nullptr) {
        // A later row whose Id is already present is dropped without a log line, since emplace
        // keeps the first.
        for (auto& row : Tables->All<IconData>()) IconDatas.emplace(row.Id, std::move(row));
    } else {
        Client::LogError("[ModIcon] No table access: the icon table is empty");
    }
    IModBase::InitData(std::move(onDone));
}

}  // namespace Tovalen::GameClient
