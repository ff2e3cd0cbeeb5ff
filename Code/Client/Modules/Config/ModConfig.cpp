/*
 * Resolves named settings from three layered sources into plain fields and keeps the player's two
 * switches. PreLoad makes the asset the setting tier, InitData subscribes to SDK pushes, and
 * InitInfo folds the saved entry into that tier before it calls UpdateConfig, so the stages depend
 * on that order. A native or server update that brings an object merges it into its tier,
 * recomputes the fields, saves, and only then tells the listeners, who therefore read fresh
 * values. ToJson is part of the flow as well: it writes the saved form back into SettingConfig.
 */
#include "Client/Modules/Config/ModConfig.h"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Tovalen/Engine/Assets/Assets.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Json::JTokenPtr;

namespace {

using FieldPtr = std::variant<bool ModConfig::*, int32_t ModConfig::*, std::string ModConfig::*>;

// Ties a remote key to the field it fills. The variant carries the type, so UpdateConfig picks up
// another bool, int32_t or string field from one more row in the table below.
struct RemoteField {
    std::string_view key;
    FieldPtr field;
};

// The remotely controlled fields in the order UpdateConfig reads them.
const RemoteField kRemoteFields[] = {
    {"IAPEnable", &ModConfig::IAPEnable},
    {"IAAEnable", &ModConfig::IAAEnable},
    {"VibrationEnable", &ModConfig::VibrationEnable},
    {"LeaderboardEnable", &ModConfig::LeaderboardEnable},
    {"EmailEnable", &ModConfig::EmailEnable},
    {"ReviewEnable", &ModConfig::ReviewEnable},
    {"ExitEnable", &ModConfig::ExitEnable},
    {"CloudArchiveEnable", &ModConfig::CloudArchiveEnable},
    {"FloatAdEnable", &ModConfig::FloatAdEnable},
    {"ButtonAdEnable", &ModConfig::ButtonAdEnable},
    {"MoreGameEnable", &ModConfig::MoreGameEnable},
    {"FirstInterEnable", &ModConfig::FirstInterEnable},
    {"ADPolicyEnable", &ModConfig::ADPolicyEnable},
    {"TERMS_URL", &ModConfig::TermsURL},
    {"PRIVACY_URL", &ModConfig::PrivacyURL},
    {"EMAIL_URL", &ModConfig::EmailURL},
    {"is_level", &ModConfig::is_level},
    {"is_time", &ModConfig::is_time},
    {"is_safe_level", &ModConfig::is_safe_level},
    {"is_safe_time", &ModConfig::is_safe_time},
    {"is_sleep_time", &ModConfig::is_sleep_time},
    {"is_show_remove", &ModConfig::is_show_remove},
    {"rate_open", &ModConfig::rate_open},
    {"rate_open_frequency", &ModConfig::rate_open_frequency},
    {"offer_refresh_day", &ModConfig::offer_refresh_day},
    {"unlock_dailyreward", &ModConfig::unlock_dailyreward},
    {"unlock_rank", &ModConfig::unlock_rank},
    {"unlock_mutli_coin", &ModConfig::unlock_mutli_coin},
    {"unlock_star_progress", &ModConfig::unlock_star_progress},
    {"unlock_star_tournament", &ModConfig::unlock_star_tournament},
    {"unlock_win_streak", &ModConfig::unlock_win_streak},
    {"unlock_stage_task", &ModConfig::unlock_stage_task},
    {"unlock_special_level", &ModConfig::unlock_special_level},
    {"show_pet_level", &ModConfig::show_pet_level},
    {"unlock_pet_level", &ModConfig::unlock_pet_level},
};

// The keys of the saved entry besides the server tier's.
constexpr std::array<std::string_view, 7> kSavedKeys{"LogEnable", "ShowFPS",   "IsVibrationOn", "IsColorSymbolsOn",
                                                     "FixedLanguage", "IAPEnable", "IAAEnable"};

}  // namespace

