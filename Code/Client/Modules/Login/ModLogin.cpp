/*
 * Keeps the signed-in account's type, id, email and nickname in EncryptedPrefs, with a cached copy
 * of each in the module. PreLoad installs the application's store when none is set, so it belongs
 * before the first read. SignIn and SignOut show the wait notice, pass the request to the client's
 * Vask, and finish in its callback, which updates the account through the same setters before
 * telling the caller.
 */
#include "Client/Modules/Login/ModLogin.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "Client/Client.h"
#include "Tovalen/Plugin/Security/EncryptedPrefs.h"
#include "Tovalen/Plugin/Security/MD5Util.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObjectPtr;
using Plugin::Security::EncryptedPrefs;

namespace {

// Removes space characters only; tabs and line breaks stay. Applied to the id and the email, while
// a nickname keeps its spaces.
std::string WithoutSpaces(std::string_view text) {
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

}  // namespace

std::string_view LoginTypeName(LoginType type) {
    switch (type) {
    case LoginType::Facebook: return "Facebook";
    case LoginType::Apple: return "Apple";
    case LoginType::Google: return "Google";
    case LoginType::None: break;
    }
    // Also reached by a value outside the enum, which lets SignIn refuse such a type by its name.
    return "None";
}

ModLogin::~ModLogin() {
    // A store that was already set when PreLoad ran is left in place. One installed here points
    // into the App, so it must not stay registered after this module.
    if (ownsPrefsStore_) EncryptedPrefs::SetStore(nullptr);
}

void ModLogin::PreLoad(Callback onDone) {
    if (!EncryptedPrefs::Store() && Client::Inst != nullptr) {
        // Not owned: the App keeps its store, and this module lets go of it
        // when it goes.
        Plugin::Security::IPrefsStore& store = Client::Inst->GetApp().Prefs();
        // Sharing ownership with an empty pointer gives a shared_ptr that holds the address but
        // has no count and deletes nothing.
        EncryptedPrefs::SetStore(std::shared_ptr<Plugin::Security::IPrefsStore>(std::shared_ptr<void>(), &store));
        ownsPrefsStore_ = true;
    }
    IModBase::PreLoad(std::move(onDone));
}

// An empty optional means not read yet, while an empty string means read and nothing stored. A
// failed read returns an empty text without filling the cache, so the next call tries the store
// again.
std::string ModLogin::ReadText(std::string_view key, std::optional<std::string>& cache) {
    if (!cache) {
        try {
            cache = EncryptedPrefs::GetString(key, std::string()).value_or(std::string());
        } catch (const std::exception& e) {
            Client::LogError(std::string("[ModLogin] cannot read ") + std::string(key) + ": " + e.what());
            return {};
        }
    }
    return *cache;
}

void ModLogin::WriteText(std::string_view key, std::string value, std::optional<std::string>& cache) {
    try {
        EncryptedPrefs::SetString(key, value);
    } catch (const std::exception& e) {
        Client::LogError(std::string("[ModLogin] cannot store ") + std::string(key) + ": " + e.what());
    }
    // The cache takes the value even when storing failed, so this run goes on with the new value
    // while the next one starts from what the store holds.
    cache = std::move(value);
}

LoginType ModLogin::GetLoginType() {
    if (!loginType_) {
        int32_t n = 0;
        try {
            n = EncryptedPrefs::GetInt("LoginType", 0);
        } catch (const std::exception& e) {
            Client::LogError(std::string("[ModLogin] cannot read LoginType: ") + e.what());
            return LoginType::None;
        }
        // A stored number outside 0..3, such as 7, reads as None and is cached like that; the
        // store itself isn't rewritten.
        loginType_ = (n >= 0 && n <= 3) ? static_cast<LoginType>(n) : LoginType::None;
    }
    return *loginType_;
}

void ModLogin::SetLoginType(LoginType type) {
    try {
        EncryptedPrefs::SetInt("LoginType", static_cast<int32_t>(type));
    } catch (const std::exception& e) {
        Client::LogError(std::string("[ModLogin] cannot store LoginType: ") + e.what());
    }
    loginType_ = type;
}

std::string ModLogin::UserID() { return ReadText("UserID", userId_); }
void ModLogin::SetUserID(std::string_view id) { WriteText("UserID", WithoutSpaces(id), userId_); }
std::string ModLogin::Email() { return ReadText("Email", email_); }
void ModLogin::SetEmail(std::string_view email) { WriteText("Email", WithoutSpaces(email), email_); }
std::string ModLogin::NickName() { return ReadText("NickName", nickName_); }
void ModLogin::SetNickName(std::string_view name) { WriteText("NickName", std::string(name), nickName_); }

std::string ModLogin::UserFolderName() { return FolderNameOf(UserID()); }

// Turns an account id into a name usable as one folder. Ids of up to 128 ASCII letters, digits,
// dots, underscores and hyphens are kept; others, such as "a/b", become their MD5. "." and ".."
// are hashed as well because they mean the current and parent folder. An empty id stays empty, so
// being signed out gives no folder name.
std::string ModLogin::FolderNameOf(const std::string& id) {
    const bool plain = !id.empty() && id != "." && id != ".." && id.size() <= 128 &&
                       std::all_of(id.begin(), id.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '.' || c == '_' || c == '-';
                       });
    if (id.empty() || plain) return id;
    return Plugin::Security::MD5Util::GetMD5(id);
}

