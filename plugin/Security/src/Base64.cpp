/*
 * Encodes with OpenSSL and decodes with a lookup table of its own. A decoding caller first gets
 * the size from Base64DecodedSize, which also checks the length, and then passes a buffer of that
 * size to Base64Decode, which relies on the length being a multiple of 4. Groups before the last
 * take a fast loop; the last is taken apart step by step because it may hold padding. After a
 * failure the output buffer may already be partly written.
 */
#include "Base64.h"

#include <array>

#include <openssl/evp.h>

namespace Tovalen::Plugin::Security::detail {
namespace {

constexpr std::uint8_t kBad = 0xFF;

// "=" is not in the alphabet and so maps to kBad, which is how padding before the last group gets
// refused.
constexpr std::array<std::uint8_t, 256> MakeTable() {
    std::array<std::uint8_t, 256> t{};
    t.fill(kBad);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return t;
}

constexpr auto kTable = MakeTable();

}  // namespace

void Base64Encode(const std::uint8_t* in, std::size_t n, char* out) {
    // EVP_EncodeBlock takes an int length: feed it in slices of a multiple
    // of 3 so the pieces join without padding in between.
    constexpr std::size_t kSlice = std::size_t{3} << 28;
    // A full slice gives 2^30 characters, which still fits the int that EVP_EncodeBlock returns.
    // The NUL it writes after each slice is overwritten by the next one.
    while (n > kSlice) {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out), in, static_cast<int>(kSlice));
        in += kSlice;
        n -= kSlice;
        out += Base64EncodedSize(kSlice);
    }
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out), in, static_cast<int>(n));
}

std::optional<std::size_t> Base64DecodedSize(std::string_view text, const char*& error) {
    if (text.size() % 4 != 0) {
        error = "Base64 length is not a multiple of 4";
        return std::nullopt;
    }
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') {
        pad = text[text.size() - 2] == '=' ? 2 : 1;
    }
    // For "TQ==" this is 4 / 4 * 3 - 2 = 1 byte.
    return text.size() / 4 * 3 - pad;
}

bool Base64Decode(std::string_view text, std::uint8_t* out, const char*& error) {
    const std::size_t n = text.size();
    if (n == 0) {
        return true;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // Without the early return for empty text, 0 / 4 - 1 would wrap to a huge count.
    const std::size_t fullGroups = n / 4 - 1;  // the last group may carry padding
    std::uint8_t bad = 0;
    for (std::size_t g = 0; g < fullGroups; ++g, p += 4, out += 3) {
        const std::uint8_t a = kTable[p[0]], b = kTable[p[1]], c = kTable[p[2]], d = kTable[p[3]];
        // One branch per group instead of four: kBad has the top bit set,
        // no sextet does.
        bad |= static_cast<std::uint8_t>(a | b | c | d);
        // "TWFu" has the sextets 19, 22, 5 and 46, which join into the bytes 77, 97 and 110,
        // "Man". The casts drop the bits that belong to the byte before.
        out[0] = static_cast<std::uint8_t>(a << 2 | b >> 4);
        out[1] = static_cast<std::uint8_t>(b << 4 | c >> 2);
        out[2] = static_cast<std::uint8_t>(c << 6 | d);
    }
    if (bad & 0x80) {
        error = "character outside the Base64 alphabet";
        return false;
    }
    const std::uint8_t a = kTable[p[0]], b = kTable[p[1]];
    if ((a | b) & 0x80) {
        error = p[0] == '=' || p[1] == '=' ? "misplaced Base64 padding" : "character outside the Base64 alphabet";
        return false;
    }
    out[0] = static_cast<std::uint8_t>(a << 2 | b >> 4);
    if (p[2] == '=') {
        if (p[3] != '=') {
            error = "misplaced Base64 padding";
            return false;
        }
        // Two characters carry 12 bits for one byte, so the low four must be zero. "TR==" would
        // give the same byte as "TQ==" and is refused, which leaves one spelling per value.
        if (b & 0x0F) {
            error = "non-zero bits in the Base64 padding";
            return false;
        }
        return true;
    }
    const std::uint8_t c = kTable[p[2]];
    if (c & 0x80) {
        error = "character outside the Base64 alphabet";
        return false;
    }
    out[1] = static_cast<std::uint8_t>(b << 4 | c >> 2);
    if (p[3] == '=') {
        // Three characters carry 18 bits for two bytes, so two are left over: "TWE=" passes,
        // "TWF=" does not.
        if (c & 0x03) {
            error = "non-zero bits in the Base64 padding";
            return false;
        }
        return true;
    }
    const std::uint8_t d = kTable[p[3]];
    if (d & 0x80) {
        error = "character outside the Base64 alphabet";
        return false;
    }
    out[2] = static_cast<std::uint8_t>(c << 6 | d);
    return true;
}

}  // namespace Tovalen::Plugin::Security::detail