void ConfigSignal::Remove(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void ConfigSignal::Invoke() const {
    // Looping over entries_ itself would break once a callback calls Add or Remove, since both can
    // invalidate its iterators.
    const std::vector<Entry> copy = entries_;
    for (const Entry& e : copy) {
        if (e.fn) e.fn();
    }
}

ModConfig::ModConfig()
    : IModBase("ModConfig"), ServerConfig(JObject::New()), NativeConfig(JObject::New()), SettingConfig(JObject::New()) {}

void ModConfig::SetIsVibrationOn(bool on) {
    isVibrationOn = on;
    SaveInfo(true);
}

void ModConfig::SetIsColorSymbolsOn(bool on) {
    isColorSymbolsOn = on;
    SaveInfo(true);
}

JTokenPtr ModConfig::operator[](std::string_view name) {
    if (remote_) {
        const std::string key(name);
        std::string answer = remote_->GetConfig(key);
        // An empty answer leaves the last one in ServerConfig, so a value the SDK once gave keeps
        // outranking the native and setting tiers.
        if (!answer.empty()) ServerConfig->Set(key, std::move(answer));
    }
    for (const JObjectPtr& tier : {ServerConfig, NativeConfig}) {
        JTokenPtr value = tier->At(name);
        if (value->IsValid()) return value;
    }
    return SettingConfig->At(name);
}

// With null the fields are not recomputed and only OnChange fires.
void ModConfig::UpdateByNative(const JObjectPtr& config) {
    if (config) {
        NativeConfig->Merge(*config);
        UpdateConfig();
        OnChangeByNative.Invoke();
    }
    OnChange.Invoke();
}

void ModConfig::UpdateByServer(const JObjectPtr& config) {
    if (config) {
        ServerConfig->Merge(*config);
        UpdateConfig();
        OnChangeByServer.Invoke();
    } else {
        // Even without an object the fields are read again, because each read asks the SDK, if one
        // is installed, and it may answer differently by now.
        UpdateConfig();
    }
    OnChange.Invoke();
}

void ModConfig::UpdateConfig() {
    for (const RemoteField& f : kRemoteFields) {
        const JTokenPtr value = (*this)[f.key];
        std::visit(
            [&](auto member) {
                auto& field = this->*member;
                using T = std::decay_t<decltype(field)>;
                // The lambda is compiled once for each member type, so these tests must be if
                // constexpr; a plain if would also try to assign a string result to a bool field.
                if constexpr (std::is_same_v<T, bool>) {
                    field = value->OptBool(field);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    field = value->OptInt(field);
                } else {
                    field = value->OptString(std::string_view(field));
                }
            },
            f.field);
    }
    SaveInfo(true);
}

void ModConfig::SetConfig(const JObjectPtr& data) {
    const JObjectPtr config = data ? data : JObject::New();
    // A missing Version or VersionCode becomes "" or 0, not the field's initial value, whereas a
    // missing IAPEnable or IAAEnable keeps what the field holds.
    Version = config->At("Version")->OptString("");
    VersionCode = config->At("VersionCode")->OptInt(0);
    LogEnable = config->At("LogEnable")->OptBool(false);
    ShowFPS = config->At("ShowFPS")->OptBool(false);
    FixedLanguage = config->At("FixedLanguage")->OptInt(kFollowDeviceLanguage);
    IAPEnable = config->At("IAPEnable")->OptBool(IAPEnable);
    IAAEnable = config->At("IAAEnable")->OptBool(IAAEnable);
    // The pointer is kept, not a copy, so until InitInfo replaces it a call to ToJson merges into
    // the caller's object.
    SettingConfig = config;
}

void ModConfig::PreLoad(Callback onDone) {
    JObjectPtr data;
    if (Client::Inst) {
        Engine::Assets& assets = Client::Inst->GetAssets();
        if (const std::string* text = assets.ReadFile(kAssetPath, ".json")) {
            data = JObject::OptParse(*text, nullptr);
            if (!data) Client::LogError("[ModConfig] " + std::string(kAssetPath) + " is not a JSON object; using none");
        }
    }
    SetConfig(data ? data : JObject::New());
    IModBase::PreLoad(std::move(onDone));
}

void ModConfig::InitData(Callback onDone) {
    // The subscription is made only here, so a remote set after this stage still serves operator[]
    // but gets no push handler.
    if (remote_) {
        remote_->RegisterEvent(std::string(ConstDefine::ConfigUpdateEvent),
                               [this](const std::string& content) { OnConfigUpdateEvent(content); });
    } else {
        Client::Log("[ModConfig] no SDK: server values only through UpdateByServer");
    }
    IModBase::InitData(std::move(onDone));
}

void ModConfig::OnConfigUpdateEvent(const std::string& content) {
    JObjectPtr config = JObject::OptParse(content, nullptr);
    // The null config is still passed on: the fields are re-read and OnChange fires, but
    // OnChangeByServer does not.
    if (!config) Client::LogError("[ModConfig] Config.Update is not a JSON object: " + content);
    UpdateByServer(config);
}

void ModConfig::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At("ModConfig")->OptObject() : JObject::New();
    // Both switches are restored before UpdateConfig, because the save at its end includes them
    // and would otherwise store the defaults.
    isVibrationOn = saved->At("IsVibrationOn")->OptBool(isVibrationOn);
    isColorSymbolsOn = saved->At("IsColorSymbolsOn")->OptBool(isColorSymbolsOn);
    // The asset's build facts win over the saved copies of them, but the
    // saved server values win over the asset's defaults, so what the server
    // last said holds on this start before the SDK answers again.
    JObjectPtr setting = saved->CopyObject();
    setting->Merge(*SettingConfig);
    // With saved {"IAPEnable": false, "is_level": 5} and an asset of {"IAPEnable": true,
    // "is_level": 3}, the merge gives true and 3; this loop then puts 5 back, because IAPEnable is
    // in kSavedKeys and is_level is not.
    for (const JObject::Entry& e : saved->Entries()) {
        const std::string_view key = e.node->Name();
        if (std::find(kSavedKeys.begin(), kSavedKeys.end(), key) == kSavedKeys.end()) {
            setting->Set(key, e.node->Copy());
        }
    }
    SettingConfig = setting;
    UpdateConfig();
    IModBase::InitInfo(info, std::move(onDone));
}

JObjectPtr ModConfig::ToJson() {
    auto json = JObject::New();
    json->Set("LogEnable", LogEnable);
    json->Set("ShowFPS", ShowFPS);
    json->Set("IsVibrationOn", isVibrationOn);
    json->Set("IsColorSymbolsOn", isColorSymbolsOn);
    json->Set("FixedLanguage", FixedLanguage);
    json->Set("IAPEnable", IAPEnable);
    json->Set("IAAEnable", IAAEnable);
    // Merged last, so a server value replaces the field written above under the same name.
    json->Merge(*ServerConfig);
    // The setting tier takes the saved form but keeps the asset's other keys,
    // so a key only the asset has stays readable.
    SettingConfig->Merge(*json);
    return json;
}

}  // namespace Tovalen::GameClient
