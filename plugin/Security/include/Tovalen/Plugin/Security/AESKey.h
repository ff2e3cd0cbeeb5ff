#pragma once
// The cipher's key and IV: settings of the build, read from a packaged
// settings asset ({"key": "...", "iv": "..."}), never written in code.
//
// Assets are loaded by name through a settable loader and cached by name;
// the default loader reads "<root>/<name>.json", where root is the one set
// with SetAssetRoot, else the environment variable TOVALEN_ASSETS, else the
// build's assets folder. Only successful loads are cached, so a missing
// asset is looked for again on the next use.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Security {

class AESKey {
public:
    AESKey() = delete;

    static constexpr std::string_view DEFAULT_NAME = "AESKey";

    // Answers the asset's text, or none when there is no such asset.
    using AssetLoader = std::function<std::optional<std::string>(std::string_view name)>;

    // The asset's `key` / `iv` fields. Raise AESKeyError when the asset is
    // missing, is not a JSON object, or lacks the field. The lengths are not
    // checked here: the cipher checks them on every use.
    static std::string Key(std::string_view keyName);
    static std::string IV(std::string_view keyName);
    static std::string DefaultKey() { return Key(DEFAULT_NAME); }
    static std::string DefaultIV() { return IV(DEFAULT_NAME); }

    // An empty loader restores the file loader. Both setters drop the cache
    // (explicit overrides stay).
    static void SetAssetLoader(AssetLoader loader);
    static void SetAssetRoot(std::filesystem::path root);  // empty: back to env/build default
    static std::filesystem::path AssetRoot();

    // Key and IV given by the caller (a tool's command line, a test) for
    // keyName, in place of the asset; they win over any loaded asset until
    // Reset. The lengths are checked by the cipher, as for assets.
    static void Override(std::string_view keyName, std::string key, std::string iv);
    // Drops the cache and every override; restores the file loader and root.
    static void Reset();
};

}  // namespace Tovalen::Plugin::Security
