/*
 * Stores typed preferences encrypted in one process-wide store, each under the MD5 of its key. The
 * typed setters turn their value into text and go through SetString, which encrypts, stores and
 * saves at once; the typed getters parse what GetString decrypts. SetStore has to come first:
 * without a store, reads log an error and give the default, and writes log and do nothing.
 */
#include "Tovalen/Plugin/Security/EncryptedPrefs.h"

#include <charconv>

#include <fmt/format.h>

#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Security/MD5Util.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Security {
namespace {

// A function-local static is built on first use, so code that runs during static initialization
// can already set or read the store.
std::shared_ptr<IPrefsStore>& StoreRef() {
    static std::shared_ptr<IPrefsStore> store;
    return store;
}

// The store, or nullptr with an error logged for the operation.
IPrefsStore* StoreFor(std::string_view operation) {
    IPrefsStore* store = StoreRef().get();
    if (!store) {
        Util::LogError(fmt::format("[EncryptedPrefs] {}: no preference store set", operation));
    }
    return store;
}

// The shortest text that reads back to the same value, in the invariant
// format (never the device's, whose decimal comma would not read back).
template <class T>
std::string NumberText(T value) {
    // 64 characters hold any 64-bit integer and the shortest form of any double, which needs at
    // most 24, so to_chars cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The whole text as a T, or none.
template <class T>
std::optional<T> Parse(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    T value{};
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character that does not fit, so the end check refuses "12abc".
    // A number out of range, such as 3000000000 for an int32_t, is refused through ec.
    if (result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void EncryptedPrefs::SetStore(std::shared_ptr<IPrefsStore> store) { StoreRef() = std::move(store); }
const std::shared_ptr<IPrefsStore>& EncryptedPrefs::Store() { return StoreRef(); }

// Stored entries are found by this hash alone, so a change to it would make existing ones
// unreachable.
std::string EncryptedPrefs::HashedName(std::string_view key) { return MD5Util::GetMD5(key); }

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    IPrefsStore* store = StoreFor("SetString");
    if (!store) {
        return;
    }
    // Encrypt first: a key error must leave the store untouched.
    const std::string cipher = AESUtil::DefaultEncrypt(value);
    store->SetString(HashedName(key), cipher);
    store->Save();
}

void EncryptedPrefs::SetInt(std::string_view key, int32_t value) { SetString(key, NumberText(value)); }
void EncryptedPrefs::SetLong(std::string_view key, int64_t value) { SetString(key, NumberText(value)); }
void EncryptedPrefs::SetFloat(std::string_view key, float value) { SetString(key, NumberText(value)); }
void EncryptedPrefs::SetDouble(std::string_view key, double value) { SetString(key, NumberText(value)); }
void EncryptedPrefs::SetBool(std::string_view key, bool value) { SetString(key, value ? "True" : "False"); }

// The default covers a missing store and a missing or empty entry. For an entry that is there, the
// caller gets the result of decryption, and opt is not used.
std::optional<std::string> EncryptedPrefs::GetString(std::string_view key, std::optional<std::string> opt) {
    IPrefsStore* store = StoreFor("GetString");
    if (!store) {
        return opt;
    }
    const auto stored = store->GetString(HashedName(key));
    if (!stored || stored->empty()) {
        return opt;
    }
    return AESUtil::DefaultDecrypt(*stored);
}

// GetString is called without a default, so a missing entry and text that does not parse both end
// at opt. A value written as 1.5 by SetDouble reads as opt here, since parsing stops at the point,
// while GetDouble can read what SetInt wrote.
int32_t EncryptedPrefs::GetInt(std::string_view key, int32_t opt) {
    return Parse<int32_t>(GetString(key)).value_or(opt);
}

int64_t EncryptedPrefs::GetLong(std::string_view key, int64_t opt) {
    return Parse<int64_t>(GetString(key)).value_or(opt);
}

float EncryptedPrefs::GetFloat(std::string_view key, float opt) {
    return Parse<float>(GetString(key)).value_or(opt);
}

double EncryptedPrefs::GetDouble(std::string_view key, double opt) {
    return Parse<double>(GetString(key)).value_or(opt);
}

bool EncryptedPrefs::GetBool(std::string_view key, bool opt) {
    const auto text = GetString(key);
    // Text that is neither word, such as "1", gives opt and not false.
    if (text && MD5Util::EqualIgnoreCase(*text, "true")) {
        return true;
    }
    if (text && MD5Util::EqualIgnoreCase(*text, "false")) {
        return false;
    }
    return opt;
}

// Asks only whether an entry exists; it may be true for one whose value does not decrypt or parse.
bool EncryptedPrefs::HasKey(std::string_view key) {
    IPrefsStore* store = StoreFor("HasKey");
    return store && store->HasKey(HashedName(key));
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    if (IPrefsStore* store = StoreFor("DeleteKey")) {
        store->DeleteKey(HashedName(key));
        store->Save();
    }
}

}  // namespace Tovalen::Plugin::Security
