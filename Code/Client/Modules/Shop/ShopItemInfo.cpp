/*
 * Carries one shop offer from its table row to delivery: it answers what the offer contains and
 * costs and whether it can still be bought, and it runs the purchase. Get picks the route by offer
 * type, and a route that succeeds ends in Apply, which counts the purchase, hands out the goods
 * and saves. Store and video answers come back through a callback that finds the offer again by
 * its id, while free and currency offers call Apply directly. Names, goods and cost are built from
 * the row on first use and then kept in the object.
 */
#include <algorithm>

#include "Client/Client.h"
#include "Client/Modules/Shop/ModShop.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

int64_t Now() { return Plugin::Util::Utility::Stamp_NowDateTime(); }

std::string Tag(const ShopItemData& d) { return "[ModShop] offer " + std::to_string(d.Id); }

}  // namespace

ShopItemInfo::ShopItemInfo(ModShop& owner, ShopItemData data) : Data(std::move(data)), owner_(&owner) {
    // A positive RestoreTime moves the stock from the GetCount arithmetic to RestoreCount. The
    // pointer stays null otherwise, so IsAutoRestore must be tested before it is dereferenced.
    IsAutoRestore = Data.RestoreTime > 0;
    if (IsAutoRestore)
        RestoreCount = std::make_unique<Plugin::Util::AutoRestoreValue>(Data.LimitCount, Data.RestoreTime, true);
}

std::optional<Engine::Sprite> ShopItemInfo::Icon() const {
    if (Client::Inst == nullptr || Client::Inst->Icon == nullptr) return std::nullopt;
    return Client::Inst->Icon->GetIcon(Data.IconId);
}

const std::string& ShopItemInfo::Name() {
    // Each '|' becomes a space, so "Big|Pack" reads "Big Pack" here, while ShortName gives "Big".
    // The result is cached: a later change to Data.Name would not show.
    if (!name_) {
        name_ = Data.Name;
        std::replace(name_->begin(), name_->end(), '|', ' ');
    }
    return *name_;
}

const std::string& ShopItemInfo::ShortName() {
    // Without a '|' find returns npos, and substr then takes the whole name.
    if (!shortName_) shortName_ = Data.Name.substr(0, Data.Name.find('|'));
    return *shortName_;
}

IAPInfo* ShopItemInfo::GetIAPInfo() const {
    if (Data.IAPId == 0 || Client::Inst == nullptr || Client::Inst->IAP == nullptr) return nullptr;
    return Client::Inst->IAP->GetIAP(Data.IAPId);
}

bool ShopItemInfo::IsStorePaid() const {
    const ShopItemType t = Type();
    return t == ShopItemType::Normal || t == ShopItemType::Bundle || t == ShopItemType::Offer;
}

bool ShopItemInfo::IsUnlock() const {
    // With no level module to ask, the offer counts as unlocked.
    if (Client::Inst == nullptr || Client::Inst->Level == nullptr) return true;
    return Client::Inst->Level->UnlockedLevel >= Data.UnlockLevel;
}

bool ShopItemInfo::IsRemainCount() const {
    if (IsAutoRestore) return RestoreCount->NowValue() > 0;
    // A negative LimitCount means no limit. With LimitCount 3 and GetCount 2 one purchase is left;
    // at GetCount 3 the offer is sold out.
    return Data.LimitCount < 0 || Data.LimitCount - GetCount > 0;
}

int64_t ShopItemInfo::RemainShowTime() const {
    // The cap covers a clock that stands before StartShowTime: start 1000, limit 600 and now 900
    // give 700, returned as 600. There is no lower bound, so the result turns negative once the
    // time is over.
    const int64_t remain = StartShowTime + Data.LimitTime - Now();
    return std::min<int64_t>(remain, Data.LimitTime);
}

const std::vector<RewardItemInfo>* ShopItemInfo::Payload() {
    // Goods is a flat list of item and amount pairs, so an odd length cannot be read and gives
    // null. payloadBroken_ keeps the error to one log line however often callers ask. The returned
    // pointer refers to the cached value and lives no longer than this object.
    if (payload_) return &*payload_;
    if (Data.Goods.size() % 2 != 0) {
        if (!payloadBroken_) Client::LogError("商品内容参数配置错误，必须成对！ (offer " + std::to_string(Data.Id) + ")");
        payloadBroken_ = true;
        return nullptr;
    }
    payload_ = RewardItemInfo::FromPairs(Data.Goods, "ShopItemData " + std::to_string(Data.Id));
    return &*payload_;
}

const ItemInfo* ShopItemInfo::Cost() {
    // Only a cost whose item exists is cached; a bad one is checked and logged again on the next
    // call.
    if (cost_) return cost_.get();
    if (Data.Cost.size() < 2) {
        Client::LogError("Item Cost is Error! (offer " + std::to_string(Data.Id) + ")");
        return nullptr;
    }
    auto cost = std::make_unique<ItemInfo>(static_cast<ItemEnum>(Data.Cost[0]), Data.Cost[1]);
    if (!cost->Data) {
        Client::LogError("Item Cost is Error! (offer " + std::to_string(Data.Id) + ": no item " +
                         std::to_string(Data.Cost[0]) + ")");
        return nullptr;
    }
    cost_ = std::move(cost);
    return cost_.get();
}

