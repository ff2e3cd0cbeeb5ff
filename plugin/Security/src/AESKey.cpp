/*
 * Resolves a key name to its key and IV texts. Key and IV both go through Load, which tries the
 * overrides, then the cache, then the settable loader or LoadFile, and parses the asset as a JSON
 * object. All settings live in one process-wide State, which the setters, Override and Reset
 * change.
 */
#include "Tovalen/Plugin/Security/AESKey.h"

#include <cstdlib>
#include <map>

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Security/AESKeyError.h"

#ifndef TOVALEN_DEFAULT_ASSETS_DIR
#define TOVALEN_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Tovalen::Plugin::Security {
namespace {

struct KeyPair {
    std::string key;
    std::string iv;
};

struct State {
    AESKey::AssetLoader loader;  // empty: the file loader
    std::filesystem::path root;  // empty: environment, then build default
    std::map<std::string, KeyPair, std::less<>> cache;
    std::map<std::string, KeyPair, std::less<>> overrides;
};

// A function-local static is built on first use, so static initialisers in other source files can
// call in here.
State& S() {
    static State state;
    return state;
}

std::optional<std::string> LoadFile(std::string_view name) {
    const auto file = AESKey::AssetRoot() / (std::string(name) + ".json");
    auto read = Util::ReadWholeFile(file);
    if (read.status != Util::FileRead::Status::Ok) {
        // An unreadable file gives none as well, so Load reports it as missing.
        return std::nullopt;
    }
    return std::move(read.data);
}

// The reference points into a map of State and lasts until that entry is replaced or cleared; Key
// and IV copy from it at once.
const KeyPair& Load(std::string_view name) {
    State& s = S();
    if (auto it = s.overrides.find(name); it != s.overrides.end()) {
        return it->second;
    }
    if (auto it = s.cache.find(name); it != s.cache.end()) {
        return it->second;
    }
    const auto text = s.loader ? s.loader(name) : LoadFile(name);
    if (!text) {
        throw AESKeyError(fmt::format("settings asset \"{}\" is missing", name));
    }
    const auto root = Json::JObject::OptParse(*text, nullptr);
    if (!root) {
        throw AESKeyError(fmt::format("settings asset \"{}\" is not a JSON object", name));
    }
    // An empty optional as the default lets the check below tell that the field gave no text.
    auto key = root->At("key")->OptString(std::optional<std::string>{});
    auto iv = root->At("iv")->OptString(std::optional<std::string>{});
    if (!key || !iv) {
        // When both fields are lacking, the message names "key"; "iv" is named only if the key was
        // found.
        throw AESKeyError(fmt::format("settings asset \"{}\" lacks a \"{}\" text", name, key ? "iv" : "key"));
    }
    return s.cache.emplace(std::string(name), KeyPair{std::move(*key), std::move(*iv)}).first->second;
}

}  // namespace

std::string AESKey::Key(std::string_view keyName) { return Load(keyName).key; }
std::string AESKey::IV(std::string_view keyName) { return Load(keyName).iv; }

void AESKey::SetAssetLoader(AssetLoader loader) {
    S().loader = std::move(loader);
    // Load looks in the cache before the loader, so pairs from the old source would otherwise
    // still be served.
    S().cache.clear();
}

void AESKey::SetAssetRoot(std::filesystem::path root) {
    S().root = std::move(root);
    S().cache.clear();
}

std::filesystem::path AESKey::AssetRoot() {
    if (!S().root.empty()) {
        return S().root;
    }
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TOVALEN_ASSETS"); env && *env) {
        return env;
    }
    return TOVALEN_DEFAULT_ASSETS_DIR;
}

void AESKey::Override(std::string_view keyName, std::string key, std::string iv) {
    S().overrides.insert_or_assign(std::string(keyName), KeyPair{std::move(key), std::move(iv)});
}

void AESKey::Reset() {
    S() = State{};
}

}  // namespace Tovalen::Plugin::Security
