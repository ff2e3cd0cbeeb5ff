#pragma once
// A runtime record of some amount of one item over its catalogue row. The
// bag's records (BagItemInfo) and reward entries (RewardItemInfo) derive
// from it.
//
// Auto-restoring items keep their amount in RestoreAmount and timed items in
// TimingAmount; Amount() is then only the plain amount the record was made
// with. A record whose construction failed has no Data and is never added
// to the bag.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Table/ItemData.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Util/AutoRestoreValue.h"
#include "Tovalen/Plugin/Util/AutoTimingValue.h"

namespace Tovalen::GameClient {

// A multicast (old amount, new amount) notification. Handlers added while it
// runs are called from the next change on.
class AmountChangeEvent {
public:
    using Handler = std::function<void(int32_t oldAmount, int32_t newAmount)>;
    // A key for Remove (never 0).
    int32_t Add(Handler handler);
    void Remove(int32_t key);
    void Invoke(int32_t oldAmount, int32_t newAmount) const;
    bool Empty() const { return handlers_.empty(); }

private:
    std::vector<std::pair<int32_t, Handler>> handlers_;
    int32_t nextKey_ = 0;
};

class ItemInfo {
public:
    // The row's InitAmount.
    explicit ItemInfo(ItemEnum itemEnum);
    ItemInfo(ItemEnum itemEnum, int32_t amount);
    ItemInfo(std::shared_ptr<const ItemData> data, int32_t amount);
    // Row and amount of other; everything else starts afresh.
    ItemInfo(const ItemInfo& other);
    // [item identifier, amount].
    explicit ItemInfo(const Plugin::Json::JArray& info);
    ItemInfo& operator=(const ItemInfo&) = delete;
    virtual ~ItemInfo() = default;

    std::shared_ptr<const ItemData> Data;  // none if construction failed
    bool IsNew = true;
    std::unique_ptr<Plugin::Util::AutoRestoreValue> RestoreAmount;  // auto-restoring items only
    std::unique_ptr<Plugin::Util::AutoTimingValue> TimingAmount;    // timed items only
    AmountChangeEvent OnAmountChange;  // raised by SetAmount when the plain amount changes
    int32_t CostCount = 0;             // saved and restored only

    int32_t Amount() const { return amount_; }
    ItemEnum GetItemEnum() const;  // Data->Id (0 without a row)
    ItemType GetItemType() const;  // Data->ItemType
    bool IsAutoRestore() const;    // AutoRestore with RestoreTime > 0
    bool IsAutoTiming() const;
    bool IsUnlock() const;         // unlocked level >= Data->UnlockLevel
    // The icon module's picture for Data->IconId, asked once and kept.
    const std::optional<Engine::Sprite>& Icon();
    // One unit's price from Data->Cost; null (logged) when the row has no pair.
    const ItemInfo* Cost();
    // "{0} {1}": the amount and the localised name.
    std::string Format() const;

    // Adds a signed amount; false when nothing changed or the result would be
    // negative.
    virtual bool ChangeAmount(int32_t delta);
    // Clamps to [0, MaxAmount when > 0]; so do the constructors.
    virtual void SetAmount(int32_t amount);
    // ChangeAmount(-amount), then onDone(result) when given.
    virtual void Use(int32_t amount, const std::function<void(bool)>& onDone);
    // amount != 0 and Amount() - amount >= 0.
    bool CanUse(int32_t amount) const;

    // Only an unlocked item with an amount can be selected; reading on any
    // other clears the flag.
    bool IsSelected();
    void SetSelected(bool value);

    Plugin::Json::JObjectPtr ToJson();

protected:
    void SetUp();
    int32_t Clamped(int32_t amount) const;

private:
    int32_t amount_ = 0;
    bool isSelected = false;
    std::optional<Engine::Sprite> icon;
    std::unique_ptr<ItemInfo> cost;
};

}  // namespace Tovalen::GameClient
