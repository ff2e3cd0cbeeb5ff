#pragma once
// What item records and the bag need from outside the economy: the player's
// unlocked level, texts in the player's language, switching ads off, the
// purchases switch, the toast and the shop window.
//
// ModItem fills every entry when it is built: with the real module where the
// roster already has one that offers the operation, otherwise with a
// stand-in that keeps the economy usable on its own (see
// docs/items-and-bag.md). Tests and later wiring replace single entries.

#include <concepts>
#include <cstdint>
#include <limits>
#include <functional>
#include <string>
#include <string_view>

namespace Tovalen::GameClient {

struct ItemLinks {
    std::function<int32_t()> UnlockedLevel;                    // the level module's UnlockedLevel
    std::function<std::string(std::string_view)> Localize;     // English text -> player's language
    std::function<void()> RemoveAd;                            // ModAd.RemoveAd
    std::function<bool()> IAPEnable;                           // configuration IAPEnable
    std::function<void(const std::string& text)> ShowTip;      // Component_CommonTip toast
    std::function<void(const std::string& fromPath)> OpenShop; // Shop window, bottom layer
};

// How the default links find the real modules. The roster's module classes
// are placeholders until each module lands, so the test is made at compile
// time on the member's presence; a member may be a field or an accessor.
namespace ItemLinkDetect {

template <class M>
int32_t UnlockedLevelOf(M* level) {
    if constexpr (requires { { level->UnlockedLevel() } -> std::convertible_to<int32_t>; }) {
        return level->UnlockedLevel();
    } else if constexpr (requires { { level->UnlockedLevel } -> std::convertible_to<int32_t>; }) {
        return level->UnlockedLevel;
    } else {
        return std::numeric_limits<int32_t>::max();  // no level module: nothing is held back by level
    }
}

template <class M>
std::string LocalizeWith(M* localization, std::string_view text) {
    if constexpr (requires { { localization->ToLocal(std::string(text)) } -> std::convertible_to<std::string>; }) {
        if (localization != nullptr) return localization->ToLocal(std::string(text));
    }
    return std::string(text);
}

// False when there is no module that can do it.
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

}  // namespace ItemLinkDetect

}  // namespace Tovalen::GameClient
