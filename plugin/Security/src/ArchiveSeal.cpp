/*
 * Encrypts text and adds an integrity check, and opens stored text again. Seal builds the prefix,
 * the cipher text, a colon and the hex HMAC-SHA256 of all that stands before the colon. Open sorts
 * its input into plain text, returned as it is, prefixed text, whose check must pass before
 * anything is decrypted, and legacy cipher text, decrypted without such a check. Bad lengths, a
 * failed check and failed decryption are reported in Opened.error along with the form.
 */
#include "Tovalen/Plugin/Security/ArchiveSeal.h"

#include <array>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESKeyError.h"
#include "Tovalen/Plugin/Security/AESUtil.h"

namespace Tovalen::Plugin::Security {

namespace {

using Digest = std::array<unsigned char, 32>;

Digest Hmac(std::string_view key, std::string_view a, std::string_view b = {}) {
    // Two parts without a copy: the derivation hashes a label and the IV.
    Digest out{};
    unsigned int size = 0;
    // Declared outside the branch because message may view it until HMAC has run. With an empty b,
    // message stays on a and nothing is joined.
    std::string joined;
    std::string_view message = a;
    if (!b.empty()) {
        joined.reserve(a.size() + b.size());
        joined.append(a).append(b);
        message = joined;
    }
    // A digest of any size but 32 counts as a failure too, so a partly filled array is not
    // returned.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &size) ==
            nullptr ||
        size != out.size()) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return out;
}

// The check uses a key of its own, derived from the encryption key, a label and the IV. The IV is
// not part of the sealed text, so deriving from it is what makes a wrong IV fail the check.
Digest Mac(std::string_view sealedPart, std::string_view key, std::string_view iv) {
    const Digest macKey = Hmac(key, "TPS2 integrity", iv);
    return Hmac(std::string_view(reinterpret_cast<const char*>(macKey.data()), macKey.size()), sealedPart);
}

std::string Hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (unsigned char c : digest) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Lower-case only: the writer's one spelling, so a case flip is a change.
std::optional<Digest> FromHex(std::string_view text) {
    // The loop writes to out[i / 2], so the length has to be settled first: 64 digits fill the 32
    // bytes, more would run past the end.
    if (text.size() != ArchiveSeal::MAC_DIGITS) return std::nullopt;
    Digest out{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int v = 0;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Each byte is visited twice: for "a7" the first digit leaves 0x0a, the second shifts it
        // up and gives 0xa7.
        out[i / 2] = static_cast<unsigned char>(out[i / 2] << 4 | v);
    }
    return out;
}

ArchiveSeal::Opened Failed(ArchiveSeal::Form form, std::string why) {
    ArchiveSeal::Opened opened;
    opened.form = form;
    opened.error = std::move(why);
    return opened;
}

ArchiveSeal::Opened Decrypted(ArchiveSeal::Form form, std::string_view cipherText, std::string_view key,
                              std::string_view iv) {
    ArchiveSeal::Opened opened;
    opened.form = form;
    opened.text = AESUtil::Decrypt(cipherText, key, iv);
    // The test is for a missing result, not an empty one: text that decrypts to "" is a success.
    if (!opened.text) opened.error = "does not decrypt";
    return opened;
}

}  // namespace

std::string ArchiveSeal::Seal(std::string_view text, std::string_view key, std::string_view iv) {
    std::string out(PREFIX);
    out += AESUtil::Encrypt(text, key, iv);  // checks the key and IV first
    // Taken before the colon is appended, so it covers the prefix and the cipher text, the same
    // bytes Open cuts off at the last colon.
    const Digest mac = Mac(out, key, iv);
    out.push_back(':');
    out += Hex(mac);
    return out;
}

std::string ArchiveSeal::DefaultSeal(std::string_view text) {
    return Seal(text, AESKey::DefaultKey(), AESKey::DefaultIV());
}

ArchiveSeal::Opened ArchiveSeal::Open(std::string_view stored, std::string_view key, std::string_view iv) {
    const bool sealed = stored.starts_with(PREFIX);
    // Decided before the key and IV are looked at, so plain text opens even with empty ones;
    // DefaultOpen relies on this.
    if (!sealed && LooksPlain(stored)) {
        Opened opened;
        opened.form = Form::Plain;
        opened.text = std::string(stored);
        return opened;
    }
    const Form form = sealed ? Form::Sealed : Form::Legacy;
    if (!AESUtil::IsValidKeyLength(key.size()) || !AESUtil::IsValidIVLength(iv.size()))
        return Failed(form, "key or IV of invalid length");
    if (!sealed) return Decrypted(form, stored, key, iv);
    // Hex digits hold no colon, so the last one is the separator even if others precede it. With
    // none at all, npos + 1 wraps to 0 and FromHex gets the whole text.
    const std::size_t colon = stored.rfind(':');
    const std::optional<Digest> mac = FromHex(stored.substr(colon + 1));
    // A colon inside the prefix is not the separator. Refusing it also keeps sealedPart at least
    // as long as the prefix, without which the last substr would throw.
    if (colon < PREFIX.size() || !mac) return Failed(form, "no integrity check where it belongs");
    const std::string_view sealedPart = stored.substr(0, colon);
    const Digest expected = Mac(sealedPart, key, iv);
    // CRYPTO_memcmp takes the same time wherever the first difference lies, so timing does not
    // tell how much of a digest matched.
    if (CRYPTO_memcmp(expected.data(), mac->data(), expected.size()) != 0)
        return Failed(form, "the integrity check fails (damaged, or another key)");
    return Decrypted(form, sealedPart.substr(PREFIX.size()), key, iv);
}

ArchiveSeal::Opened ArchiveSeal::DefaultOpen(std::string_view stored) {
    const bool sealed = stored.starts_with(PREFIX);
    if (!sealed && LooksPlain(stored)) return Open(stored, {}, {});  // needs no key
    std::string key, iv;
    // Unlike DefaultSeal, which lets a key loading exception through, this turns it into an Opened
    // with the message as its error.
    try {
        key = AESKey::DefaultKey();
        iv = AESKey::DefaultIV();
    } catch (const std::exception& e) {  // AESKeyError, or whatever a custom loader raises
        return Failed(sealed ? Form::Sealed : Form::Legacy, e.what());
    }
    return Open(stored, key, iv);
}

}  // namespace Tovalen::Plugin::Security
