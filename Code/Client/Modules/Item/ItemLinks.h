#pragma once
// What item records and the bag need from outside the economy: the player's
// unlocked level, texts in the player's language, switching ads off, the
// purchases switch, the toast and the shop window.
//
// ModItem fills every entry when it is built: with the real module where the
// roster already has one that offers the operation, otherwise with a
// stand-in that keeps the economy usable on its own (see
// docs/items-and-bag.md). Tests and later wiring replace single entries.

#include <cstdint>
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

}  // namespace Tovalen::GameClient
