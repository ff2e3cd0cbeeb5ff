/*
 * Checks a typed campaign code, grants its gift once, and picks a campaign period by country.
 * PreLoad takes the code, the store link and the partner pages from the settings asset; InitInfo
 * then restores the saved flags and looks up the period for the device's region, and OnNetReached
 * tries the system module's country if that found none. A typed code goes through Check, whose
 * normalised output is what Redeem expects, and both refuse while IsOpen is false or RewardCount
 * is above zero. IsOpen and CDKey are static, so they are shared and not kept per object.
 */
#include "Client/Modules/CDKey/ModCDKey.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Client/Client.h"
#include "Client/Modules/Bag/RewardGrant.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/DateTime.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Util::DateTime;
using Plugin::Util::Utility;

namespace {

struct Period {
    const char* country;
    int32_t startMonth, startDay, endMonth, endDay;
};
// 2025, device-local time, first day 00:00:00 to last day 23:59:59.
constexpr Period kPeriods[] = {{"BD", 8, 4, 9, 30}, {"PK", 9, 22, 10, 27}, {"ID", 9, 17, 10, 27}, {"EG", 9, 29, 10, 30}};

// Takes the two characters after the underscore of the first non-empty variable: "en_us.UTF-8"
// gives "US". A set value without a region, such as "C", ends the search with "", and the later
// variables are not tried.
std::string EnvRegion() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v == nullptr || *v == 0) continue;
        const std::string s(v);
        const auto us = s.find('_');
        if (us == std::string::npos || us + 3 > s.size()) return "";
        std::string cc = s.substr(us + 1, 2);
        for (char& c : cc) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return cc;
    }
    return "";
}

// Percent-encoding of a query value.
std::string Encode(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Lower case is not raised here: "abcdefgh" is rejected, logged and turned into "", which Check
// and Redeem treat as no code at all.
std::string CampaignSettings::CheckedCode(std::string_view code) {
    const bool ok = code.size() == 8 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!ok) {
        Client::LogError("[ModCDKey] the campaign code in " + std::string(ModCDKey::kSettingsPath) +
                         " is not 8 letters A-Z: no code redeems");
        return "";
    }
    return std::string(code);
}

CampaignSettings CampaignSettings::FromJson(const JObject& json) {
    CampaignSettings s;
    s.code = CheckedCode(json.At("Code")->OptString(""));
    s.storeLink = json.At("StoreLink")->OptString("");
    s.source = json.At("Source")->OptString("");
    const auto pages = json.At("Pages");
    if (pages->IsObject()) {
        const auto o = pages->OptObject();
        for (const auto& key : o->Keys()) s.pages.emplace_back(key, o->At(key)->OptString(""));
    }
    return s;
}

ModCDKey::ModCDKey() : IModBase("ModCDKey") {}

std::vector<RewardItemInfo> ModCDKey::Gift() {
    return RewardItemInfo::FromPairs(std::vector<int32_t>{1001, 500, 3001, 2, 3002, 10, 3004, 2}, "the campaign gift");
}

// EndTime is 0 until a period matches the country; the floor turns that case and a finished
// campaign into 0 instead of a negative number.
int64_t ModCDKey::CountDown() const {
    return std::max<int64_t>(0, EndTime - Utility::Stamp_NowDateTime());
}

std::string ModCDKey::GoToUrl() const {
    std::string page;
    // An exact country match replaces a "*" page found earlier, while "*" only fills an empty
    // page, so a non-empty country page wins wherever it stands in the list.
    for (const auto& [country, address] : Settings.pages)
        if (country == CountryCode || (page.empty() && country == "*")) page = address;
    return Settings.storeLink + "?entryType=XWebView&_source=" + Encode(Settings.source + CountryCode) +
           "&URL=" + Encode(page) + "&showTitle=F";
}

// A country outside the table changes nothing, so CountryCode, StartTime and EndTime keep what
// they had; OnNetReached relies on this to see that no period was found.
void ModCDKey::SetStartTime(const std::string& countryCode) {
    for (const Period& p : kPeriods) {
        if (countryCode != p.country) continue;
        CountryCode = countryCode;
        StartTime = Utility::Stamp_Date_00_00_00(*DateTime::Make(2025, p.startMonth, p.startDay));
        EndTime = Utility::Stamp_Date_23_59_59(*DateTime::Make(2025, p.endMonth, p.endDay));
        return;
    }
}

