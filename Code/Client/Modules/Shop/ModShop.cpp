/*
 * Turns each shop table row into a live offer, lists the offers a player can get, and delivers
 * goods for coin videos and restored purchases. InitData fills ItemDatas and InitInfo then builds
 * ItemInfos from it and the save, so they must run in that order. ItemInfos owns the offers;
 * offerItem_ and the pointers handed out by the lookups point into it and dangle once InitInfo or
 * ResetInfo clears it. OfferItem stamps the start of a show window, and RefreshOffer clears old
 * stamps at load and on each daily refresh. ConnectLinks lets other modules reach the shop through
 * closures that look it up when called.
 */
#include "Client/Modules/Shop/ModShop.h"

#include <algorithm>
#include <limits>
#include <set>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArrayPtr;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

// Treated as whole seconds here: results are compared with AdCoinCooldown and with days of 86400.
int64_t Now() { return Plugin::Util::Utility::Stamp_NowDateTime(); }

// Callbacks use this instead of capturing `this`, so one that runs late gets null rather than a
// dangling pointer when the client is gone.
ModShop* Shop() { return Client::Inst ? Client::Inst->Shop : nullptr; }

// A missing client or config counts as enabled; only a present config with IAPEnable off turns
// purchases off.
bool IAPEnabled() { return Client::Inst == nullptr || Client::Inst->Config == nullptr || Client::Inst->Config->IAPEnable; }

// The sort is stable, so offers with equal OrderIndex keep their incoming order: ascending id in
// the GetItems listings, because the map is walked by key.
void SortByOrder(std::vector<ShopItemInfo*>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const ShopItemInfo* a, const ShopItemInfo* b) { return a->Data.OrderIndex < b->Data.OrderIndex; });
}

}  // namespace

ModShop::ModShop() : IModBase("ModShop") {}

// The caller must not keep or delete the result: the map owns it. An unknown id gives null.
ShopItemInfo* ModShop::GetItem(int32_t index) const {
    auto it = ItemInfos.find(index);
    return it == ItemInfos.end() ? nullptr : it->second.get();
}

std::vector<ShopItemInfo*> ModShop::GetItems(ShopItemType type) const {
    std::vector<ShopItemInfo*> list;
    for (const auto& [id, info] : ItemInfos)
        if (info->Type() == type && info->IsUnlock() && info->CanGet() && info->IsRemainCount()) list.push_back(info.get());
    SortByOrder(list);
    return list;
}

std::vector<ShopItemInfo*> ModShop::GetItems(ItemType type) const {
    std::vector<ShopItemInfo*> list;
    for (const auto& [id, info] : ItemInfos)
        if (info->GetItemType() == type && info->IsUnlock() && info->CanGet()) list.push_back(info.get());
    SortByOrder(list);
    return list;
}

// When several offers match, the lowest OrderIndex wins, then the lowest id. A sold-out offer is
// not found, because the ShopItemType listing leaves it out.
ShopItemInfo* ModShop::GetItem(ShopItemType type, ItemEnum itemEnum) const {
    for (ShopItemInfo* info : GetItems(type))
        if (info->FirstItem() == itemEnum) return info;
    return nullptr;
}

// Has a side effect: choosing an offer that is not yet running stamps its StartShowTime. The
// choice is cached in offerItem_ so that repeated calls stay on the same offer until it runs out
// or sells out.
ShopItemInfo* ModShop::OfferItem() {
    if (!IAPEnabled()) return nullptr;
    if (offerItem_ != nullptr && offerItem_->RemainShowTime() >= 1 && offerItem_->IsRemainCount()) return offerItem_;
    offerItem_ = nullptr;
    const int64_t now = Now();
    // The first usable offer by OrderIndex wins, so an unseen offer placed earlier is chosen over
    // a running one placed later. An offer whose window has run out keeps its old stamp and is
    // passed over until RefreshOffer sets it to 0.
    for (ShopItemInfo* info : GetItems(ShopItemType::Offer)) {
        if (info->StartShowTime == 0 || info->StartShowTime > now) {
            // Never shown, or shown "in the future" after the clock went
            // back: its window starts now and lasts LimitTime, no longer.
            info->StartShowTime = now;
            offerItem_ = info;
            break;
        }
        // Already started and still running, for example after a load emptied the cache: it
        // continues on its saved stamp instead of getting a fresh window.
        if (info->RemainShowTime() > 0) {
            offerItem_ = info;
            break;
        }
    }
    return offerItem_;
}

