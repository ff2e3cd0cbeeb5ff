#pragma once
// Every offer the game sells: store packs and bundles, limited-time offers,
// props for a video, free goods that come back by themselves, props and
// skins for coins, the remove-ads subscriptions. Each table row becomes a
// ShopItemInfo that knows its price, its goods, its limits and how to
// deliver. Saved under "ModShop": one object per offer under its decimal id,
// plus "HasRemoveAdDailyShow" and "LastAdCoinTime".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Table/ShopItemData.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/AutoRestoreValue.h"

namespace Tovalen::GameClient {

class IAPInfo;
class ModShop;

// How an offer is paid.
enum class ShopItemType : int32_t {
    Normal = 1000,    // store purchase
    Bundle = 2000,    // store purchase
    Offer = 3000,     // store purchase, limited time, one on show at a time
    Ad = 4000,        // a rewarded video; the count resets every day
    Free = 5000,      // nothing
    Currency = 6000,  // items from the bag (Cost), usually coins
};

constexpr int32_t ToInt(ShopItemType type) { return static_cast<int32_t>(type); }

class ShopItemInfo {
public:
    using Done = std::function<void(bool)>;

    ShopItemInfo(ModShop& owner, ShopItemData data);

    ShopItemData Data;
    int32_t GetCount = 0;       // purchases counted
    int64_t StartShowTime = 0;  // when an Offer was first shown; 0 = not shown
    bool IsAutoRestore = false; // RestoreTime > 0
    std::unique_ptr<Plugin::Util::AutoRestoreValue> RestoreCount;  // restoring offers: purchases left

    int32_t Index() const { return Data.Id; }
    ShopItemType Type() const { return static_cast<ShopItemType>(Data.Type); }
    ItemType GetItemType() const { return static_cast<ItemType>(Data.ItemType); }
    std::optional<Engine::Sprite> Icon() const;
    // The name with every "|" as a space; the part before the first "|".
    const std::string& Name();
    const std::string& ShortName();
    // The store product (IAPId) or null.
    IAPInfo* GetIAPInfo() const;
    bool IsStorePaid() const;
    bool IsUnlock() const;
    bool IsRecommend() const { return !Data.Recommend.empty(); }
    bool IsLimitCount() const { return Data.LimitCount > 0; }
    int32_t RemainCount() const { return Data.LimitCount - GetCount; }
    bool IsRemainCount() const;
    bool IsLimitTime() const { return Data.LimitTime > 0; }
    // Seconds left on show; never more than LimitTime, even with the clock set back.
    int64_t RemainShowTime() const;
    // The goods, built once; none (logged) for an odd-length Goods.
    const std::vector<RewardItemInfo>* Payload();
    // The coin price, built once; null (logged) without a pair.
    const ItemInfo* Cost();
    // False only when the goods hold No Ads and ads are already removed.
    bool CanGet();
    // The first goods item, or 0.
    ItemEnum FirstItem() const;
    int32_t FirstAmount() const;
    // Every goods item is already held to its cap (an owned skin, ads removed):
    // a restored purchase of it has nothing left to give.
    bool IsFullyHeld();

    // Buys the offer by its own means; onDone(success). localPath names the
    // selling window or flow, fromPath where the player came from.
    void Get(Done onDone, const std::string& localPath, const std::string& fromPath);
    // Delivers after a payment; onDone(isSuccess) in every case.
    void Apply(bool isSuccess, Done onDone);

    Plugin::Json::JObjectPtr ToJson();

private:
    ModShop* owner_;
    std::optional<std::string> name_;
    std::optional<std::string> shortName_;
    std::optional<std::vector<RewardItemInfo>> payload_;
    std::unique_ptr<ItemInfo> cost_;
    bool payloadBroken_ = false;
};

class ModShop : public IModBase {
public:
    ModShop();

    static constexpr int32_t RemoveAdWeekly = 5001;
    static constexpr int32_t RemoveAdMonthly = 5002;
    static constexpr int32_t RemoveAdYearly = 5003;
    static constexpr int64_t AdCoinCooldown = 300;  // seconds between coin videos in the shop
    static constexpr int32_t AdCoinAmount = 200;
    static constexpr const char* FreeVideoPlacement = "ShopFree";
    static constexpr const char* CoinVideoPlacement = "ShopCoin";
    static constexpr int32_t ShopWindow = 1002;
    static constexpr int32_t BuyPropWindow = 1024;

    std::map<int32_t, ShopItemData> ItemDatas;
    std::map<int32_t, std::unique_ptr<ShopItemInfo>> ItemInfos;
    bool HasRemoveAdDailyShow = false;  // the remove-ads window was offered today
    int64_t LastAdCoinTime = 0;         // when coins for a video were last granted in the shop

    // The rewarded video of Ad offers and the coin button; unset: the
    // advertising module. finished(true) only when watched to the end, once.
    std::function<void(const std::string& placement, std::function<void(bool finished)>)> ShowVideo;

    ShopItemInfo* GetItem(int32_t index) const;
    ShopItemInfo* operator[](int32_t index) const { return GetItem(index); }
    // The offer listing: unlocked, obtainable, not sold out, by OrderIndex.
    std::vector<ShopItemInfo*> GetItems(ShopItemType type) const;
    // The goods listing: unlocked and obtainable, sold-out included, by OrderIndex.
    std::vector<ShopItemInfo*> GetItems(ItemType type) const;
    // The first offer of the listing whose first goods item is itemEnum.
    ShopItemInfo* GetItem(ShopItemType type, ItemEnum itemEnum) const;
    // The special offer to show now (starting its show window), or null.
    ShopItemInfo* OfferItem();
    // The offer, then the listings of Bundle, Ad, Free and Normal, by OrderIndex.
    std::vector<ShopItemInfo*> GetShowItems();
    // Purchases enabled and all three remove-ads subscriptions still for sale.
    bool HasRemoveAdItem() const;
    // Seconds until the shop's coin video is ready again (>= 0).
    int64_t RemainAdCoinCd() const;
    // The coin video was rewarded now: 200 coins, the coin flight, the cooldown.
    void GrantAdCoin();
    // The coin video, then GrantAdCoin; onDone(granted). Refused while cooling down.
    void GetAdCoin(std::function<void(bool)> onDone);
    ShopItemInfo* GetItemByStoreID(const std::string& storeID) const;
    // Delivers restored purchases: each distinct store id once, through its
    // offer, else through the piggy bank.
    void ApplyItemsByStoreID(const Plugin::Json::JArrayPtr& storeIDs);
    void RefreshOffer();

    // The video of `placement` with one finished(bool) answer.
    void PlayVideo(const std::string& placement, std::function<void(bool)> finished);

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModShop"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    void OnDailyRefresh(EventEnum, const EventArgs&);
    void ConnectLinks();
    ShopItemInfo* offerItem_ = nullptr;
};

}  // namespace Tovalen::GameClient
