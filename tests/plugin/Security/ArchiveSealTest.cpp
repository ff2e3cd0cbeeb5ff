/*
 * Checks the sealed text that ArchiveSeal makes of a JSON document: a marker, the Base64 cipher
 * text and a hex integrity check, separated by colons. Open works out whether a stored text is
 * sealed, bare cipher text or plain JSON, and returns the document with its form, or no text and
 * an error. An invalid key raises from Seal but is only reported in the result of Open.
 */
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Security/AESKeyError.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Security/ArchiveSeal.h"

namespace Tovalen::Plugin::Security {
namespace {

using Form = ArchiveSeal::Form;

// Test-only keys; the game's own key comes from its settings asset.
constexpr std::string_view kSealKey16 = "0123456789abcdef";
constexpr std::string_view kSealKey32 = "0123456789abcdef0123456789ABCDEF";
constexpr std::string_view kSealIV = "fedcba9876543210";

TEST(ArchiveSeal, SealedFormIsPinnedByAnIndependentComputation) {
    // openssl enc -aes-128-cbc -nopad and Python's hmac, computed apart:
    // files and other builds depend on these exact bytes.
    const std::string expected =
        "TPS2:9R7P+7G1UWabMiyRX2te1Q==:d7462f00675158d839a5071d6fb177dbe2c120d2866f60d905245d6cb23e9948";
    // The 7-byte document pads to one block of 16, hence 24 Base64 characters, followed by a check
    // of 64 hex digits. An exact comparison is possible because sealing is deterministic for a
    // given key and IV.
    EXPECT_EQ(ArchiveSeal::Seal(R"({"a":1})", kSealKey16, kSealIV), expected);
    // Opens the pinned text and not a fresh one, so a change made to both directions at once
    // cannot pass.
    EXPECT_EQ(ArchiveSeal::Open(expected, kSealKey16, kSealIV).text, R"({"a":1})");
}

TEST(ArchiveSeal, EveryFormReadsAndSaysWhichItWas) {
    const std::string doc = R"({"ModLevel":{"UnlockedLevel":6},"Name":"caf\u00e9"})";
    struct Case {
        const char* name;
        std::string_view key;
        std::string stored;
        Form form;
    };
    const Case cases[] = {
        {"sealed", kSealKey16, ArchiveSeal::Seal(doc, kSealKey16, kSealIV), Form::Sealed},
        {"sealed, AES-256", kSealKey32, ArchiveSeal::Seal(doc, kSealKey32, kSealIV), Form::Sealed},
        {"older bare cipher text", kSealKey16, AESUtil::Encrypt(doc, kSealKey16, kSealIV), Form::Legacy},
        {"plain JSON", kSealKey16, doc, Form::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArchiveSeal::Opened opened = ArchiveSeal::Open(c.stored, c.key, kSealIV);
        EXPECT_EQ(opened.text, doc) << opened.error;
        EXPECT_EQ(opened.form, c.form);
    }
    // The cipher would refuse an empty key and IV, so getting the document back shows that the
    // plain form does not depend on them.
    EXPECT_EQ(ArchiveSeal::Open(doc, "", "").text, doc) << "plain JSON needs no key";
}

// Every single-bit flip of a sealed text, at every position: none opens.
TEST(ArchiveSeal, NoSingleBitFlipOpens) {
    const std::string sealed = ArchiveSeal::Seal(R"({"ModLevel":{"UnlockedLevel":6},"Coins":120})", kSealKey16, kSealIV);
    TestSupport::LogCapture quiet;
    int opened = 0;
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = sealed;
            // Covers the marker and separators as well, where damage must not make the text pass
            // as one of the two unsealed forms. In the check, flipping bit 5 turns a (0x61) into A
            // (0x41), the same hex value, and that must be refused too.
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            const ArchiveSeal::Opened result = ArchiveSeal::Open(flipped, kSealKey16, kSealIV);
            if (result.text) {
                ++opened;
                // Does not stop the loops, so one run lists each position that opened.
                ADD_FAILURE() << "byte " << at << " bit " << bit << " opened as form " << int(result.form);
            }
        }
    }
    EXPECT_EQ(opened, 0);
}

TEST(ArchiveSeal, FailuresSayWhyAndNeverThrow) {
    const std::string sealed = ArchiveSeal::Seal(R"({"a":1})", kSealKey16, kSealIV);
    struct Case {
        const char* name;
        std::string stored;
        std::string_view key;
        const char* why;
    };
    // The error tells a damaged check from an absent one. A check that is too short or has a
    // capital letter counts as absent, so its shape is tested before its value is compared.
    // Cutting at the last colon removes the check and its separator but leaves the marker and the
    // cipher text.
    const Case cases[] = {
        {"another key", sealed, "fedcba9876543210", "integrity check fails"},
        {"cut before the check", sealed.substr(0, sealed.rfind(':')), kSealKey16, "no integrity check"},
        {"check in capitals", sealed.substr(0, sealed.size() - 1) + "A", kSealKey16, "no integrity check"},
        {"check cut short", sealed.substr(0, sealed.size() - 2), kSealKey16, "no integrity check"},
        {"bare cipher text that does not decrypt", "not Base64!", kSealKey16, "does not decrypt"},
        {"invalid key length", sealed, "short", "invalid length"},
    };
    TestSupport::LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArchiveSeal::Opened opened = ArchiveSeal::Open(c.stored, c.key, kSealIV);
        EXPECT_FALSE(opened.text);
        EXPECT_NE(opened.error.find(c.why), std::string::npos) << opened.error;
    }
    // Seal has no result in which to report a bad key, so here the error does raise.
    EXPECT_THROW(ArchiveSeal::Seal("{}", "short", kSealIV), AESKeyError);
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