bool ShopItemInfo::CanGet() {
    // An offer is refused only when ads are already removed and its goods include NoAd. The loop
    // reads Data.Goods directly, and i + 1 < size leaves out a last entry without a partner.
    const bool adsRemoved = Client::Inst != nullptr && Client::Inst->Ad != nullptr && Client::Inst->Ad->IsRemoveAd();
    if (!adsRemoved) return true;
    for (std::size_t i = 0; i + 1 < Data.Goods.size(); i += 2)
        if (Data.Goods[i] == ToInt(ItemEnum::NoAd)) return false;
    return true;
}

ItemEnum ShopItemInfo::FirstItem() const {
    return Data.Goods.empty() ? static_cast<ItemEnum>(0) : static_cast<ItemEnum>(Data.Goods[0]);
}

int32_t ShopItemInfo::FirstAmount() const { return Data.Goods.size() < 2 ? 0 : Data.Goods[1]; }

bool ShopItemInfo::IsFullyHeld() {
    const auto* goods = Payload();
    // One item with room left makes the answer false: 5 held of at most 5 passes, 4 of 5 does not.
    // An item without a positive MaxAmount never counts as full, and NoAd is passed over once ads
    // are removed.
    if (goods == nullptr || goods->empty() || Client::Inst == nullptr || Client::Inst->Bag == nullptr) return false;
    for (const RewardItemInfo& g : *goods) {
        if (g.GetItemEnum() == ItemEnum::NoAd && Client::Inst->Ad != nullptr && Client::Inst->Ad->IsRemoveAd())
            continue;
        const BagItemInfo* held = Client::Inst->Bag->GetItem(g.GetItemEnum());
        const int32_t cap = g.Data ? g.Data->MaxAmount : 0;
        if (held == nullptr || cap <= 0 || held->Amount() < cap) return false;
    }
    return true;
}

void ShopItemInfo::Get(Done onDone, const std::string& localPath, const std::string& fromPath) {
    // This holds onDone by reference, so it may run only before Get returns. The store and video
    // routes use apply, which keeps its own copy.
    auto report = [&onDone](bool ok) {
        if (onDone) onDone(ok);
    };
    if (!IsRemainCount()) {
        Client::LogWarning(Tag(Data) + " is sold out: not bought");
        return report(false);
    }
    const int32_t id = Data.Id;
    // The offer is looked up again when an answer comes, so a reload in
    // between cannot reach a record that is gone.
    auto apply = [id, onDone](bool ok) {
        ModShop* shop = Client::Inst ? Client::Inst->Shop : nullptr;
        ShopItemInfo* self = shop ? shop->GetItem(id) : nullptr;
        if (self == nullptr) {
            Client::LogError("[ModShop] offer " + std::to_string(id) + " is gone: the purchase result is not delivered");
            if (onDone) onDone(false);
            return;
        }
        self->Apply(ok, onDone);
    };
    switch (Type()) {
        case ShopItemType::Normal:
        case ShopItemType::Bundle:
        case ShopItemType::Offer: {
            IAPInfo* iap = GetIAPInfo();
            if (iap == nullptr) {
                Client::LogError(Tag(Data) + " has no store product " + std::to_string(Data.IAPId) + ": not bought");
                return report(false);
            }
            iap->Name = Data.Name;
            iap->Desc = Data.Desc;
            iap->LocalPath = localPath;
            iap->FromPath = fromPath;
            iap->Consumable(apply);
            return;
        }
        case ShopItemType::Ad:
            owner_->PlayVideo(ModShop::FreeVideoPlacement, apply);
            return;
        case ShopItemType::Free:
            Apply(true, std::move(onDone));
            return;
        case ShopItemType::Currency: {
            const ItemInfo* cost = Cost();
            if (cost == nullptr || Client::Inst == nullptr || Client::Inst->Bag == nullptr) return report(false);
            const std::string source = ItemEnumName(FirstItem());
            // The price is taken before anything is delivered; if CostItem fails, nothing is
            // counted or handed out.
            if (!Client::Inst->Bag->CostItem(cost, false, source)) return report(false);
            Apply(true, std::move(onDone));
            return;
        }
    }
    // Each case above returns, so only a type value outside them gets here.
    Client::LogError(Tag(Data) + " has the unknown type " + std::to_string(Data.Type) + ": not bought");
    report(false);
}

void ShopItemInfo::Apply(bool isSuccess, Done onDone) {
    // A failed purchase changes no state and goes straight to onDone. On success the count and the
    // goods are booked before SaveInfo, so one save covers both, and onDone runs after that.
    // GetCount rises for auto-restore offers too, although IsRemainCount reads RestoreCount for
    // them.
    if (isSuccess) {
        ++GetCount;
        if (IsAutoRestore) RestoreCount->ChangeValue(-1);
        if (const auto* goods = Payload(); goods != nullptr && Client::Inst != nullptr && Client::Inst->Bag != nullptr)
            Client::Inst->Bag->AddRewards(*goods, "IAP");
        owner_->SaveInfo(true);
        Client::Log(Tag(Data) + " delivered");
    }
    if (onDone) onDone(isSuccess);
}

JObjectPtr ShopItemInfo::ToJson() {
    auto o = JObject::New();
    o->Set("GetCount", GetCount);
    // StartShowTime is written for timed offers only. The three restore keys are copied out of
    // RestoreCount's own JSON, so they sit beside GetCount and not in a nested object.
    if (Data.LimitTime > 0) o->Set("StartShowTime", StartShowTime);
    if (IsAutoRestore) {
        const JObjectPtr r = RestoreCount->ToJson();
        for (const char* key : {"RestoreValue", "RestoreStart", "RestoreEnd"}) o->Set(key, r->At(key));
    }
    return o;
}

}  // namespace Tovalen::GameClient
