#pragma once
// Encrypted entries in the preference store under hashed entry names.
//
// An entry for `key` is stored under MD5Util::GetMD5(key) (32 hex
// characters, stable across runs) holding AESUtil::DefaultEncrypt of the
// value's text. Every Set flushes the store at once.
//
// Value texts: integers in decimal; float and double in the shortest
// invariant form that reads back to the same value ("0.1", "1e+20", "inf",
// "nan"), never in the device's number format, since a comma decimal
// separator would not read back; booleans "True" / "False", read in any case.
//
// Without a store (SetStore never called or given nullptr) every operation
// logs an error: Set does nothing, Get answers opt.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Tovalen/Plugin/Security/IPrefsStore.h"

namespace Tovalen::Plugin::Security {

class EncryptedPrefs {
public:
    EncryptedPrefs() = delete;

    static void SetStore(std::shared_ptr<IPrefsStore> store);
    static const std::shared_ptr<IPrefsStore>& Store();

    // The entry name under which key is stored.
    static std::string HashedName(std::string_view key);

    // Raise AESKeyError when the default key is missing or of invalid length.
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);

    // A missing or empty entry gives opt (also when opt is none); otherwise
    // the decrypted text, or none (not opt) when decryption fails.
    static std::optional<std::string> GetString(std::string_view key,
                                                std::optional<std::string> opt = std::nullopt);
    // GetString(key, none) parsed with the writer's format; opt when there is
    // nothing to parse or the whole text does not parse.
    static int32_t GetInt(std::string_view key, int32_t opt = 0);
    static int64_t GetLong(std::string_view key, int64_t opt = 0);
    static float GetFloat(std::string_view key, float opt = 0.0f);
    static double GetDouble(std::string_view key, double opt = 0.0);
    static bool GetBool(std::string_view key, bool opt = false);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);  // flushes like a Set
};

}  // namespace Tovalen::Plugin::Security
