/*
 * Keeps the player's items in a map from identifier to item, which owns them; callers get plain
 * pointers. InitInfo fills the map from the saved document and then from the catalogue, ToJson
 * writes it back under the same keys, and ResetInfo empties it. Grants go through AddItem and
 * charges through CostItem, which first asks CanCostItem. Both end in the item's ChangeAmount.
 */
#include "Client/Modules/Bag/ModBag.h"

#include <charconv>
#include <limits>

#include "Client/Client.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

// The whole key must be a decimal number that fits: "12" gives 12, while "12a", "" and
// "99999999999" give none.
std::optional<int32_t> ParseId(std::string_view key) {
    int32_t id = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, id);
    if (ec != std::errc() || ptr != end || key.empty()) return std::nullopt;
    return id;
}

}  // namespace

// The map keeps ownership, so the pointer must not be used after ResetInfo.
BagItemInfo* ModBag::GetItem(ItemEnum itemEnum) const {
    auto it = ItemInfos.find(ToInt(itemEnum));
    return it == ItemInfos.end() ? nullptr : it->second.get();
}

std::vector<BagItemInfo*> ModBag::GetItems(ItemType itemType) const {
    std::vector<BagItemInfo*> items;  // the map is ordered by identifier
    for (const auto& [id, info] : ItemInfos)
        if (info->GetItemType() == itemType) items.push_back(info.get());
    return items;
}

bool ModBag::AddItem(ItemEnum itemEnum, int32_t amount, std::string_view /*fromPath*/) {
    BagItemInfo* info = GetItem(itemEnum);
    if (info == nullptr) {
        auto made = std::make_unique<BagItemInfo>(itemEnum);
        // Checked before the item enters the map, because CanCostItem reads Data->Name of a held
        // item without a null check.
        if (!made->Data) {
            const std::string name = ItemEnumName(itemEnum);
            Client::LogError("[ModBag] Item " + name + " not exist! ItemEnum: " + name);
            return false;
        }
        info = made.get();
        // The item joins the map before its amount changes, so a save set off by the change finds
        // it there. The pointer in info stays good, since moving the unique_ptr does not move the
        // item.
        ItemInfos.emplace(ToInt(itemEnum), std::move(made));
    }
    return info->ChangeAmount(amount);
}

bool ModBag::AddReward(const ItemInfo& reward, std::string_view fromPath) {
    if (reward.GetItemEnum() == ItemEnum::NoAd) ModItem::CurrentLinks().RemoveAd();
    return AddItem(reward.GetItemEnum(), reward.Amount(), fromPath);
}

void ModBag::AddRewards(const std::vector<RewardItemInfo>& rewards, std::string_view fromPath) {
    // Results are ignored, so a reward that fails does not stop the ones after it.
    for (const auto& reward : rewards) AddReward(reward, fromPath);
}

// Not a silent query: when the answer is no, it shows a tip and may open the shop.
bool ModBag::CanCostItem(ItemEnum itemEnum, int32_t count, bool isShowGet, std::string_view fromPath) {
    BagItemInfo* info = GetItem(itemEnum);
    int32_t have = 0;
    // Items that restore over time are judged by their current restored value. An item not in the
    // bag counts as 0, so a count of 0 passes even then.
    if (info != nullptr) have = info->IsAutoRestore() ? info->RestoreAmount->NowValue() : info->Amount();
    if (have >= count) return true;

    const ItemLinks& links = ModItem::CurrentLinks();
    const std::string name = info != nullptr ? links.Localize(info->Data->Name) : ItemEnumName(itemEnum);
    links.ShowTip(Plugin::Util::Format(links.Localize("{0} not Enough"), name));
    // The shop opens only for coins, and only when the caller asked for it and purchases are
    // enabled.
    if (isShowGet && itemEnum == ItemEnum::Coin && links.IAPEnable()) links.OpenShop(std::string(fromPath));
    return false;
}

