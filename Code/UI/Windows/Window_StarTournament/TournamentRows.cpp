/*
 * Turns ranking lines and prize items into what a tournament row shows. UpdateContent fills a
 * row's props from a ranking line, and FillGift adds the prize icons only when asked. PlaceRow
 * then sets on the cell's nodes what the props do not carry, working the prizes out again from the
 * row's rank, so the icons must exist as nodes before it can size them. HideGift and ShowGift
 * drive the opacity of the prize pop-up.
 */
#include "UI/Windows/Window_StarTournament/TournamentRows.h"

#include <sstream>

#include "Client/Client.h"
#include "Client/Modules/Item/ItemInfo.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameUI {

using GameClient::ItemInfo;
using GameClient::ItemType;
using Plugin::Util::Format;
using Plugin::Util::Utility;

namespace {

GameClient::ModStarTournament* Tournament() {
    return GameClient::Client::Inst ? GameClient::Client::Inst->StarTournament : nullptr;
}

// An absent asset store or a sprite that fails to load gives an empty sprite, so callers can
// assign the result without checking it.
Engine::Sprite UiSprite(Engine::Assets* assets, const std::string& name) {
    if (assets == nullptr) return {};
    if (auto s = assets->LoadSprite("Atlas/UI/" + name)) return *s;
    return {};
}

// Default stream formatting drops trailing zeros, so 2.0 becomes 2 and 1.5 stays 1.5, which keeps
// the time labels short.
std::string Decimal(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void TournamentRewardIcon::Describe(Engine::PropsSchema<TournamentRewardIcon>& s) {
    s.Field("sprIcon", "Mask/Icon", &TournamentRewardIcon::sprIcon);
    s.Field("txtAmount", "Amount", &TournamentRewardIcon::txtAmount);
    s.Field("actFrame", "Frame", &TournamentRewardIcon::actFrame);
}

// A timed item's amount is taken as seconds: 7200 reads as 2h, 5400 as 1.5h and 1800 as 30m. Other
// items show the plain amount with a plus sign.
std::string TournamentRewardIcon::AmountText(const ItemInfo& item) {
    if (!item.IsAutoTiming()) return Format("+{0}", item.Amount());
    const double seconds = item.Amount();
    if (seconds >= 3600) return Format(Utility::Kit_Local("{0}h"), Decimal(seconds / 3600));
    return Format(Utility::Kit_Local("{0}m"), Decimal(seconds / 60));
}

TournamentRewardIcon TournamentRewardIcon::Set(const ItemInfo& item, Engine::Assets* assets, float* size, bool* clip) {
    TournamentRewardIcon icon;
    if (const auto& sprite = const_cast<ItemInfo&>(item).Icon()) icon.sprIcon = *sprite;
    icon.txtAmount = AmountText(item);
    float side = 65;
    bool clipped = false;
    const ItemType type = item.GetItemType();
    if (type == ItemType::WallPaper) {
        clipped = true;
        icon.actFrame = true;
    } else if (type == ItemType::Currency && item.Amount() >= 100) {
        // Coins from 100 to 299 get the first heap picture and from 300 up the second; below 100
        // the item's own icon and the normal size stay.
        icon.sprIcon = UiSprite(assets, item.Amount() >= 300 ? "icon_coin_2" : "icon_coin_1");
        side = 80;
    }
    // Both outputs may be null, for callers who want only the icon.
    if (size) *size = side;
    if (clip) *clip = clipped;
    return icon;
}

void Item_TournamentPlayer::Describe(Engine::PropsSchema<Item_TournamentPlayer>& s) {
    using R = Item_TournamentPlayer;
    s.Field("sprBK", "BK", &R::sprBK);
    s.Field("colBK", "BK", &R::colBK);
    s.Field("actRankImg", "RankImg", &R::actRankImg);
    s.Field("sprRankImg", "RankImg", &R::sprRankImg);
    s.Field("actRank", "Rank", &R::actRank);
    s.Field("txtRank", "Rank", &R::txtRank);
    s.Field("txtName", "Name", &R::txtName);
    s.Field("txtStar", "Star", &R::txtStar);
    s.Field("actBox", "Box", &R::actBox);
    s.Field("sprBox", "Box", &R::sprBox);
    s.Field("sprBoxCover", "Box/Cover", &R::sprBoxCover);
    s.Field("itemsReward", "Gift/Items", &R::itemsReward, IconLayout);
}

// Rank 2 gets a medal and the second box; rank 7 gets its number and the fourth box. Rank 11 also
// has the fourth box's sprites set, but actBox hides them. A rank below 1 is treated like one past
// the tenth.
void Item_TournamentPlayer::SetRank(int32_t rank, Engine::Assets* assets) {
    actRankImg = rank >= 1 && rank < 4;
    actRank = !actRankImg;
    if (actRankImg) sprRankImg = UiSprite(assets, Format("icon_rank_{0}", rank));
    txtRank = std::to_string(rank);
    const int32_t box = rank >= 1 && rank <= 3 ? rank : 4;
    sprBox = UiSprite(assets, Format("icon_gift_rank_{0}_1", box));
    sprBoxCover = UiSprite(assets, Format("icon_gift_rank_{0}_2", box));
    actBox = rank >= 1 && rank <= 10;
}

void Item_TournamentPlayer::UpdateContent(const GameClient::StarTournamentRankingInfo& info, Engine::Assets* assets) {
    // An unchanged line returns before the prize list is cleared, so icons filled in by an earlier
    // tap survive a refresh.
    if (hasInfo && Info.IsMe == info.IsMe && Info.PlayerId == info.PlayerId && Info.Star == info.Star &&
        Info.Rank == info.Rank)
        return;
    Info = info;
    hasInfo = true;
    if (info.IsMe) {
        sprBK = UiSprite(assets, "bg_item_1");
        colBK = {1, 1, 1, 1};
        nameColour = {1, 1, 1, 1};
    } else {
        sprBK = UiSprite(assets, "bg_shop_1");
        colBK = {0, 0, 0, 0.47f};
        nameColour = {0.64f, 0.62f, 0.66f, 1};
    }
    SetRank(info.Rank, assets);
    const GameClient::ModStarTournament* t = Tournament();
    // With no tournament module the name is still made up from the player's id, so the row does
    // not stay blank.
    txtName = t ? t->NameOf(info) : GameClient::ModStarTournament::GeneratedName(info.PlayerId);
    txtStar = std::to_string(info.Star);
    // The old icons may belong to another rank; FillGift builds the list anew when the prize is
    // asked for.
    itemsReward.clear();
}

void Item_TournamentPlayer::FillGift(Engine::Assets* assets) {
    itemsReward.clear();
    GameClient::ModStarTournament* t = Tournament();
    if (!t) return;
    for (const auto& prize : t->GetRewardData(Info.Rank)) {
        ItemInfo item(prize.GetItemEnum(), prize.Amount());
        // Size and clip are left out here because they belong to nodes, which PlaceRow handles
        // once the icons have been built.
        itemsReward.push_back(TournamentRewardIcon::Set(item, assets, nullptr, nullptr));
    }
}

void PlaceRow(Engine::Node& cell, const Item_TournamentPlayer& row, Engine::Assets* assets) {
    if (Engine::Node* bk = cell.Find("BK")) {
        // The own row stands out: 5 units larger on every side.
        const float grow = row.Info.IsMe ? 10.f : 0.f;
        // The background is 20 units lower than the cell, which leaves a gap between rows. In a
        // cell 165 high it is 145 high, or 155 for the own row.
        bk->SetSizeDelta({cell.SizeDelta().x + grow, cell.SizeDelta().y - 20 + grow});
    }
    // The name colour has no field in Describe, so it has to be written to the text component
    // here.
    if (Engine::Node* name = cell.Find("Name"))
        if (auto* text = name->GetComponent<Engine::Text>()) text->color = row.nameColour;
    Engine::Node* items = cell.Find("Gift/Items");
    if (!items || !Tournament()) return;
    const auto prizes = Tournament()->GetRewardData(row.Info.Rank);
    for (int i = 0; i < items->ChildCount(); ++i) {
        Engine::Node* icon = items->Child(i);
        // A node is shown only if both the row's icons and the rank's prizes reach its index.
        // Before FillGift the row has no icons, so all of the nodes are switched off.
        const bool used = i < static_cast<int>(row.itemsReward.size()) && i < static_cast<int>(prizes.size());
        icon->SetActive(used);
        if (!used) continue;
        float side = 65;
        bool clip = false;
        ItemInfo item(prizes[static_cast<std::size_t>(i)].GetItemEnum(), prizes[static_cast<std::size_t>(i)].Amount());
        // The icon returned is dropped; the call is made for the picture's size and clip, so the
        // rule for them stays in one place.
        TournamentRewardIcon::Set(item, assets, &side, &clip);
        if (Engine::Node* pic = icon->Find("Mask/Icon")) {
            pic->SetSizeDelta({side, side});
            // A clipped picture may stretch to fill its square; the others keep their proportions.
            if (auto* image = pic->GetComponent<Engine::Image>()) image->preserveAspect = !clip;
        }
        if (Engine::Node* mask = icon->Find("Mask"))
            if (auto* image = mask->GetComponent<Engine::Image>()) image->color.a = clip ? 1.f : 0.f;
    }
}

void HideGift(Engine::Node& cell) {
    if (Engine::Node* gift = cell.Find("Gift"))
        if (auto* group = gift->GetComponent<Engine::OpacityGroup>()) group->alpha = 0;
}

// The returned tween lets the caller stop the fade before starting another on the same cell. A
// cell without the pop-up or its opacity group gives an empty tween.
Engine::Tween ShowGift(Engine::UIManager& ui, Engine::Node& cell) {
    Engine::Node* gift = cell.Find("Gift");
    if (!gift || !gift->GetComponent<Engine::OpacityGroup>()) return {};
    // Full opacity is set at once because the tween waits a second before its first change.
    gift->GetComponent<Engine::OpacityGroup>()->alpha = 1;
    Engine::Scene* scene = &cell.GetScene();
    const Engine::NodeHandle h = gift->Handle();
    return ui.Tweens()
        .Value(1, 0, 1.0,
               [scene, h](float a) {
                   // The node is looked up by handle at each step rather than held by pointer, so
                   // a cell removed during the fade is simply passed over.
                   if (Engine::Node* n = scene->Resolve(h))
                       if (auto* g = n->GetComponent<Engine::OpacityGroup>()) g->alpha = a;
               })
        .SetEase(Engine::Ease::InSine)
        .SetDelay(1.0)
        .SetUnscaledTime();
}

}  // namespace Tovalen::GameUI
