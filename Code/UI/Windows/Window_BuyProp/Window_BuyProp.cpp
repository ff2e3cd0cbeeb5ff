/*
 * Offers one prop either as a purchase or as a free pack, and hands whatever was obtained to the
 * award window. OnOpen stores two shop ids, and Refresh turns them into the texts, icon and button
 * states. Both buttons go through Take, which starts the offer and waits for its result: failure
 * refreshes the window, success records the offer and closes it. OnClose then reports the visit
 * and opens the award window from that record, so the record has to be written before Close is
 * called.
 */
#include "UI/Windows/Window_BuyProp/Window_BuyProp.h"

#include <algorithm>
#include <cctype>

#include "Client/Client.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_AwardShow/Window_AwardShow.h"

namespace Tovalen::GameUI {

using GameClient::Client;
using GameClient::ItemEnum;
using GameClient::ShopItemInfo;
using Plugin::Util::Format;
using Plugin::Util::Utility;
using P = Props_Window_BuyProp;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtTitle", "Content/Title", &P::txtTitle);
    s.Field("txtDesc", "Content/Item/Desc", &P::txtDesc);
    s.Field("txtAmount", "Content/Item/Amount", &P::txtAmount);
    s.Field("sprIcon", "Content/Item/Icon", &P::sprIcon);
    s.Field("txtFreeAmount", "Content/BtnFree/Text", &P::txtFreeAmount);
    s.Field("actBtnBuy", "Content/BtnBuy", &P::actBtnBuy);
    s.Field("actBtnFree", "Content/BtnFree", &P::actBtnFree);
    s.Field("txtPrice", "Content/BtnBuy/Layout/Count", &P::txtPrice);
    s.Field("txtCoins", "Content/Coins/Count", &P::txtCoins);
}

