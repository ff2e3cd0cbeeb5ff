#pragma once
// Sign-in with an external account, and who is signed in. The identity
// lives in the encrypted preference store, not in the saved document.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Client/IModBase.h"

namespace Tovalen::GameClient {

enum class LoginType : int32_t { None = 0, Facebook = 1, Apple = 2, Google = 3 };

// "Facebook", "Apple", "Google"; "None" for None and unknown numbers.
std::string_view LoginTypeName(LoginType type);

class ModLogin : public IModBase {
public:
    ModLogin() : IModBase("ModLogin") {}
    ~ModLogin() override;

    // The player-facing tips around a sign-in. The window layer installs
    // the waiting overlay and the toast; until then the texts are logged.
    struct Tips {
        std::function<void(const std::string& text)> showWait;
        std::function<void()> hideWait;
        std::function<void(const std::string& text)> toast;
    };
    Tips tips;

    // Gives the encrypted preferences the App's store when none is set.
    void PreLoad(Callback onDone) override;

    // Read once from the preferences, then cached.
    LoginType GetLoginType();
    void SetLoginType(LoginType type);
    std::string UserID();
    void SetUserID(std::string_view id);  // spaces removed
    std::string Email();
    void SetEmail(std::string_view email);  // spaces removed
    std::string NickName();
    void SetNickName(std::string_view name);
    bool IsSignIn() { return !UserID().empty(); }

    // UserID as a folder name: itself when it is made of letters, digits,
    // '.', '_' and '-' only (and is not "." or ".."), else the MD5 digest
    // of it. A signed-in id is outside input and never becomes a path as is.
    std::string UserFolderName();
    // The same rule for any id.
    static std::string FolderNameOf(const std::string& id);

    void SignIn(LoginType type, std::function<void(bool)> onDone);
    void SignOut(std::function<void(bool)> onDone, std::function<void()> onPreDone);

private:
    std::string ReadText(std::string_view key, std::optional<std::string>& cache);
    void WriteText(std::string_view key, std::string value, std::optional<std::string>& cache);
    void ShowWait();
    void HideWait();
    void Toast(std::string_view english);

    std::optional<LoginType> loginType_;
    std::optional<std::string> userId_;
    std::optional<std::string> email_;
    std::optional<std::string> nickName_;
    bool ownsPrefsStore_ = false;
};

}  // namespace Tovalen::GameClient
