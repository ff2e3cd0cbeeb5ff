#include "Client/Modules/Item/ModItem.h"

#include <concepts>
#include <limits>

#include "Client/Client.h"
#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

namespace {

// The links find the real module when the roster has one with the
// operation; the module classes are placeholders until they land, so the
// test is made at compile time on the member's presence.

template <class M>
int32_t UnlockedLevelOf(M* level) {
    if constexpr (requires { { level->UnlockedLevel() } -> std::convertible_to<int32_t>; }) {
        return level->UnlockedLevel();
    } else if constexpr (requires { { level->UnlockedLevel } -> std::convertible_to<int32_t>; }) {
        return level->UnlockedLevel;
    } else {
        // No level module: nothing is held back by level.
        return std::numeric_limits<int32_t>::max();
    }
}

template <class M>
std::string LocalizeWith(M* localization, std::string_view text) {
    if constexpr (requires { { localization->ToLocal(std::string(text)) } -> std::convertible_to<std::string>; }) {
        if (localization != nullptr) return localization->ToLocal(std::string(text));
    }
    return std::string(text);
}

template <class M>
bool RemoveAdWith(M* ad) {
    if constexpr (requires { ad->RemoveAd(); }) {
        if (ad == nullptr) return false;
        ad->RemoveAd();
        return true;
    } else {
        return false;
    }
}

template <class M>
bool IAPEnableOf(M* config) {
    if constexpr (requires { { config->IAPEnable() } -> std::convertible_to<bool>; }) {
        return config == nullptr || config->IAPEnable();
    } else if constexpr (requires { { config->IAPEnable } -> std::convertible_to<bool>; }) {
        return config == nullptr || config->IAPEnable;
    } else {
        return true;  // the configuration's own default
    }
}

ItemLinks DefaultLinks() {
    ItemLinks links;
    links.UnlockedLevel = [] {
        if (Client::Inst == nullptr || Client::Inst->Level == nullptr) return std::numeric_limits<int32_t>::max();
        return UnlockedLevelOf(Client::Inst->Level);
    };
    links.Localize = [](std::string_view text) {
        if (Client::Inst == nullptr) return std::string(text);
        return LocalizeWith(Client::Inst->Localization, text);
    };
    links.RemoveAd = [] {
        if (Client::Inst == nullptr || !RemoveAdWith(Client::Inst->Ad))
            Client::LogError("[ModBag] No ad module: ads stay on until it removes them");
    };
    links.IAPEnable = [] { return Client::Inst == nullptr || IAPEnableOf(Client::Inst->Config); };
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
    if (Client::Inst != nullptr && Client::Inst->Item != nullptr) return Client::Inst->Item->Links;
    static const ItemLinks standIns = DefaultLinks();
    return standIns;
}

std::shared_ptr<const ItemData> ModItem::GetItem(ItemEnum itemEnum) const {
    auto it = ItemDatas.find(ToInt(itemEnum));
    return it == ItemDatas.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const ItemData>> ModItem::GetItems(ItemType itemType) const {
    std::vector<std::shared_ptr<const ItemData>> items;
    for (const auto& row : ordered_)
        if (row->ItemType == ToInt(itemType) && !row->IsHide) items.push_back(row);
    return items;
}

void ModItem::SetItems(const std::vector<ItemData>& rows) {
    ItemDatas.clear();
    ordered_.clear();
    for (const auto& row : rows) {
        auto shared = std::make_shared<const ItemData>(row);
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
