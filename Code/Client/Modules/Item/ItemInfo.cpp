/*
 * Keeps an amount of one item and routes each change to the store that fits its type: the plain
 * counter, the restoring value or the running time span. The constructors settle the row and the
 * clamped amount before SetUp, which builds the special store from them; ChangeAmount relies on
 * that store being there. Plain changes end in SetAmount, where listeners are told. Icon and Cost
 * are fetched on first use and cached only when that succeeds.
 */
#include "Client/Modules/Item/ItemInfo.h"

#include <algorithm>
#include <limits>

#include "Client/Client.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

std::shared_ptr<const ItemData> CatalogueRow(ItemEnum itemEnum) {
    if (Client::Inst == nullptr || Client::Inst->Item == nullptr) return nullptr;
    return Client::Inst->Item->GetItem(itemEnum);
}

int32_t InitAmountOf(ItemEnum itemEnum) {
    auto row = CatalogueRow(itemEnum);
    return row ? row->InitAmount : 0;
}

// Amounts are int32 in the save and the tables; sums are taken in 64 bits so
// a huge grant saturates instead of wrapping.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t AmountChangeEvent::Add(Handler handler) {
    // Keys count up from 1 and are not reused after Remove, so an old key cannot remove a newer
    // handler.
    handlers_.emplace_back(++nextKey_, std::move(handler));
    return nextKey_;
}

void AmountChangeEvent::Remove(int32_t key) {
    std::erase_if(handlers_, [key](const auto& entry) { return entry.first == key; });
}

void AmountChangeEvent::Invoke(int32_t oldAmount, int32_t newAmount) const {
    // A handler removed during the round is still called in it, since the copy keeps it.
    const auto handlers = handlers_;  // a handler may add or remove handlers
    for (const auto& [key, handler] : handlers)
        if (handler) handler(oldAmount, newAmount);
}

ItemInfo::ItemInfo(ItemEnum itemEnum) : ItemInfo(CatalogueRow(itemEnum), InitAmountOf(itemEnum)) {}

ItemInfo::ItemInfo(ItemEnum itemEnum, int32_t amount) : ItemInfo(CatalogueRow(itemEnum), amount) {}

ItemInfo::ItemInfo(std::shared_ptr<const ItemData> data, int32_t amount) : Data(std::move(data)) {
    if (!Data) {
        Client::LogError("[ItemInfo] Item Data is not Exist!");
        return;
    }
    // The clamp comes first because SetUp seeds the restoring value from amount_.
    amount_ = Clamped(amount);
    SetUp();
}

// The restoring or timed store is rebuilt rather than copied, so other's running state does not
// carry over. Listeners of other hear nothing of changes to the copy.
ItemInfo::ItemInfo(const ItemInfo& other) : Data(other.Data), amount_(other.amount_) {
    if (Data) SetUp();
}

ItemInfo::ItemInfo(const JArray& info) {
    if (info.Count() < 2) {
        Client::LogError("[ItemInfo] Item Info Error: " + info.ToString());
        return;
    }
    const auto id = info.At(0);
    Data = CatalogueRow(static_cast<ItemEnum>(id->OptInt(0)));
    if (!Data) {
        Client::LogError("[ItemInfo] Item Data is not Exist! ItemEnum: " + id->ToString());
        return;
    }
    amount_ = Clamped(info.At(1)->OptInt(0));
    SetUp();
}

void ItemInfo::SetUp() {
    if (IsAutoRestore()) {
        RestoreAmount = std::make_unique<Plugin::Util::AutoRestoreValue>(Data->MaxAmount, Data->RestoreTime,
                                                                         Data->CanOverflow);
        RestoreAmount->SetValue(amount_, 0);
    }
    if (IsAutoTiming()) TimingAmount = std::make_unique<Plugin::Util::AutoTimingValue>(Data->InitAmount);
}

ItemEnum ItemInfo::GetItemEnum() const { return static_cast<ItemEnum>(Data ? Data->Id : 0); }

ItemType ItemInfo::GetItemType() const { return static_cast<ItemType>(Data ? Data->ItemType : 0); }

bool ItemInfo::IsAutoRestore() const {
    return Data && GetItemType() == ItemType::AutoRestore && Data->RestoreTime > 0;
}

