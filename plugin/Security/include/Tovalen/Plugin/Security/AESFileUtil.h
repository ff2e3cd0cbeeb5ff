#pragma once
// Encrypted files: the file holds the encrypted text of AESUtil::Encrypt.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Tovalen/Plugin/Security/AESUtil.h"

namespace Tovalen::Plugin::Security {

class AESFileUtil {
public:
    AESFileUtil() = delete;

    // Decrypt of the file's content. A missing or unreadable file is logged
    // and gives none, like a failed decryption.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string_view key,
                                                  std::string_view iv);
    static std::optional<Bytes> ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                                             std::string_view iv);

    // Write the encrypted text through a temporary file in the same folder
    // renamed into place, so a crash leaves the old file or the new one,
    // never a torn one. A key or IV of invalid length raises AESKeyError
    // (before the file is touched); a file error is logged and gives false.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                             std::string_view iv);
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              std::string_view key, std::string_view iv);
};

}  // namespace Tovalen::Plugin::Security