void ModLogin::ShowWait() {
    const std::string text = Plugin::Util::Utility::Kit_Local("Loading") + "...";
    if (tips.showWait) {
        tips.showWait(text);
    } else {
        Client::Log("[ModLogin] wait: " + text);
    }
}

void ModLogin::HideWait() {
    if (tips.hideWait) tips.hideWait();
}

void ModLogin::Toast(std::string_view english) {
    const std::string text = Plugin::Util::Utility::Kit_Local(english);
    if (tips.toast) {
        tips.toast(text);
    } else {
        Client::Log("[ModLogin] tip: " + text);
    }
}

void ModLogin::SignIn(LoginType type, std::function<void(bool)> onDone) {
    // Refused before ShowWait, so there is no wait notice to take down, and onDone runs before
    // SignIn returns.
    if (type == LoginType::None || LoginTypeName(type) == "None") {
        Client::LogError("[ModLogin] sign-in needs an account type");
        if (onDone) onDone(false);
        return;
    }
#if __has_include("Client/Modules/Ad/ModAd.h")
    // Coming back from the account screen shows no interstitial.
    Client::Inst->Ad->IsBlockInterAd = true;
#endif
    ShowWait();
    // The callback keeps this, so the module has to outlive the request.
    Client::Inst->Vask->SignIn(std::string(LoginTypeName(type)), [this, type, onDone](const JObjectPtr& answer) {
        HideWait();
        // A null answer counts as a failure, and a failure leaves the stored account as it was.
        const bool success = answer && answer->At("Status")->OptBool(false);
        if (success) {
            Toast("Sign In Success");
            SetLoginType(type);
            SetUserID(answer->At("UserID")->OptString(""));
            SetEmail(answer->At("Email")->OptString(""));
            SetNickName(answer->At("Name")->OptString(""));
        } else {
            Toast("Sign In Failed");
        }
        // Runs after the setters, so the caller already reads the new account.
        if (onDone) onDone(success);
    });
}

void ModLogin::SignOut(std::function<void(bool)> onDone, std::function<void()> onPreDone) {
    ShowWait();
    Client::Inst->Vask->SignOut([this, onDone, onPreDone](const JObjectPtr& answer) {
        HideWait();
        const bool success = answer && answer->At("Status")->OptBool(false);
        if (success) {
            Toast("Sign Out Success");
            // Runs only on success and before the account is cleared, so UserID and UserFolderName
            // still give the old user here; by the time onDone runs they are empty.
            if (onPreDone) onPreDone();
            SetLoginType(LoginType::None);
            SetUserID("");
            SetEmail("");
            SetNickName("");
        } else {
            Toast("Sign Out Failed");
        }
        if (onDone) onDone(success);
    });
}

}  // namespace Tovalen::GameClient
