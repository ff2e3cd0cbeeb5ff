#pragma once
// The switches and numbers that tune the game. Every value is a plain field
// that other modules read directly. Build facts come from the local asset
// "Client/Config"; the remotely controlled values are re-read from three
// tiers, highest first: server (the SDK's "getConfig" answers and
// "Config.Update" events), native (the "Config" object of the SDK's "init"
// answer), setting (the saved entry with the asset folded in).
//
// The SDK is reached through IRemoteConfig, which the SDK bridge module
// installs with SetRemote before the data stage; without one the server tier
// only holds what UpdateByServer was given.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Client/IModBase.h"
#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/IBuildConfig.h"

namespace Tovalen::GameClient {

// The SDK's side of the configuration.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // The SDK's "getConfig" answer for key: the value's text, "" for none.
    virtual std::string GetConfig(const std::string& key) = 0;
    // Calls fn with the JSON text of every later push of the SDK event.
    virtual void RegisterEvent(const std::string& eventName, std::function<void(const std::string&)> fn) = 0;
};

// A list of no-argument callbacks, each removable by its owner.
class ConfigSignal {
public:
    void Add(const void* owner, std::function<void()> fn) { entries_.push_back({owner, std::move(fn)}); }
    // Removes every callback of owner.
    void Remove(const void* owner);
    // Over a copy: callbacks added or removed meanwhile count from the next call.
    void Invoke() const;
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

class ModConfig : public IModBase, public Plugin::Util::IBuildConfig {
public:
    using JObjectPtr = Plugin::Json::JObjectPtr;
    using JTokenPtr = Plugin::Json::JTokenPtr;

    // The language number that means "follow the device".
    static constexpr int32_t kFollowDeviceLanguage = 43;

    ModConfig();

    // The tiers, highest precedence first.
    JObjectPtr ServerConfig;
    JObjectPtr NativeConfig;
    JObjectPtr SettingConfig;

    // Build facts, from the asset only (SetConfig).
    std::string Version = "1.0.0";
    int32_t VersionCode = 1000000;
    bool LogEnable = false;
    bool ShowFPS = false;
    int32_t FixedLanguage = kFollowDeviceLanguage;  // a system language number

    // Recomputed by UpdateConfig from the tiers; remote key in the comment
    // where it differs from the field's name.
    bool IAPEnable = true;
    bool IAAEnable = true;
    bool VibrationEnable = true;
    bool LeaderboardEnable = true;
    bool EmailEnable = true;
    bool ReviewEnable = true;
    bool ExitEnable = true;
    bool CloudArchiveEnable = true;
    bool FloatAdEnable = false;
    bool ButtonAdEnable = true;
    bool MoreGameEnable = false;
    bool FirstInterEnable = true;
    bool ADPolicyEnable = false;
    std::string TermsURL;    // "TERMS_URL"; the product's address comes with the asset
    std::string PrivacyURL;  // "PRIVACY_URL"
    std::string EmailURL;    // "EMAIL_URL"
    int32_t is_level = 3;
    int32_t is_time = 30;  // seconds
    int32_t is_safe_level = 3;
    int32_t is_safe_time = 30;   // seconds
    int32_t is_sleep_time = 30;  // seconds
    int32_t is_show_remove = 2;
    int32_t rate_open = 6;             // levels
    int32_t rate_open_frequency = 10;  // levels
    int32_t offer_refresh_day = 6;     // days
    int32_t unlock_dailyreward = 5;
    int32_t unlock_rank = 3;
    int32_t unlock_mutli_coin = 2;
    int32_t unlock_star_progress = 7;
    int32_t unlock_star_tournament = 21;
    int32_t unlock_win_streak = 13;
    int32_t unlock_stage_task = 9;
    int32_t unlock_special_level = 12;
    int32_t show_pet_level = 4;
    int32_t unlock_pet_level = 18;

    // The player's vibration switch; setting it saves at once.
    bool IsVibrationOn() const { return isVibrationOn; }
    void SetIsVibrationOn(bool on);
    // The colour-blind symbols on every liquid layer; setting it saves at once.
    bool IsColorSymbolsOn() const { return isColorSymbolsOn; }
    void SetIsColorSymbolsOn(bool on);

    // After every native or server update / only native / only server.
    ConfigSignal OnChange;
    ConfigSignal OnChangeByNative;
    ConfigSignal OnChangeByServer;

    // Asks the SDK for name (a non-empty answer is kept in the server tier
    // as text), then answers name from the first tier that holds a valid
    // value (not missing, not null); else the setting tier's, possibly a
    // missing value.
    JTokenPtr operator[](std::string_view name);

    // config may be null.
    void UpdateByNative(const JObjectPtr& config);
    void UpdateByServer(const JObjectPtr& config);
    // Re-reads every remote field through operator[] with the Opt accessor of
    // its type, the field's current value as the default, then saves.
    void UpdateConfig();
    // Takes the build facts from data and makes data the setting tier.
    void SetConfig(const JObjectPtr& data) override;

    void SetRemote(IRemoteConfig* remote) { remote_ = remote; }
    IRemoteConfig* Remote() const { return remote_; }

    // Reads "Client/Config" (a malformed or missing asset is an empty object).
    void PreLoad(Callback onDone) override;
    // Listens for "Config.Update" through the remote.
    void InitData(Callback onDone) override;
    void InitInfo(const JObjectPtr& info, Callback onDone) override;
    std::string ToName() const override { return "ModConfig"; }
    // {"LogEnable", "ShowFPS", "IsVibrationOn", "IsColorSymbolsOn",
    // "FixedLanguage", "IAPEnable", "IAAEnable"} with the server tier merged in.
    JObjectPtr ToJson() override;

    // The asset's path.
    static constexpr std::string_view kAssetPath = "Client/Config";

private:
    void OnConfigUpdateEvent(const std::string& content);

    bool isVibrationOn = true;
    bool isColorSymbolsOn = false;
    IRemoteConfig* remote_ = nullptr;
};

}  // namespace Tovalen::GameClient