// Building this list can start an offer's show window through OfferItem. The Offer type is absent
// from the loop below, otherwise the other limited-time offers would be listed too.
std::vector<ShopItemInfo*> ModShop::GetShowItems() {
    std::vector<ShopItemInfo*> list;
    if (ShopItemInfo* offer = OfferItem()) list.push_back(offer);
    for (ShopItemType t : {ShopItemType::Bundle, ShopItemType::Ad, ShopItemType::Free, ShopItemType::Normal}) {
        const auto part = GetItems(t);
        list.insert(list.end(), part.begin(), part.end());
    }
    // Each part is sorted already, but the types must be interleaved. On equal OrderIndex the
    // special offer comes first, then the order of the loop above.
    SortByOrder(list);
    return list;
}

// A missing table row counts as not for sale, so one absent subscription makes the whole answer
// false.
bool ModShop::HasRemoveAdItem() const {
    if (!IAPEnabled()) return false;
    for (int32_t id : {RemoveAdWeekly, RemoveAdMonthly, RemoveAdYearly}) {
        const ShopItemInfo* info = GetItem(id);
        if (info == nullptr || !info->IsRemainCount()) return false;
    }
    return true;
}

// With a cooldown of 300, a grant 100 s ago leaves 200, one 400 s ago gives -100 and so 0, and a
// stamp 5000 s ahead is cut to now and leaves 300.
int64_t ModShop::RemainAdCoinCd() const {
    const int64_t now = Now();
    // A stamp ahead of the clock (the clock went back) waits no longer than one cooldown.
    const int64_t last = std::min(LastAdCoinTime, now);
    return std::max<int64_t>(0, last + AdCoinCooldown - now);
}

void ModShop::GrantAdCoin() {
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddItem(ItemEnum::Coin, AdCoinAmount, "IAP");
    // Stamped before SaveInfo, since ToJson writes LastAdCoinTime and the save should hold the new
    // cooldown together with the grant.
    LastAdCoinTime = Now();
    SaveInfo(true);
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::PlayCoinAnimRefresh, {});
}

// The cooldown is checked before the video and starts only in GrantAdCoin, so an unfinished video
// costs the player no waiting time.
void ModShop::GetAdCoin(std::function<void(bool)> onDone) {
    if (RemainAdCoinCd() > 0) {
        Client::LogWarning("[ModShop] the coin video is cooling down for " + std::to_string(RemainAdCoinCd()) + " s");
        if (onDone) onDone(false);
        return;
    }
    // Captures only onDone and looks the shop up again, because the answer can come much later. If
    // the shop is gone by then, onDone gets false even for a watched video.
    PlayVideo(CoinVideoPlacement, [onDone](bool watched) {
        ModShop* shop = Shop();
        if (watched && shop != nullptr) shop->GrantAdCoin();
        if (!watched) Client::LogWarning("[ModShop] the ShopCoin video did not finish: no coins");
        if (onDone) onDone(watched && shop != nullptr);
    });
}

// ShowVideo, when set, takes precedence over the advertising module. `finished` must not be empty:
// without an advertising module it is called at once with false, before this method returns.
void ModShop::PlayVideo(const std::string& placement, std::function<void(bool)> finished) {
    if (ShowVideo) return ShowVideo(placement, std::move(finished));
    if (Client::Inst == nullptr || Client::Inst->Ad == nullptr) return finished(false);
    Client::Inst->Ad->ShowVideoOnce(placement, std::move(finished));
}

// Offers without a store product are skipped. If two offers share a store id, the one with the
// lower offer id is returned.
ShopItemInfo* ModShop::GetItemByStoreID(const std::string& storeID) const {
    for (const auto& [id, info] : ItemInfos) {
        const IAPInfo* iap = info->GetIAPInfo();
        if (iap != nullptr && iap->StoreID() == storeID) return info.get();
    }
    return nullptr;
}