std::string ModCDKey::Normalise(std::string_view typed) {
    // A paste of a whole message is cut short: no code is that long.
    std::string out;
    for (char c : typed.substr(0, std::min(typed.size(), MaxInput * 4))) {
        // Blanks are dropped inside the text too, not just at its ends: " ab cd\n" becomes "ABCD".
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string ModCDKey::Check(std::string_view typed, std::string& normalised) const {
    normalised.clear();
    if (!IsOpen) return "Not within the activity time";
    normalised = Normalise(typed);
    // The empty test is needed because blank input normalises to "", which would otherwise equal
    // an unset code.
    if (CDKey.empty() || normalised != CDKey) return "Invalid redemption code";
    if (RewardCount > 0) return "Redemption code has been used";
    return "";
}

void ModCDKey::Redeem(const std::string& cdKey) {
    if (RewardCount > 0) {
        Client::LogWarning("[ModCDKey] the campaign gift was already redeemed");
        return;
    }
    // cdKey is compared exactly as it comes, so callers must pass the normalised text from Check;
    // raw lower-case input is refused here.
    if (!IsOpen || CDKey.empty() || cdKey != CDKey) {
        Client::LogWarning("[ModCDKey] not the campaign code, or the campaign is closed: nothing granted");
        return;
    }
    // The count goes up before the gift is added, so the bag's write does not store the gift
    // without the mark that it was taken.
    RewardCount = 1;
    SaveInfo(false);  // carried by the bag's write
    const auto gift = Gift();
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddRewards(gift, FromPath);
    SaveInfo(true);
    Client::Log("[ModCDKey] campaign gift redeemed");
    if (const auto& open = Links().OpenWindow) open(AwardShowWindow, AwardShowMessage(gift));
}

void ModCDKey::PreLoad(Callback onDone) {
    if (Client* client = Client::Inst) {
        const JObjectPtr s = client->GetAssets().LoadJson(kSettingsPath);
        if (s) {
            Settings = CampaignSettings::FromJson(*s);
        } else {
            Client::LogError("[ModCDKey] " + std::string(kSettingsPath) + " is missing or malformed: no code redeems");
        }
        CDKey = Settings.code;
    }
    IModBase::PreLoad(std::move(onDone));
}

void ModCDKey::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    RewardCount = SavedValue::ReadInt(saved->At("RewardCount"), 0, 0, 1);
    CloseAutoShow = SavedValue::ReadBool(saved->At("CloseAutoShow"), false);
    SetStartTime(RegionCode ? RegionCode() : EnvRegion());
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModCDKey::OnDailyRefresh);
        const Listener net = Listener::Member(this, &ModCDKey::OnNetReached);
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->RemoveEvent(EventEnum::NetReached, net);
        Client::Inst->Event->AddEvent(EventEnum::NetReached, net);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

// HasShow is not part of ToJson, so it also starts false in a new session; CloseAutoShow is, hence
// the save.
void ModCDKey::OnDailyRefresh(EventEnum, const EventArgs&) {
    HasShow = false;
    CloseAutoShow = false;
    SaveInfo(true);
}

void ModCDKey::OnNetReached(EventEnum, const EventArgs&) {
    if (!CountryCode.empty() && StartTime != 0 && EndTime != 0) return;
    if (Client::Inst && Client::Inst->System) SetStartTime(Client::Inst->System->CountryCode);
}

// The country, the period and the loaded settings are left alone here: they come from the region
// and the asset, not from the player's save.
void ModCDKey::ResetInfo() {
    RewardCount = 0;
    CloseAutoShow = HasShow = false;
    IModBase::ResetInfo();
}

JObjectPtr ModCDKey::ToJson() {
    auto o = JObject::New();
    o->Set("RewardCount", RewardCount);
    o->Set("CloseAutoShow", CloseAutoShow);
    return o;
}

}  // namespace Tovalen::GameClient
