#pragma once
// The regional redemption campaign: in four countries, for a few weeks, a
// campaign window links to a partner store's page and a redemption window
// takes a campaign code for a one-time gift. The period follows the
// device's country (or the one the time service reports); the code and the
// partner pages are settings ("Settings/Campaign"), never built in.
//
// The campaign switch is off: the windows do not open on their own and every
// redemption attempt answers "Not within the activity time".

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

// What "Settings/Campaign" holds.
struct CampaignSettings {
    std::string code;       // 8 upper-case letters; empty: no code matches
    std::string storeLink;  // the partner store's link scheme and path
    std::string source;     // the source tag; the country code is appended
    // The partner's campaign page by country; "" for every other country.
    std::vector<std::pair<std::string, std::string>> pages;

    static CampaignSettings FromJson(const Plugin::Json::JObject& json);
    // The code as the game compares it: 8 letters A-Z, else empty (logged).
    static std::string CheckedCode(std::string_view code);
};

class ModCDKey : public IModBase {
public:
    ModCDKey();

    static constexpr std::string_view kSettingsPath = "Settings/Campaign";
    static constexpr const char* FromPath = "CDKey";
    static constexpr const char* ActivityName = "pour_partner_code";
    static constexpr int32_t AwardShowWindow = 1015;
    static constexpr std::size_t MaxInput = 64;  // characters looked at of a typed code

    // The campaign switch. Nothing in the game turns it on.
    static inline bool IsOpen = false;
    // The campaign code (from the settings).
    static inline std::string CDKey;

    std::string CountryCode;
    int64_t StartTime = 0;
    int64_t EndTime = 0;
    int32_t RewardCount = 0;     // saved
    bool HasShow = false;        // the campaign window was shown today
    bool CloseAutoShow = false;  // saved
    CampaignSettings Settings;

    // The device's two-letter region; unset: the locale of the environment.
    std::function<std::string()> RegionCode;

    int64_t CountDown() const;
    std::string GoToUrl() const;
    void SetStartTime(const std::string& countryCode);
    // Grants the gift for the exact campaign code, once.
    void Redeem(const std::string& cdKey);
    static std::vector<RewardItemInfo> Gift();

    // The redemption window's check of a typed code: the localisation key
    // of the tip to show, or "" when the code redeems (then call Redeem
    // with `normalised`).
    std::string Check(std::string_view typed, std::string& normalised) const;
    // Trimmed, without line feeds, tabs and spaces, upper case.
    static std::string Normalise(std::string_view typed);

    void PreLoad(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModCDKey"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    void OnDailyRefresh(EventEnum, const EventArgs&);
    void OnNetReached(EventEnum, const EventArgs&);
};

}  // namespace Tovalen::GameClient
