/*
 * Collects fixed numbers, event names and colours as compile-time constants. WallPaperBallColor
 * holds 13 entries, so its wallpaper numbers run from 1 to 13, and a caller must subtract 1 and
 * keep within that range.
 */
#pragma once
// Game-wide constants.

#include <array>
#include <cstdint>
#include <string_view>

namespace Tovalen::GameClient {

struct ConstDefine {
    // The struct serves only as a scope for its static members, so creating an object of it is
    // ruled out.
    ConstDefine() = delete;

    // Names of SDK events.
    static constexpr std::string_view IAPUpdateEvent = "IAP.Update";
    static constexpr std::string_view ConfigUpdateEvent = "Config.Update";
    static constexpr std::string_view AdStartEvent = "Ad.Start";
    static constexpr std::string_view AdEndEvent = "Ad.End";
    static constexpr std::string_view AdBannerEvent = "Ad.Banner";
    static constexpr std::string_view AdSplashEvent = "Ad.Splash";

    static constexpr int32_t PiggyBankUnlockLevel = 5;
    static constexpr int32_t PiggyBankOnceAdd = 50;
    static constexpr std::string_view LeaderboardID = "level";

    // Coins.
    static constexpr int32_t LEVEL_REWARD_COIN = 25;
    static constexpr int32_t HIDE_LEVEL_REWARD_COIN = 30;
    static constexpr int32_t SPECIAL_LEVEL_REWARD_COIN = 50;
    // Equal to SPECIAL_LEVEL_REWARD_COIN but a constant of its own, so changing one amount leaves
    // the other as it was.
    static constexpr int32_t PET_LEVEL_REWARD_COIN = 50;
    static constexpr int32_t STAR_REWARD_COIN = 100;
    static constexpr int32_t LEVEL_AD_COIN = 300;
    static constexpr int32_t SHOP_AD_COIN = 200;

    static constexpr int32_t ADD_BOTTLE_LEVEL = 2;
    static constexpr int32_t LEVEL_REWARD_NUMBER = 3;

    // HTML colour of the balls per wallpaper: entry k-1 serves wallpaper k.
    static constexpr std::array<std::string_view, 13> WallPaperBallColor = {
        "#301048", "#2e1d6a", "#021d3e", "#0e2853", "#02193c", "#001d2f", "#1a2779",
        "#3d2134", "#251039", "#0f112f", "#062a46", "#062546", "#012135",
    };
};

}  // namespace Tovalen::GameClient
