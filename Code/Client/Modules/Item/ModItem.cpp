/*
 * Serves catalogue rows by identifier or by type and supplies the links through which item records
 * reach other modules. SetItems keeps two views of the same shared rows, a map for lookup and a
 * list for table order, and fills them together. CurrentLinks hands out the live module's links
 * and patches empty entries from a default set.
 */
#include "Client/Modules/Item/ModItem.h"

#include <limits>

#include "Client/Client.h"
#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

namespace {

ItemLinks DefaultLinks() {
    ItemLinks links;
    // The lambdas read Client::Inst on each call instead of capturing it, so links built before a
    // module exists use it once it is there. Without a client or level module the maximum is
    // returned, which meets any UnlockLevel.
    links.UnlockedLevel = [] {
        if (Client::Inst == nullptr || Client::Inst->Level == nullptr) return std::numeric_limits<int32_t>::max();
        return ItemLinkDetect::UnlockedLevelOf(Client::Inst->Level);
    };
    links.Localize = [](std::string_view text) {
        if (Client::Inst == nullptr) return std::string(text);
        return ItemLinkDetect::LocalizeWith(Client::Inst->Localization, text);
    };
    links.RemoveAd = [] {
        if (Client::Inst == nullptr || !ItemLinkDetect::RemoveAdWith(Client::Inst->Ad))
            Client::LogError("[ModBag] No ad module: ads stay on until it removes them");
    };
    links.IAPEnable = [] { return Client::Inst == nullptr || ItemLinkDetect::IAPEnableOf(Client::Inst->Config); };
    // Until the window framework lands the toast and the shop are log lines.
    links.ShowTip = [](const std::string& text) { Client::Log("[Component_CommonTip] " + text); };
    links.OpenShop = [](const std::string& fromPath) {
        Client::Log("[ModBag] Open Shop, FromPath: " + fromPath);
    };
    return links;
}

}  // namespace

ModItem::ModItem() : IModBase("ModItem"), Links(DefaultLinks()) {}

const ItemLinks& ModItem::CurrentLinks() {
    // Static because a reference to it is returned and has to outlive the call.
    static const ItemLinks standIns = DefaultLinks();
    if (Client::Inst == nullptr || Client::Inst->Item == nullptr) return standIns;
    // An entry cleared by its owner falls back to the stand-in rather than
    // throwing bad_function_call inside a grant.
    ItemLinks& links = Client::Inst->Item->Links;
    if (!links.UnlockedLevel) links.UnlockedLevel = standIns.UnlockedLevel;
    if (!links.Localize) links.Localize = standIns.Localize;
    if (!links.RemoveAd) links.RemoveAd = standIns.RemoveAd;
    if (!links.IAPEnable) links.IAPEnable = standIns.IAPEnable;
    if (!links.ShowTip) links.ShowTip = standIns.ShowTip;
    if (!links.OpenShop) links.OpenShop = standIns.OpenShop;
    return links;
}

std::shared_ptr<const ItemData> ModItem::GetItem(ItemEnum itemEnum) const {
    auto it = ItemDatas.find(ToInt(itemEnum));
    return it == ItemDatas.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const ItemData>> ModItem::GetItems(ItemType itemType) const {
    std::vector<std::shared_ptr<const ItemData>> items;
    // The list is walked because the map sorts by Id and would lose the table order.
    for (const auto& row : ordered_)
        if (row->ItemType == ToInt(itemType) && !row->IsHide) items.push_back(row);
    return items;
}

void ModItem::SetItems(const std::vector<ItemData>& rows) {
    // Records made earlier hold their rows through their own shared pointers, so they keep the old
    // data after this.
    ItemDatas.clear();
    ordered_.clear();
    for (const auto& row : rows) {
        auto shared = std::make_shared<const ItemData>(row);
        // A row enters the list only once the map has accepted it, so both views hold the same
        // rows and the first of two duplicates wins.
        if (!ItemDatas.emplace(row.Id, shared).second) {
            Client::LogError("[ModItem] Duplicate item " + std::to_string(row.Id) + ", later row skipped");
            continue;
        }
        ordered_.push_back(shared);
    }
}

void ModItem::InitData(Callback onDone) {
    if (Tables != nullptr)
        SetItems(Tables->All<ItemData>());
    else
        Client::LogError("[ModItem] No table access: the item catalogue is empty");
    IModBase::InitData(std::move(onDone));
}

}  // namespace Tovalen::GameClient
