#include "Tovalen/Plugin/Security/AESUtil.h"

#include <algorithm>

#include <fmt/format.h>
#include <openssl/err.h>

#include "Base64.h"
#include "OpenSSLHandles.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Security {
namespace {

using detail::CipherCtxPtr;

constexpr std::size_t kBlock = 16;
// Encryption passes through a stack buffer of this many cipher bytes: a
// multiple of the block and of 3, so each full buffer Base64-encodes to text
// without padding and the pieces join.
constexpr std::size_t kChunk = 3 * kBlock * 64;

// The reason a key or IV cannot be used, or an empty text when both can.
// Lengths only: the key and IV texts are secrets.
std::string KeyProblem(std::string_view key, std::string_view iv) {
    if (!AESUtil::IsValidKeyLength(key.size())) {
        return fmt::format("AES key is {} bytes of UTF-8; it must be 16, 24 or 32", key.size());
    }
    if (!AESUtil::IsValidIVLength(iv.size())) {
        return fmt::format("AES IV is {} bytes of UTF-8; it must be 16", iv.size());
    }
    return {};
}

const unsigned char* Uchars(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string OpenSSLError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown OpenSSL error";
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// A context set up for one call: AES-CBC for the key's size, no padding
// (the zero padding is ours). Null only when OpenSSL itself fails.
CipherCtxPtr NewContext(bool encrypt, std::string_view key, std::string_view iv) {
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    const EVP_CIPHER* cipher = detail::AesCbc(key.size());
    if (!ctx || !cipher ||
        EVP_CipherInit_ex(ctx.get(), cipher, nullptr, Uchars(key), Uchars(iv), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return nullptr;
    }
    return ctx;
}

bool Update(EVP_CIPHER_CTX* ctx, unsigned char* out, const unsigned char* in, std::size_t n) {
    // CBC without padding turns whole blocks into exactly as many bytes.
    // OpenSSL takes int lengths: slices of 1 GiB, a multiple of the block.
    constexpr std::size_t kSlice = std::size_t{1} << 30;
    while (n > 0) {
        const std::size_t step = std::min(n, kSlice);
        int written = 0;
        if (EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(step)) != 1 ||
            static_cast<std::size_t>(written) != step) {
            return false;
        }
        out += step;
        in += step;
        n -= step;
    }
    return true;
}

// Encrypts data and writes its Base64 text into out (std::string or Bytes).
template <class Out>
void EncryptInto(std::span<const std::uint8_t> data, std::string_view key, std::string_view iv, Out& out) {
    if (auto problem = KeyProblem(key, iv); !problem.empty()) {
        throw AESKeyError(problem);
    }
    if (data.empty()) {
        out.clear();
        return;
    }
    CipherCtxPtr ctx = NewContext(true, key, iv);
    if (!ctx) {
        throw std::runtime_error("AES encryption could not start: " + OpenSSLError());
    }
    const std::size_t tail = data.size() % kBlock;
    const std::size_t whole = data.size() - tail;
    const std::size_t cipherSize = whole + (tail ? kBlock : 0);
    // One more byte for the NUL that EVP_EncodeBlock writes.
    out.resize(detail::Base64EncodedSize(cipherSize) + 1);
    auto* text = reinterpret_cast<char*>(out.data());

    unsigned char buffer[kChunk];
    std::size_t filled = 0;
    auto flush = [&] {
        detail::Base64Encode(buffer, filled, text);
        text += detail::Base64EncodedSize(filled);
        filled = 0;
    };
    auto fail = [] { throw std::runtime_error("AES encryption failed: " + OpenSSLError()); };
    for (std::size_t done = 0; done < whole;) {
        const std::size_t n = std::min(kChunk - filled, whole - done);
        if (!Update(ctx.get(), buffer + filled, data.data() + done, n)) {
            fail();
        }
        filled += n;
        done += n;
        if (filled == kChunk) {
            flush();
        }
    }
    if (tail) {
        // filled is a multiple of the block below kChunk: a block still fits.
        unsigned char last[kBlock] = {};
        std::copy_n(data.data() + whole, tail, last);
        if (!Update(ctx.get(), buffer + filled, last, kBlock)) {
            fail();
        }
        filled += kBlock;
    }
    int finalBytes = 0;
    if (EVP_CipherFinal_ex(ctx.get(), buffer + filled, &finalBytes) != 1 || finalBytes != 0) {
        fail();
    }
    if (filled) {
        flush();
    }
    out.resize(out.size() - 1);
}

void LogDecryptError(std::string_view reason) {
    Util::LogError(fmt::format("[AESUtil] Decrypt failed: {}", reason));
}

// Decodes and decrypts in place in out (std::string or Bytes); false, with
// the reason logged, on any failure.
template <class Out>
bool DecryptInto(std::string_view text, std::string_view key, std::string_view iv, Out& out) {
    if (auto problem = KeyProblem(key, iv); !problem.empty()) {
        LogDecryptError(problem);
        return false;
    }
    const char* error = nullptr;
    const auto size = detail::Base64DecodedSize(text, error);
    if (!size) {
        LogDecryptError(error);
        return false;
    }
    if (*size % kBlock != 0) {
        LogDecryptError(fmt::format("cipher text is {} bytes, not a multiple of 16", *size));
        return false;
    }
    out.resize(*size);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (!detail::Base64Decode(text, bytes, error)) {
        LogDecryptError(error);
        return false;
    }
    if (*size > 0) {
        CipherCtxPtr ctx = NewContext(false, key, iv);
        int finalBytes = 0;
        // In place: OpenSSL allows out == in for the same buffer.
        if (!ctx || !Update(ctx.get(), bytes, bytes, *size) ||
            EVP_CipherFinal_ex(ctx.get(), bytes + *size, &finalBytes) != 1 || finalBytes != 0) {
            LogDecryptError(OpenSSLError());
            return false;
        }
    }
    std::size_t kept = *size;
    while (kept > 0 && bytes[kept - 1] == 0) {
        --kept;
    }
    if (kept == 0) {
        LogDecryptError(*size == 0 ? "empty cipher text" : "the plaintext is all zero bytes");
        return false;
    }
    out.resize(kept);
    return true;
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

Bytes AESUtil::Encrypt(std::span<const std::uint8_t> data, std::string_view key, std::string_view iv) {
    Bytes out;
    EncryptInto(data, key, iv, out);
    return out;
}

std::string AESUtil::Encrypt(std::string_view data, std::string_view key, std::string_view iv) {
    std::string out;
    EncryptInto(AsBytes(data), key, iv, out);
    return out;
}

std::optional<std::string> AESUtil::Decrypt(std::string_view data, std::string_view key, std::string_view iv) {
    std::string out;
    if (!DecryptInto(data, key, iv, out)) {
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> AESUtil::Decrypt(std::span<const std::uint8_t> data, std::string_view key,
                                      std::string_view iv) {
    Bytes out;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (!DecryptInto(text, key, iv, out)) {
        return std::nullopt;
    }
    return out;
}

std::string AESUtil::DefaultEncrypt(std::string_view text) {
    return Encrypt(text, AESKey::DefaultKey(), AESKey::DefaultIV());
}

std::optional<std::string> AESUtil::DefaultDecrypt(std::string_view text) {
    std::string key, iv;
    try {
        key = AESKey::DefaultKey();
        iv = AESKey::DefaultIV();
    } catch (const std::exception& e) {  // AESKeyError, or whatever a custom loader raises
        LogDecryptError(e.what());
        return std::nullopt;
    }
    return Decrypt(text, key, iv);
}

}  // namespace Tovalen::Plugin::Security
