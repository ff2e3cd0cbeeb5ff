#pragma once
// One reward cell: the item's icon and "+{0}" with its amount. Timed items
// show no amount; the no-ads item shows its name in the player's language
// instead; wallpapers and skins show a larger icon in a frame. Build one
// with Create, or use Props_Component_AwardItem as the record of a list
// whose cells are "Windows/Component_AwardItem".

#include <string>

#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIWindow.h"

namespace Tovalen::GameClient {
class ItemInfo;
}

namespace Tovalen::GameUI {

struct Props_Component_AwardItem {
    Engine::Sprite sprIcon;
    Engine::Sprite sprSkin;
    bool actIcon = true;
    bool actFrame = false;
    std::string txtNum;
    bool actNum = true;
    std::string txtName;
    bool actName = false;

    static void Describe(Engine::PropsSchema<Props_Component_AwardItem>& s);
    // The cell's record for an item.
    static Props_Component_AwardItem For(GameClient::ItemInfo& item);
};

class Component_AwardItem {
public:
    static constexpr const char* kLayout = "Windows/Component_AwardItem";

    // Builds a cell under parent; Root() is null when its layout did not build.
    explicit Component_AwardItem(Engine::Node& parent);
    void Open(GameClient::ItemInfo& item);
    Engine::Node* Root() const { return view_.ViewRoot(); }
    const Props_Component_AwardItem& Props() const { return view_.props; }

private:
    Engine::UIView<Props_Component_AwardItem> view_;
};

}  // namespace Tovalen::GameUI