void ModShop::ApplyItemsByStoreID(const JArrayPtr& storeIDs) {
    if (!storeIDs || storeIDs->Count() == 0) return;
    // Remembers ids for this call only; repeats across restores are caught by the delivered check
    // further down.
    std::set<std::string> seen;
    for (int32_t i = 0; i < storeIDs->Count(); ++i) {
        const auto token = storeIDs->At(i);
        if (!token || !token->IsString()) {
            Client::LogWarning("[ModShop] restore: entry " + std::to_string(i) + " is not a store id; skipped");
            continue;
        }
        const std::string storeID = token->OptString("");
        if (!seen.insert(storeID).second) {
            Client::LogWarning("[ModShop] restore: " + storeID + " is listed twice; delivered once");
            continue;
        }
        // An offer takes precedence over the piggy bank, which is asked only when no offer has
        // this store id.
        if (ShopItemInfo* info = GetItemByStoreID(storeID)) {
            const IAPInfo* iap = info->GetIAPInfo();
            // A kept purchase (skin, remove ads, the no-ads bundle) already
            // delivered up to its limit, or whose goods the player holds to
            // their cap, has nothing left to give: the restore runs at every
            // start and must not pay a bundle's coins again.
            if (iap != nullptr && iap->Type() != IAPType::Consumable && (!info->IsRemainCount() || info->IsFullyHeld())) {
                Client::Log("[ModShop] restore: " + storeID + " is already delivered; nothing more");
                continue;
            }
            // No payment is started: the store already reports the purchase as owned, so the goods
            // are delivered directly and nobody waits for the result.
            info->Apply(true, nullptr);
            Client::Log("[ModShop] restore: " + storeID + " delivered through offer " + std::to_string(info->Index()));
            continue;
        }
        if (Client::Inst && Client::Inst->Bank && Client::Inst->Bank->HasStoreID(storeID)) {
            Client::Inst->Bank->DoTransfer();
            Client::Log("[ModShop] restore: " + storeID + " delivered through the piggy bank");
            continue;
        }
        Client::LogWarning("[ModShop] restore: no offer or bank tier sells " + storeID + "; refused");
    }
}

// Age counts from the start of the show window, not its end. The fallback of 6 days gives a period
// of 518400 s, and a stamp at least that old is cleared so that OfferItem can start the offer
// anew. A negative setting is treated as 0 days. A stamp ahead of the clock gives a negative age
// and is left for OfferItem to restart.
void ModShop::RefreshOffer() {
    const int32_t days = Client::Inst && Client::Inst->Config ? Client::Inst->Config->offer_refresh_day : 6;
    const int64_t period = static_cast<int64_t>(std::max(days, 0)) * 86400;
    const int64_t now = Now();
    for (ShopItemInfo* info : GetItems(ShopItemType::Offer)) {
        if (info->StartShowTime != 0 && now - info->StartShowTime >= period) {
            info->StartShowTime = 0;
            info->GetCount = 0;
            // Drops the cached choice so that the next OfferItem call scans again and stamps a new
            // window.
            if (info == offerItem_) offerItem_ = nullptr;
        }
    }
}

void ModShop::PreLoad(Callback onDone) {
    // Links are set before the base call receives onDone, so whatever onDone starts finds them in
    // place.
    ConnectLinks();
    IModBase::PreLoad(std::move(onDone));
}

void ModShop::InitData(Callback onDone) {
    ItemDatas.clear();
    if (const auto& tables = Links().Tables) {
        // std::move is only a cast here, so row.Id is still valid as the key. A later row with the
        // same id replaces the earlier one.
        for (auto& row : tables->All<ShopItemData>()) ItemDatas[row.Id] = std::move(row);
    } else {
        Client::LogError("[ModShop] No table access: the shop is empty");
    }
    IModBase::InitData(std::move(onDone));
}

void ModShop::InitInfo(const JObjectPtr& info, Callback onDone) {
    ItemInfos.clear();
    // Must go together with the clear above, as the cached pointer refers to an offer just
    // destroyed.
    offerItem_ = nullptr;
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    // The table decides what exists: a row without a saved entry starts with default counts, and a
    // saved entry without a row is ignored and missing from the next ToJson.
    for (const auto& [id, row] : ItemDatas) {
        auto item = std::make_unique<ShopItemInfo>(*this, row);
        const auto entry = saved->At(std::to_string(id));
        if (entry && entry->IsObject()) {
            const JObjectPtr o = entry->OptObject();
            item->GetCount = SavedValue::ReadCount(o->At("GetCount"));
            item->StartShowTime = SavedValue::ReadLong(o->At("StartShowTime"), 0, 0, std::numeric_limits<int64_t>::max());
            if (item->IsAutoRestore) {
                item->RestoreCount->Init(o);
                // A count above the limit (an edited file) is cut back; it
                // can only ever fall from here.
                const int32_t now = item->RestoreCount->NowValue();
                // With LimitCount 5, a saved 9 and a saved -1 both become 5. A negative limit is
                // treated as 0.
                const int32_t max = std::max(row.LimitCount, 0);
                if (now > max || now < 0) {
                    Client::LogWarning("[ModShop] offer " + std::to_string(id) + ": saved count " + std::to_string(now) +
                                       " is outside 0.." + std::to_string(max) + "; set to " + std::to_string(max));
                    item->RestoreCount->SetValue(max, 0);
                }
            }
        }
        ItemInfos.emplace(id, std::move(item));
    }
    // Needs the filled ItemInfos; it resets offers whose period passed while the game was closed.
    RefreshOffer();
    HasRemoveAdDailyShow = SavedValue::ReadBool(saved->At("HasRemoveAdDailyShow"), false);
    LastAdCoinTime = SavedValue::ReadLong(saved->At("LastAdCoinTime"), 0, 0, std::numeric_limits<int64_t>::max());
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModShop::OnDailyRefresh);
        // Removing first keeps a single subscription when InitInfo runs again; otherwise the daily
        // refresh would be handled twice.
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

