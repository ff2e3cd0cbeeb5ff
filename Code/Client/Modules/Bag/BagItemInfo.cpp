/*
 * Ties amount changes on bag items to saving the bag, and turns flat number lists into rewards.
 * Every constructor lets the base class set the item up first and then attaches the save handlers.
 * The handlers look the bag up through the client at the moment of a change, so items can exist
 * before the bag does.
 */
#include "Client/Modules/Bag/BagItemInfo.h"

#include "Client/Client.h"

namespace Tovalen::GameClient {

namespace {

// Does nothing while there is no client or no bag.
void SaveBag() {
    if (Client::Inst != nullptr && Client::Inst->Bag != nullptr) Client::Inst->Bag->SaveInfo(true);
}

}  // namespace

// The handlers go on after the base constructor has set the amount, so the starting amount does
// not itself cause a save.
BagItemInfo::BagItemInfo(ItemEnum itemEnum) : ItemInfo(itemEnum) { WireSave(); }
BagItemInfo::BagItemInfo(ItemEnum itemEnum, int32_t amount) : ItemInfo(itemEnum, amount) { WireSave(); }
BagItemInfo::BagItemInfo(std::shared_ptr<const ItemData> data, int32_t amount) : ItemInfo(std::move(data), amount) {
    WireSave();
}
BagItemInfo::BagItemInfo(const ItemInfo& other) : ItemInfo(other) { WireSave(); }
BagItemInfo::BagItemInfo(const BagItemInfo& other) : ItemInfo(other) { WireSave(); }
BagItemInfo::BagItemInfo(const Plugin::Json::JArray& info) : ItemInfo(info) { WireSave(); }

// Every effective change is written through at once, so a grant or a charge
// survives a crash right after it.
void BagItemInfo::WireSave() {
    OnAmountChange.Add([](int32_t oldAmount, int32_t newAmount) {
        if (oldAmount != newAmount) SaveBag();
    });
    // Only some items have these two values, hence the null checks. OnChange is assigned, not
    // added to as above, so assigning it again elsewhere would drop the save.
    if (RestoreAmount)
        RestoreAmount->OnChange = [](int32_t oldValue, int32_t newValue) {
            if (oldValue != newValue) SaveBag();
        };
    if (TimingAmount)
        TimingAmount->OnChange = [](int64_t oldRemain, int64_t newRemain) {
            if (oldRemain != newRemain) SaveBag();
        };
}

int32_t RewardItemInfo::NowAmount() const {
    BagItemInfo* held = (Client::Inst != nullptr && Client::Inst->Bag != nullptr)
                            ? Client::Inst->Bag->GetItem(GetItemEnum())
                            : nullptr;
    // A missing client or bag ends up here too, the same as an item the bag does not hold.
    if (held == nullptr) {
        Client::LogError("[RewardItemInfo] Item Info is not Exist! ItemEnum: " + ItemEnumName(GetItemEnum()));
        return 0;
    }
    return held->Amount();
}

std::vector<RewardItemInfo> RewardItemInfo::FromPairs(std::span<const int32_t> pairs, std::string_view where) {
    std::vector<RewardItemInfo> rewards;
    if (pairs.size() % 2 != 0) {
        std::string text;
        for (int32_t v : pairs) text += (text.empty() ? "" : ",") + std::to_string(v);
        Client::LogError("[" + std::string(where) + "] Reward list must hold [item, amount] pairs: [" + text + "]");
        return rewards;
    }
    rewards.reserve(pairs.size() / 2);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const auto item = static_cast<ItemEnum>(pairs[i]);
        auto row = (Client::Inst != nullptr && Client::Inst->Item != nullptr) ? Client::Inst->Item->GetItem(item)
                                                                              : nullptr;
        // Only the bad pair is lost: with 999 unknown, [1, 50, 999, 2] yields one reward, 50 of
        // item 1. Without a catalogue, every pair is skipped.
        if (!row) {
            Client::LogError("[" + std::string(where) + "] Unknown item " + std::to_string(pairs[i]) +
                             " in reward list, skipped");
            continue;
        }
        rewards.emplace_back(std::move(row), pairs[i + 1]);
    }
    return rewards;
}

}  // namespace Tovalen::GameClient