Window_BuyProp::Window_BuyProp(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

std::string Window_BuyProp::Origin(int32_t item) {
    std::string name = GameClient::ItemEnumName(static_cast<ItemEnum>(item));
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return "buy_prop_" + name;
}

// The record is looked up by id on each use instead of being kept. Id 0, or a client or shop that
// is not there, gives null, and callers have to test for it.
ShopItemInfo* Window_BuyProp::Offer(int32_t id) const {
    Client* client = Flow::ClientInst();
    return client && client->Shop && id != 0 ? client->Shop->GetItem(id) : nullptr;
}

void Window_BuyProp::OnLoad() {
    GameWindow::OnLoad();
    // The button sits under Content/Top in this layout, so HasCloseButton is false and the binding
    // is made here.
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    BindButton("Content/BtnFree", &Window_BuyProp::BtnFree);
    BindButton("Content/BtnBuy", &Window_BuyProp::BtnBuy);
}

void Window_BuyProp::OnFirstOpen() {
    // A new epoch for each opening, so that a result still pending from an earlier one is not
    // taken for this one's.
    steps_.Bump();
    gotId_ = 0;
    bought_ = false;
    busy_ = false;
    openTime_ = Utility::Stamp_NowDateTime();
}

void Window_BuyProp::OnOpen(const Engine::UIMessage* message) {
    // Without a message of this type the ids stay as they were, and a repeated Open merely
    // refreshes the same offers.
    if (const auto* msg = Engine::MessageAs<Msg_Window_BuyProp>(message)) {
        buyId_ = msg->BuyItem;
        freeId_ = msg->FreeItem;
    }
    Refresh();
}

void Window_BuyProp::Refresh() {
    Client* client = Flow::ClientInst();
    ShopItemInfo* buy = Offer(buyId_);
    ShopItemInfo* free = Offer(freeId_);
    // The purchase decides the title, description and icon; the free offer stands in only when
    // there is no purchase.
    ShopItemInfo* shown = buy ? buy : free;
    // Returns before Commit, so the props are left as they were.
    if (shown == nullptr) {
        Client::LogWarning("[Window_BuyProp] no offer to show (buy " + std::to_string(buyId_) + ", free " +
                         std::to_string(freeId_) + ")");
        return;
    }
    // A coin offer needs no store; a store offer needs purchases on.
    const bool iap = client && client->Config && client->Config->IAPEnable;
    // With purchases off, a Currency offer that has some count left still shows its button, while
    // one of another type does not.
    props.actBtnBuy = buy != nullptr && buy->IsRemainCount() &&
                      (buy->Type() == GameClient::ShopItemType::Currency || iap);
    props.actBtnFree = free != nullptr && free->IsRemainCount();
    const GameClient::ItemInfo item(shown->FirstItem(), shown->FirstAmount());
    if (item.Data) {
        props.txtTitle = Utility::Kit_Local(item.Data->Name);
        props.txtDesc = Utility::Kit_Local(item.Data->Desc);
    }
    GameClient::ItemInfo icon(shown->FirstItem(), 1);
    if (const auto& sprite = icon.Icon()) props.sprIcon = *sprite;
    // If the purchase button is on and its pack holds 3, this reads "+3". If it is off, the free
    // pack's amount is shown instead, or "+0" when there is no free offer.
    props.txtAmount = Format("+{0}", props.actBtnBuy ? buy->FirstAmount() : (free ? free->FirstAmount() : 0));
    props.txtFreeAmount = Format(Utility::Kit_Local("Free+{0}"), free ? free->FirstAmount() : 0);
    if (buy != nullptr) {
        // Only a Currency offer has its cost read. Any other type shows the product's local price,
        // or an empty text when it has no product.
        const GameClient::ItemInfo* cost = buy->Type() == GameClient::ShopItemType::Currency ? buy->Cost() : nullptr;
        const GameClient::IAPInfo* product = buy->GetIAPInfo();
        props.txtPrice = cost ? std::to_string(cost->Amount()) : (product ? product->LocalPrice() : std::string());
    }
    const GameClient::BagItemInfo* coins = client && client->Bag ? client->Bag->GetItem(ItemEnum::Coin) : nullptr;
    props.txtCoins = std::to_string(coins ? coins->Amount() : 0);
    Commit();
}

void Window_BuyProp::BtnFree() { Take(freeId_, true); }

void Window_BuyProp::BtnBuy() { Take(buyId_, false); }

void Window_BuyProp::Take(int32_t offerId, bool isFree) {
    ShopItemInfo* offer = Offer(offerId);
    if (!isOpen || busy_ || offer == nullptr) return;
    // Set before Get, so that a callback which runs within the call can clear it without being
    // overwritten. Until the result arrives, both buttons do nothing.
    busy_ = true;
    offer->Get(
        [this, offerId, isFree, epoch = steps_.Epoch()](bool ok) {
            // The goods are the shop's to deliver; a result after the window
            // closed only has nothing left to show here.
            if (epoch != steps_.Epoch()) {
                Client::Log("[Window_BuyProp] offer " + std::to_string(offerId) + (ok ? " succeeded" : " failed") +
                            " after the window closed");
                return;
            }
            busy_ = false;
            // The window stays open after a failure, and the refresh brings the buttons in line
            // with what the offers still allow.
            if (!ok) return Refresh();
            // Both fields must be set before Close, because OnClose reads and clears them.
            gotId_ = offerId;
            bought_ = !isFree;
            Close();
        },
        "BuyProp", Origin(ToInt(offer->FirstItem())));
}

// GameWindow::Close calls this before the pop-out starts. The bump comes first, so a purchase
// still under way finds a different epoch and only logs its result.
void Window_BuyProp::OnClose() {
    steps_.Bump();
    busy_ = false;
    Client* client = Flow::ClientInst();
    if (client && client->Analytics) {
        auto params = Plugin::Json::JObject::New();
        params->Set("page_name", "refill_prop");
        // Reported before bought_ is cleared below. It is true only after a successful purchase; a
        // free pack or a plain close gives false.
        params->Set("if_pay", bought_);
        params->Set("duration", Utility::Stamp_NowDateTime() - openTime_);
        client->Analytics->ReportEvent("IAP_Page_Close", params);
    }
    // When nothing was obtained gotId_ is 0, Offer returns null and no award window opens.
    ShopItemInfo* got = Offer(gotId_);
    gotId_ = 0;
    bought_ = false;
    if (got == nullptr || got->Payload() == nullptr) return;
    Msg_Window_AwardShow award;
    for (const auto& reward : *got->Payload()) award.Items.emplace_back(ToInt(reward.GetItemEnum()), reward.Amount());
    // OnDone and AnimIndex keep their defaults, so the award window uses its plain presentation
    // and runs nothing afterwards.
    Manager().ShowWindow(ToInt(WindowEnum::AwardShow), &award);
}

}  // namespace Tovalen::GameUI
