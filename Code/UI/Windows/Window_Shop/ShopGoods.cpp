/*
 * Connects the skin shop to the client's modules. ShopGoods::Current() holds a set of functions,
 * filled by Defaults on first use, through which the window lists offers, reads the video wait and
 * opens the no-ads offer; a purchase runs through the Get stored in each ShopGood. OwnsSkin and
 * SelectSkin bypass that set and ask the bag and theme modules directly.
 */
#include "UI/Windows/Window_Shop/ShopGoods.h"

#include "Client/Client.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/IAP/ModIAP.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Modules/Shop/ModShop.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#if __has_include("UI/Windows/Window_RemoveAds/Window_RemoveAds.h")
#include "UI/Windows/Window_RemoveAds/Window_RemoveAds.h"
#endif

namespace Tovalen::GameUI {

using GameClient::Client;

namespace {

GameClient::ModShop* Shop() { return Client::Inst ? Client::Inst->Shop : nullptr; }

// The unlock button's text: a coin price, the store's price in the
// player's currency, or "Free".
std::string PriceOf(GameClient::ShopItemInfo& info) {
    // Store payment is tested first, so it decides the text whatever the offer's type. A price
    // that cannot be found gives an empty text, not "Free".
    if (info.IsStorePaid()) {
        const GameClient::IAPInfo* iap = info.GetIAPInfo();
        return iap ? iap->LocalPrice() : std::string();
    }
    if (info.Type() == GameClient::ShopItemType::Currency) {
        const GameClient::ItemInfo* cost = info.Cost();
        return cost ? std::to_string(cost->Amount()) : std::string();
    }
    return Plugin::Util::Utility::Kit_Local("Free");
}

std::vector<ShopGood> SkinsOf(int32_t itemType) {
    std::vector<ShopGood> goods;
    GameClient::ModShop* shop = Shop();
    if (!shop) return goods;
    for (GameClient::ShopItemInfo* info : shop->GetItems(static_cast<GameClient::ItemType>(itemType))) {
        const int32_t item = GameClient::ToInt(info->FirstItem());
        // For kind 7000, item 7003 passes, since 7003 / 1000 * 1000 is 7000. Item 8002 belongs to
        // another kind, and 7000 is the bare kind without a skin number, so both are left out.
        if (SkinType(item) != itemType || item == itemType) {
            Client::LogWarning("[Window_Shop] offer " + std::to_string(info->Index()) + " lists " + std::to_string(item) +
                               " under skins " + std::to_string(itemType) + ": left out");
            continue;
        }
        ShopGood g;
        g.Index = info->Index();
        g.Item = item;
        g.IsStore = info->IsStorePaid();
        g.Price = PriceOf(*info);
        // Looked up again when bought: the record may be rebuilt meanwhile.
        g.Get = [index = g.Index](std::function<void(bool)> onDone, const std::string& local, const std::string& from) {
            GameClient::ShopItemInfo* offer = Shop() ? Shop()->GetItem(index) : nullptr;
            // Called without a test, so callers must pass an onDone that holds a function.
            if (!offer) return onDone(false);
            offer->Get(std::move(onDone), local, from);
        };
        goods.push_back(std::move(g));
    }
    return goods;
}

ShopGoods Defaults() {
    ShopGoods g;
    g.GoodsOf = &SkinsOf;
    // Without a shop module the wait counts as over, and a tap then gets false from GetAdCoin.
    g.RemainAdCoinCd = [] { return Shop() ? Shop()->RemainAdCoinCd() : int64_t{0}; };
    g.GetAdCoin = [](std::function<void(bool)> onDone) {
        if (Shop()) return Shop()->GetAdCoin(std::move(onDone));
        if (onDone) onDone(false);
    };
    g.OpenRemoveAds = [] {
#if __has_include("UI/Windows/Window_RemoveAds/Window_RemoveAds.h")
        Window_RemoveAds::Show();
#else
        // Until the no-ads window has its own entry (which checks the ads
        // are still on and the offer exists), the catalogue window opens.
        if (Engine::UIManager* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::RemoveAds));
#endif
    };
    return g;
}

}  // namespace

ShopGoods& ShopGoods::Current() {
    static ShopGoods goods = Defaults();
    return goods;
}

// Assigns into the same static object, so references from Current() stay valid and see the
// restored entries.
void ShopGoods::Reset() { Current() = Defaults(); }

// A missing client or bag counts as not owned, and so does a bag entry whose amount is 0.
bool OwnsSkin(int32_t item) {
    Client* client = Client::Inst;
    if (!client || !client->Bag) return false;
    const auto* held = client->Bag->GetItem(static_cast<GameClient::ItemEnum>(item));
    return held && held->Amount() >= 1;
}

void SelectSkin(int32_t item) {
    Client* client = Client::Inst;
    if (!client || !client->Theme) return;
    const int32_t type = SkinType(item);
    // ChangeTheme goes out only after the theme module accepts the choice. Ownership is not tested
    // here; BtnGet does that before calling.
    if (!client->Theme->SelectTheme(type, item)) return;
    if (client->Event) client->Event->SendEvent(GameClient::EventEnum::ChangeTheme, {type});
}

}  // namespace Tovalen::GameUI
