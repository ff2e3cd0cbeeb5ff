#pragma once
// MD5 digests as lower-case hexadecimal text (32 characters). Used for
// entry names and file checks, never for security.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Security {

class MD5Util {
public:
    MD5Util() = delete;

    // The digest of the text's UTF-8 bytes.
    static std::string GetMD5(std::string_view text);
    static std::string GetMD5(std::span<const std::uint8_t> bytes);
    // The digest of the file's content, read in chunks. A missing or
    // unreadable file is written to the error log and gives none (never an
    // empty text, which a caller could mistake for a digest to compare).
    static std::optional<std::string> GetMD5ForFile(const std::filesystem::path& filePath);
    // Ordinal comparison ignoring the case of ASCII letters; every other
    // byte compares as itself (digests and entry names are ASCII).
    static bool EqualIgnoreCase(std::string_view thiz, std::string_view other);
};

}  // namespace Tovalen::Plugin::Security