bool ItemInfo::IsAutoTiming() const { return Data && GetItemType() == ItemType::AutoTiming; }

bool ItemInfo::IsUnlock() const {
    return Data && ModItem::CurrentLinks().UnlockedLevel() >= Data->UnlockLevel;
}

const std::optional<Engine::Sprite>& ItemInfo::Icon() {
    // An empty cache asks again, so an icon that failed once can still load.
    if (!icon && Data && Client::Inst != nullptr && Client::Inst->Icon != nullptr)
        icon = Client::Inst->Icon->GetIcon(Data->IconId);
    return icon;
}

const ItemInfo* ItemInfo::Cost() {
    if (cost) return cost.get();
    if (!Data || Data->Cost.size() < 2) {
        Client::LogError("[ItemInfo] Item Cost is Error!");
        return nullptr;
    }
    // The price goes through the array constructor to get the same lookup and clamp as any other
    // record: a Cost of {1001, 50} becomes a Coin record of 50, MaxAmount permitting. This record
    // owns the result, so the returned pointer lives no longer than it does.
    auto pair = JArray::New();
    pair->Add(Data->Cost[0]);
    pair->Add(Data->Cost[1]);
    auto built = std::make_unique<ItemInfo>(*pair);
    if (!built->Data) return nullptr;  // the price names an unknown item (logged)
    cost = std::move(built);
    return cost.get();
}

std::string ItemInfo::Format() const {
    const std::string name = Data ? ModItem::CurrentLinks().Localize(Data->Name) : std::string();
    return Plugin::Util::Format("{0} {1}", amount_, name);
}

bool ItemInfo::ChangeAmount(int32_t delta) {
    if (delta == 0 || !Data) return false;
    if (IsAutoTiming()) return TimingAmount->ChangeValue(delta);
    if (IsAutoRestore()) return RestoreAmount->ChangeValue(delta);
    // Overspending is refused, not clamped: 5 with a delta of -7 gives -2, returns false and
    // leaves 5. Going over the top is cut instead: 2,000,000,000 plus 500,000,000 saturates to
    // 2,147,483,647, and SetAmount then applies MaxAmount.
    const int64_t next = static_cast<int64_t>(amount_) + delta;
    if (next < 0) return false;
    SetAmount(Saturate(next));
    return true;
}

// Construction clamps as SetAmount does, so a damaged save or table holding
// a negative amount never yields a record below zero.
int32_t ItemInfo::Clamped(int32_t amount) const {
    if (amount < 0) return 0;
    if (Data && Data->MaxAmount > 0 && amount > Data->MaxAmount) return Data->MaxAmount;
    return amount;
}

void ItemInfo::SetAmount(int32_t amount) {
    const int32_t next = Clamped(amount);
    const int32_t old = amount_;
    // Stored before the handlers run, so one that reads Amount() already sees the new value.
    amount_ = next;
    if (old != next) OnAmountChange.Invoke(old, next);
}

// A refused charge still reaches onDone, with false. The sign is flipped, so a negative amount
// adds.
void ItemInfo::Use(int32_t amount, const std::function<void(bool)>& onDone) {
    // -INT32_MIN does not exist; no real charge is that large.
    const bool result = amount != std::numeric_limits<int32_t>::min() && ChangeAmount(-amount);
    if (onDone) onDone(result);
}

bool ItemInfo::CanUse(int32_t amount) const {
    return amount != 0 && static_cast<int64_t>(amount_) - amount >= 0;
}

bool ItemInfo::IsSelected() {
    if (IsUnlock() && amount_ > 0) return isSelected;
    // Clearing the flag here means an item that ran out stays unselected when its amount comes
    // back, until SetSelected is called again.
    isSelected = false;
    return false;
}

void ItemInfo::SetSelected(bool value) { isSelected = IsUnlock() && amount_ > 0 && value; }

JObjectPtr ItemInfo::ToJson() {
    auto json = JObject::New();
    json->Set("Amount", amount_);
    json->Set("Selected", IsSelected());
    json->Set("New", IsNew);
    json->Set("CostCount", CostCount);
    if (RestoreAmount) json->Merge(*RestoreAmount->ToJson());
    if (TimingAmount) json->Merge(*TimingAmount->ToJson());
    return json;
}

}  // namespace Tovalen::GameClient
