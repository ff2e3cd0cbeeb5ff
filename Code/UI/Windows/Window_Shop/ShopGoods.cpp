#include "UI/Windows/Window_Shop/ShopGoods.h"

#include "Client/Client.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI {

using GameClient::Client;

namespace {

ShopGoods Defaults() {
    ShopGoods g;
    g.GoodsOf = [](int32_t) { return std::vector<ShopGood>{}; };
    g.RemainAdCoinCd = [] { return int64_t{0}; };
    g.SetLastAdCoinTime = [](int64_t) {};
    g.OpenRemoveAds = [] {
        if (Engine::UIManager* ui = Engine::UIManager::Current()) ui->ShowWindow(ToInt(WindowEnum::RemoveAds));
    };
    return g;
}

}  // namespace

ShopGoods& ShopGoods::Current() {
    static ShopGoods goods = Defaults();
    return goods;
}

void ShopGoods::Reset() { Current() = Defaults(); }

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
    if (!client->Theme->SelectTheme(type, item)) return;
    if (client->Event) client->Event->SendEvent(GameClient::EventEnum::ChangeTheme, {type});
}

}  // namespace Tovalen::GameUI
