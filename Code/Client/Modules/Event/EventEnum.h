#pragma once

#include <cstdint>

namespace Tovalen::GameClient {

// The event kinds of the bus; the values are fixed.
enum class EventEnum : int32_t {
    DailyRefresh = 0,
    BannerAdRefresh = 1,      // [bool: banner now shown]
    SplashAdRefresh = 2,      // [bool: true]
    NetReached = 3,
    OnAddBottle = 4,
    ShopRefresh = 5,          // [bool: from the apply window, int32: shop item id] or none
    PlayCoinAnimRefresh = 6,  // [callback after the coin animation] or none
    ChangeTheme = 7,          // [item type] or [item type, bool]
    RefreshSlider = 8,
    RefreshPetSlider = 9,
    GetStarReward = 10,
    GameWin = 11,
    TaskRewarded = 12,
    CompleteBottle = 13,
    UseUndo = 14,
    CollectWater = 15,        // [int32: 4]
    CollectStar = 16,         // [int32: stars earned]
    RefreshAchieve = 17,
    GetAchieveReward = 18,
};

inline constexpr int32_t kEventEnumCount = 19;

}  // namespace Tovalen::GameClient
