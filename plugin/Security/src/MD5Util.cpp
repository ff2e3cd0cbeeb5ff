/*
 * Computes MD5 digests as lower-case hex for text, bytes and files, and compares texts without
 * regard to ASCII case. Digests of memory throw when OpenSSL fails, while the file version logs
 * the reason and returns nothing. EncryptedPrefs names its entries with GetMD5, so the spelling of
 * the result must stay the same or stored entries are no longer found.
 */
#include "Tovalen/Plugin/Security/MD5Util.h"

#include <fstream>
#include <vector>

#include <fmt/format.h>

#include "OpenSSLHandles.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Security {
namespace {

std::string Hex(const unsigned char* digest, unsigned int n) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out(2 * n, '\0');
    for (unsigned int i = 0; i < n; ++i) {
        // The high half of a byte comes first: 0xA7 becomes "a7". An MD5 digest of 16 bytes gives
        // 32 characters.
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return out;
}

void LogFileError(const std::filesystem::path& path, std::string_view reason) {
    Util::LogError(fmt::format("[MD5Util] GetMD5ForFile(\"{}\") failed: {}", path.string(), reason));
}

}  // namespace

std::string MD5Util::GetMD5(std::string_view text) {
    // Hashes the bytes as they stand, including any NUL, with no change of encoding.
    return GetMD5(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string MD5Util::GetMD5(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, detail::Md5(), nullptr) != 1) {
        // Only a broken OpenSSL installation gets here; a wrong digest would
        // silently lose every stored entry, so stop loudly.
        throw std::runtime_error("MD5 digest failed in OpenSSL");
    }
    return Hex(digest, n);
}

std::optional<std::string> MD5Util::GetMD5ForFile(const std::filesystem::path& filePath) {
    // A folder opens as a stream on some systems and reads as empty: check
    // the kind first.
    std::error_code ec;
    // The error_code overload reports a problem through the returned type and does not throw; what
    // is not a regular file is then refused below.
    const auto status = std::filesystem::status(filePath, ec);
    if (!std::filesystem::is_regular_file(status)) {
        LogFileError(filePath, status.type() == std::filesystem::file_type::not_found ? "no such file"
                                                                                       : "not a regular file");
        return std::nullopt;
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        LogFileError(filePath, "cannot open the file");
        return std::nullopt;
    }
    // The handle frees the context on each of the early returns that follow.
    detail::MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), detail::Md5(), nullptr) != 1) {
        LogFileError(filePath, "MD5 could not start");
        return std::nullopt;
    }
    std::vector<char> buffer(64 * 1024);
    // The last read usually comes up short, which ends the loop, but gcount still tells how many
    // bytes arrived. A file of 100 KiB is hashed as 65536 and then 36864 bytes.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), got) != 1) {
            LogFileError(filePath, "MD5 update failed");
            return std::nullopt;
        }
    }
    // A failed read also ends the loop. Only reaching the end of the file proves that all of it
    // was hashed; otherwise the digest would be that of a shorter file.
    if (in.bad() || !in.eof()) {
        LogFileError(filePath, "read error");
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &n) != 1) {
        LogFileError(filePath, "MD5 final failed");
        return std::nullopt;
    }
    return Hex(digest, n);
}

bool MD5Util::EqualIgnoreCase(std::string_view thiz, std::string_view other) {
    if (thiz.size() != other.size()) {
        return false;
    }
    // Only A to Z are folded, by adding 32 ('A' 65 to 'a' 97), whatever the locale. Other bytes,
    // including those of UTF-8 letters, must match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    for (std::size_t i = 0; i < thiz.size(); ++i) {
        if (lower(static_cast<unsigned char>(thiz[i])) != lower(static_cast<unsigned char>(other[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace Tovalen::Plugin::Security
