/*
 * Turns an item into a plain record of sprites, texts and visibility flags, then lets a bound view
 * draw it. Open rebuilds the whole record through For before committing, so nothing from the
 * previous item stays in the cell.
 */
#include "UI/Components/Component_AwardItem.h"

#include "Client/Modules/Item/ItemInfo.h"
#include "Client/Table/ItemData.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

using GameClient::ItemType;
using P = Props_Component_AwardItem;

// A node's content and its visibility are separate fields on one path. The skin sprite sits under
// Frame, so it shows only while actFrame is also true.
void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("sprIcon", "Icon", &P::sprIcon);
    s.Field("actIcon", "Icon", &P::actIcon);
    s.Field("sprSkin", "Frame/Icon", &P::sprSkin);
    s.Field("actFrame", "Frame", &P::actFrame);
    s.Field("txtNum", "Num", &P::txtNum);
    s.Field("actNum", "Num", &P::actNum);
    s.Field("txtName", "Name", &P::txtName);
    s.Field("actName", "Name", &P::actName);
}

P P::For(GameClient::ItemInfo& item) {
    P p;
    const ItemType type = item.GetItemType();
    const bool skin = type == ItemType::WallPaper || type == ItemType::BallTheme || type == ItemType::BottleTheme;
    const auto& icon = item.Icon();
    if (icon) (skin ? p.sprSkin : p.sprIcon) = *icon;
    p.actIcon = !skin;
    p.actFrame = skin;
    p.txtNum = "+" + std::to_string(item.Amount());
    // An amount of 3 gives "+3", but the text is filled in even for timed and no-ads items; this
    // flag alone hides it.
    p.actNum = !item.IsAutoTiming() && type != ItemType::NoAd;
    p.actName = type == ItemType::NoAd;
    p.txtName = p.actName && item.Data ? Plugin::Util::Utility::Kit_Local(item.Data->Name) : std::string();
    return p;
}

Component_AwardItem::Component_AwardItem(Engine::Node& parent) {
    Engine::UIManager* ui = CurrentUI("Component_AwardItem");
    if (!ui) return;
    if (Engine::Node* root = ui->GetAssets().Instantiate(kLayout, parent.GetScene(), &parent))
        view_.BindView(*root, "Component_AwardItem", &ui->GetAssets());
}

void Component_AwardItem::Open(GameClient::ItemInfo& item) {
    view_.props = P::For(item);
    view_.Commit();
}

}  // namespace Tovalen::GameUI
