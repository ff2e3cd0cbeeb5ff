#pragma once
// Small services for the player: the new-player protection that keeps
// interstitials away at first, the store-rating prompt, buying an item with
// another item, vibration, entering the gameplay screen, the network check,
// removing adverts, restoring purchases, the leaderboard and the support mail.
//
// Windows, the shop, purchases and (until it is in the build) advertising
// are reached through PlayerLinks; docs/player.md says who fills which.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Client/IModBase.h"
#include "Client/Modules/Event/EventEnum.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Tovalen/Engine/Core/Scheduler.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class BagItemInfo;

// What the player services need from parts of the game outside the client
// modules on main. Every entry has a default (see docs/player.md); tests and
// later wiring replace single entries.
struct PlayerLinks {
    // Window framework: open a window by identifier (Game, NetTip); the
    // rating window with its completion callback; the toast; the waiting tip.
    std::function<void(int32_t windowId)> OpenWindow;
    std::function<void(std::function<void()> onDone)> OpenPraise;
    std::function<void(const std::string& text)> ShowTip;
    std::function<void(const std::string& text)> ShowWait;
    std::function<void()> HideWait;
    // Advertising.
    std::function<bool()> IsRemoveAd;
    std::function<void()> RemoveAd;
    std::function<void()> BlockNextInterAd;
    std::function<void(const std::string& placement)> ShowBanner;
    // An interstitial without the advert rules (never with adverts removed);
    // onStart(true) once it is on screen, onStart(false) when none shows.
    std::function<void(const std::string& placement, std::function<void(bool)> onStart)> ShowInter;
    // Shop: the remove-ads offers are for sale; buy offer itemId
    // (localPath names the selling flow) and report success.
    std::function<bool()> HasRemoveAdItem;
    std::function<void(int32_t itemId, const std::string& localPath, const std::string& fromPath,
                       std::function<void(bool)> onDone)>
        BuyShopItem;
    // Purchases: ask the store for owned non-consumables; onDone(found).
    std::function<void(std::function<void(bool)> onDone)> QueryNonConsumable;
};

class ModPlayer : public IModBase {
public:
    ModPlayer();
    ~ModPlayer() override;

    // Window identifiers this module opens.
    static constexpr int32_t WindowGame = 1001;
    static constexpr int32_t WindowNetTip = 1016;
    static constexpr int32_t VibrationDuration = 15;  // milliseconds, what every button asks for
    static constexpr int32_t VibrationAmplitude = -1; // the device's default strength
    static constexpr double RestoreDelay = 2.0;       // seconds of real time before asking the store
    static constexpr std::string_view kProductSettingsPath = "Settings/Product";

    PlayerLinks Links;

    // Saved state (see ToJson).
    bool isNewPlayer = true;
    bool HasShowTodayPraise = false;  // once set it stays set
    int32_t LastShowPraiseLevel = 0;
    bool HasShowFirstInterAd = false;
    int64_t OpenGameTime = 0;  // device Unix seconds of the first start
    // Levels started in this run; not saved. Advertising resets it after an interstitial.
    int32_t PlayGameCount = 0;

    // The product's name as the player sees it (Settings/Product.json).
    std::string ProductName;

    bool HasPraise() const { return hasPraise; }
    void SetHasPraise(bool value);  // saves

    // The bag's coin record, null before the bag is loaded.
    BagItemInfo* Coin() const;

    // False once protection has ended; past is_safe_level started levels it
    // lasts only until is_safe_time seconds after the first start, and never
    // comes back once ended.
    bool IsNewPlayer();
    bool IsNeedPraise() const;
    // Opens the rating prompt when due (true); otherwise calls onDone (false).
    bool Praise(std::function<void()> onDone);

    // count units of itemEnum at the item's own price in another item.
    bool CanBuyItem(ItemEnum itemEnum, int32_t count) const;
    bool BuyItem(ItemEnum itemEnum, int32_t count);

    void Vibration(int32_t duration, int32_t amplitude);
    void CheckEnterMain(bool isFirstEnter);
    bool IsNetReached() const;
    bool CheckNetwork();
    void RemoveAds(std::function<void()> onDone, int32_t itemId, const std::string& fromPath);
    void RestoreIAP(bool isWaiting);
    void ShowLeaderboard();
    void Contact();

    // "mailto:<address>?subject=<product>(<versionCode>,<channel>)" with each
    // part percent-escaped, so no value can add recipients or header fields.
    static std::string ContactUri(std::string_view address, std::string_view product, int32_t versionCode,
                                  std::string_view channel);

    void PreLoad(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    std::string ToName() const override { return "ModPlayer"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    void OnDailyRefresh(EventEnum type, const EventArgs& args);
    std::string Localize(std::string_view text) const;
    // Links with every empty entry (but OpenPraise) back at its default.
    PlayerLinks& Use();
    void ConnectSeams();

    bool hasPraise = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Engine::Scheduler* timers_ = nullptr;
    Engine::TimerHandle restoreTimer_;
};

}  // namespace Tovalen::GameClient
