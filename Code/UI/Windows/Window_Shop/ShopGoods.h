#pragma once
// What the skin shop needs of the shop module, as one set of replaceable
// entries: the skins on offer by kind, the coins-for-video button, the
// no-ads offer. ShopGoods::Current() starts from the shop module's own
// answers; tests replace single entries.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovalen::GameUI {

// One skin on offer as the shop window shows it.
struct ShopGood {
    int32_t Index = 0;     // the offer's id
    int32_t Item = 0;      // the skin's item id (the offer's first goods entry)
    bool IsStore = false;  // sold for real money: the premium cell
    std::string Price;     // the unlock button's text: the coin amount, or the store price
    // Buys it by the offer's own means; onDone(true) once the skin is delivered.
    std::function<void(std::function<void(bool)> onDone, const std::string& localPath, const std::string& fromPath)>
        Get;
};

struct ShopGoods {
    // The offers of skins of a kind (6000, 7000, 8000) that are unlocked and
    // obtainable, in listing order.
    std::function<std::vector<ShopGood>(int32_t itemType)> GoodsOf;
    // Seconds until the coins-for-video button is ready; the video and its
    // coins (onDone(true) once granted, the wait restarted).
    std::function<int64_t()> RemainAdCoinCd;
    std::function<void(std::function<void(bool)> onDone)> GetAdCoin;
    // The no-ads offer: opened from the shop's button.
    std::function<void()> OpenRemoveAds;

    static ShopGoods& Current();
    // Back to the shop module's answers.
    static void Reset();
};

// The player holds at least one of the skin.
bool OwnsSkin(int32_t item);
// The skin's kind: 6000, 7000 or 8000 (its item id without its number).
inline int32_t SkinType(int32_t item) { return item / 1000 * 1000; }
// Makes an owned skin current and tells the scene (ChangeTheme with its kind).
void SelectSkin(int32_t item);

}  // namespace Tovalen::GameUI