void ModShop::OnDailyRefresh(EventEnum, const EventArgs&) {
    // Video offers count per day.
    for (auto& [id, info] : ItemInfos)
        if (info->Type() == ShopItemType::Ad) info->GetCount = 0;
    HasRemoveAdDailyShow = false;
    RefreshOffer();
    // One save after all the changes, so the cleared counts, flag and offer stamps are stored
    // together.
    SaveInfo(true);
}

// ItemDatas stays, so a following InitInfo can rebuild the offers without reading the tables
// again. Until then the listings are empty.
void ModShop::ResetInfo() {
    ItemInfos.clear();
    offerItem_ = nullptr;
    HasRemoveAdDailyShow = false;
    LastAdCoinTime = 0;
    IModBase::ResetInfo();
}

// The keys must match what InitInfo reads. Decimal ids cannot collide with the two named entries.
JObjectPtr ModShop::ToJson() {
    auto o = JObject::New();
    for (auto& [id, info] : ItemInfos) o->Set(std::to_string(id), info->ToJson());
    o->Set("HasRemoveAdDailyShow", HasRemoveAdDailyShow);
    o->Set("LastAdCoinTime", LastAdCoinTime);
    return o;
}

// OpenBuyProp is filled only when empty, so an earlier assignment survives; the item and player
// links below are overwritten on each call.
void ModShop::ConnectLinks() {
    GameLinks& links = Links();
    if (!links.OpenBuyProp) links.OpenBuyProp = [](int32_t item) {
        ModShop* shop = Shop();
        if (shop == nullptr) return;
        const auto prop = static_cast<ItemEnum>(item);
        // An offer paid from the bag is preferred, and a store pack is the fallback. The video
        // offer is looked up separately, since the window can show both.
        ShopItemInfo* buy = shop->GetItem(ShopItemType::Currency, prop);
        if (buy == nullptr) buy = shop->GetItem(ShopItemType::Normal, prop);
        ShopItemInfo* free = shop->GetItem(ShopItemType::Ad, prop);
        if (buy == nullptr && free == nullptr) {
            Client::LogWarning("[ModShop] nothing sells " + ItemEnumName(prop) + " now: no BuyProp window");
            return;
        }
        auto msg = JObject::New();
        msg->Set("Item", item);
        // 0 stands for "no such offer": a prop sold only for a video is sent with BuyItem 0 and
        // the video offer's id as FreeItem.
        msg->Set("BuyItem", buy ? buy->Index() : 0);
        msg->Set("FreeItem", free ? free->Index() : 0);
        // Read at call time, so a window framework connected after PreLoad is still used.
        if (const auto& open = Links().OpenWindow) return open(BuyPropWindow, msg);
        Client::Log("[ModShop] BuyProp for " + ItemEnumName(prop) + " is due: no window framework");
    };
    if (Client::Inst && Client::Inst->Item) {
        Client::Inst->Item->Links.OpenShop = [](const std::string& fromPath) {
            auto msg = JObject::New();
            msg->Set("FromPath", fromPath);
            if (const auto& open = Links().OpenWindow) return open(ShopWindow, msg);
            Client::Log("[ModShop] the shop is due (from " + fromPath + "): no window framework");
        };
    }
    if (Client::Inst && Client::Inst->Player) {
        PlayerLinks& p = Client::Inst->Player->Links;
        p.HasRemoveAdItem = [] { return Shop() != nullptr && Shop()->HasRemoveAdItem(); };
        p.BuyShopItem = [](int32_t itemId, const std::string& localPath, const std::string& fromPath,
                           std::function<void(bool)> onDone) {
            ShopItemInfo* info = Shop() ? Shop()->GetItem(itemId) : nullptr;
            if (info == nullptr) {
                Client::LogError("[ModShop] no offer " + std::to_string(itemId) + ": nothing bought");
                if (onDone) onDone(false);
                return;
            }
            // onDone is handed over here, so from this point Get is responsible for the answer.
            info->Get(std::move(onDone), localPath, fromPath);
        };
    }
}

}  // namespace Tovalen::GameClient