bool ModBag::CanCostItem(const ItemInfo* costInfo, bool isShowGet, std::string_view fromPath) {
    if (costInfo == nullptr) return false;
    return CanCostItem(costInfo->GetItemEnum(), costInfo->Amount(), isShowGet, fromPath);
}

bool ModBag::CostItem(ItemEnum itemEnum, int32_t count, bool isShowGet, std::string_view fromPath) {
    // A negative charge would be a grant; -INT32_MIN does not exist.
    if (count < 0) return false;
    if (!CanCostItem(itemEnum, count, isShowGet, fromPath)) return false;
    BagItemInfo* info = GetItem(itemEnum);
    // A charge of 0 for an item the bag lacks passes the check above but still returns false here.
    return info != nullptr && info->ChangeAmount(-count);
}

bool ModBag::CostItem(const ItemInfo* costInfo, bool isShowGet, std::string_view fromPath) {
    if (costInfo == nullptr) return false;
    return CostItem(costInfo->GetItemEnum(), costInfo->Amount(), isShowGet, fromPath);
}

// Needs the item catalogue in place first, since without it every saved entry is dropped. It does
// not clear the map, so items already held stay unless ResetInfo ran before.
void ModBag::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At("ModBag")->OptObject() : JObject::New();
    const ModItem* catalogue = Client::Inst != nullptr ? Client::Inst->Item : nullptr;
    for (const auto& entry : saved->Entries()) {
        const std::string_view key = entry.node->Name();
        const auto id = ParseId(key);
        auto row = (id && catalogue != nullptr) ? catalogue->GetItem(static_cast<ItemEnum>(*id)) : nullptr;
        if (!row) {
            Client::Log("[ModBag] Saved item " + std::string(key) + " is not in the catalogue, dropped");
            continue;
        }
        const JObjectPtr item = entry.node->OptObject();
        const int32_t amount = SavedValue::ReadCount(item->At("Amount"));
        BagItemInfo* held = GetItem(static_cast<ItemEnum>(*id));
        // Met when the map was not cleared, or when two keys parse to one identifier, such as "7"
        // and "07"; the later amount then wins.
        if (held != nullptr) {
            held->SetAmount(amount);
        } else {
            auto made = std::make_unique<BagItemInfo>(row, amount);
            if (!made->Data) {
                Client::LogError("[ModBag] Can not find item with enum: " + ItemEnumName(static_cast<ItemEnum>(*id)));
                continue;
            }
            // For these the stored restoring or timed value, not "Amount", is the amount.
            if (made->RestoreAmount) made->RestoreAmount->Init(*item);
            if (made->TimingAmount) made->TimingAmount->Init(*item);
            held = made.get();
            ItemInfos.emplace(*id, std::move(made));
        }
        held->SetSelected(SavedValue::ReadBool(item->At("Selected"), false));
        held->IsNew = SavedValue::ReadBool(item->At("New"), true);
        held->CostCount = SavedValue::ReadCount(item->At("CostCount"));
    }
    // Catalogue items absent from the save start with their initial amount. An item saved with
    // amount 0 is already in the map, so a spent starting amount is not granted again at the next
    // load.
    if (catalogue != nullptr)
        for (const auto& [id, row] : catalogue->ItemDatas)
            if (!ItemInfos.contains(id)) ItemInfos.emplace(id, std::make_unique<BagItemInfo>(row, row->InitAmount));
    // Comes last, so the map is complete by the time the base class gets onDone.
    IModBase::InitInfo(info, std::move(onDone));
}

void ModBag::ResetInfo() {
    // Destroys the items, so pointers from GetItem and GetItems are invalid from here on.
    ItemInfos.clear();
    IModBase::ResetInfo();
}

JObjectPtr ModBag::ToJson() {
    auto json = JObject::New();
    // Keys are plain decimal identifiers, the form ParseId reads back. Items with amount 0 are
    // written too, which InitInfo relies on to tell a spent item from a new one.
    for (const auto& [id, info] : ItemInfos) json->Set(std::to_string(id), info->ToJson());
    return json;
}

}  // namespace Tovalen::GameClient
