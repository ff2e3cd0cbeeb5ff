#pragma once
// Symmetric encryption of texts into a Base64 text form.
//
// Cipher: AES with a 128-bit block in CBC mode; the key size follows the
// key's UTF-8 length (16, 24 or 32 bytes: AES-128/192/256), the IV is
// exactly 16 bytes. Zero padding: data is extended with 0 bytes to the next
// multiple of 16 (a multiple of 16 gets no extra block, empty data gives an
// empty cipher text). The encrypted text is the standard Base64 (with "="
// padding, no line breaks) of the cipher text.
//
// Decryption drops every trailing 0 byte of the plaintext, so a plaintext
// that ends in NUL characters loses them, and an empty or all-zero
// plaintext is a failure. A wrong key or IV is not detected.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Plugin/Security/AESKeyError.h"

namespace Tovalen::Plugin::Security {

using Bytes = std::vector<std::uint8_t>;

class AESUtil {
public:
    AESUtil() = delete;

    // Valid lengths in bytes of the UTF-8 forms.
    static bool IsValidKeyLength(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }
    static bool IsValidIVLength(std::size_t bytes) { return bytes == 16; }

    // Encryption raises AESKeyError for a key or IV of invalid length.
    // The byte form answers the UTF-8 bytes of the encrypted text.
    static Bytes Encrypt(std::span<const std::uint8_t> data, std::string_view key, std::string_view iv);
    static std::string Encrypt(std::string_view data, std::string_view key, std::string_view iv);

    // Decryption never throws: any failure (not strict Base64, a cipher
    // length that is not a multiple of 16, a key or IV of invalid length,
    // nothing left after dropping trailing zeros) goes to the error log and
    // gives std::nullopt. The text form hands back the plaintext bytes as
    // they are (UTF-8 when the key was right; nothing is re-encoded). The
    // byte form reads data as the encrypted text's bytes.
    static std::optional<std::string> Decrypt(std::string_view data, std::string_view key, std::string_view iv);
    static std::optional<Bytes> Decrypt(std::span<const std::uint8_t> data, std::string_view key,
                                        std::string_view iv);

    // The text forms with AESKey::DefaultKey() and AESKey::DefaultIV().
    // DefaultEncrypt raises AESKeyError also when the key asset is missing;
    // DefaultDecrypt logs that and answers none.
    static std::string DefaultEncrypt(std::string_view text);
    static std::optional<std::string> DefaultDecrypt(std::string_view text);
};

}  // namespace Tovalen::Plugin::Security
