/*
 * Fixes the cipher text format of AESUtil: AES-CBC over zero-padded 16-byte blocks, written as
 * strict Base64. Known answers tie it to the standard cipher, and round trips cover the three key
 * sizes and the lengths where blocks and chunks end. A key or IV of the wrong length raises on
 * encryption, while decryption logs and gives none. Two limits of the format are pinned as well:
 * trailing NUL bytes are lost, and a wrong key goes unnoticed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"

namespace Tovalen::Plugin::Security {
namespace {

using TestSupport::LogCapture;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

// Test-only keys; the game's own key comes from its settings asset.
constexpr std::string_view kKey16 = "0123456789abcdef";
// The key length alone selects the cipher: 16, 24 or 32 bytes give AES-128, AES-192 or AES-256.
// The IV stays at 16 bytes, one block, for all three.
constexpr std::string_view kKey24 = "0123456789abcdefGHIJKLMN";
constexpr std::string_view kKey32 = "0123456789abcdef0123456789ABCDEF";
constexpr std::string_view kIV = "fedcba9876543210";

// Gives a view without copying, so the text behind it must outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(AESUtil, CipherSizeFollowsZeroPaddingToWholeBlocks) {
    // 4 * ceil(16 * blocks / 3) Base64 characters.
    EXPECT_EQ(AESUtil::Encrypt(std::string(16, 'a'), kKey16, kIV).size(), 24u);
    // 17 bytes are padded to 32, which fill 11 Base64 groups of three, so 44 characters. A text of
    // exactly 16 or 32 bytes gets no extra block, unlike with PKCS#7 padding.
    EXPECT_EQ(AESUtil::Encrypt(std::string(17, 'a'), kKey16, kIV).size(), 44u);
    EXPECT_EQ(AESUtil::Encrypt(std::string(1, 'a'), kKey16, kIV).size(), 24u);
    EXPECT_EQ(AESUtil::Encrypt(std::string(32, 'a'), kKey16, kIV).size(), 44u);
    // Empty input has no block to pad and gives an empty result, not a block of zeros.
    EXPECT_EQ(AESUtil::Encrypt("", kKey16, kIV), "");
    EXPECT_THAT(AESUtil::Encrypt(std::span<const std::uint8_t>{}, kKey16, kIV), SizeIs(0));
    // A 16-byte text counted in UTF-8 bytes, not characters.
    EXPECT_EQ(AESUtil::Encrypt("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", kKey16, kIV).size(), 24u);
}

// Computed with `openssl enc -aes-N-cbc -K .. -iv .. -nopad` on the
// zero-padded plaintext, then `base64`.
struct KnownAnswer {
    std::string_view key;
    std::string_view plain;
    std::string_view cipher;
};

class AESKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(AESKnownAnswer, MatchesStandardAesCbcWithZeroPadding) {
    const auto& c = GetParam();
    // Each direction is compared with the fixed vector, since a round trip alone would hide an
    // error made the same way in both.
    EXPECT_EQ(AESUtil::Encrypt(c.plain, c.key, kIV), c.cipher);
    EXPECT_EQ(AESUtil::Decrypt(c.cipher, c.key, kIV), std::string(c.plain));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, AESKnownAnswer,
    ::testing::Values(KnownAnswer{kKey16, "Tovalen Pour", "AzUia6vrNYnTNATiShQQEg=="},
                      KnownAnswer{kKey16, "0123456789abcdef", "ZXXPazdHnZIVM3/5dn/nhg=="},
                      KnownAnswer{kKey16, "The quick brown fox jumps", "7boD/hk+NZRr9SFSNNP4R0X0aSsBgttPK4GYm1x4uCw="},
                      KnownAnswer{kKey24, "The quick brown fox jumps", "oUX2rYRaVsxuMqAHaXpMqcIWsanZwwlL9lv/Qne9bio="},
                      KnownAnswer{kKey32, "The quick brown fox jumps",
                                  "dkFphDMQ3g+1KNHwrOATe/pgZ0kdeGDPv3w244QI2wQ="}));

TEST(AESUtil, RoundTripsEveryKeySizeAndLengthAcrossChunkEdges) {
    // Lengths around the block and around the internal 3072-byte chunk.
    const std::string pattern = "Gr\u00fc\u00dfe \u4e16\u754c \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 {\"a\":[1,2]} ";
    for (auto key : {kKey16, kKey24, kKey32}) {
        // 3072 is a multiple of both 16 and 3, so a full chunk ends on a block edge and on a
        // Base64 group edge. 3073 spills one byte into a second chunk, and 3088 is one chunk plus
        // one whole block.
        for (std::size_t n : {1u, 15u, 16u, 17u, 31u, 47u, 48u, 3071u, 3072u, 3073u, 3088u, 10000u}) {
            std::string plain;
            while (plain.size() < n) {
                plain += pattern;
            }
            // The cut may fall inside a multi-byte character, which is fine because the cipher
            // works on bytes.
            plain.resize(n);
            // A NUL at the end would be taken for padding and lost on decryption, so the last byte
            // must not be one.
            if (plain.back() == '\0') {
                plain.back() = 'x';
            }
            const std::string cipher = AESUtil::Encrypt(plain, key, kIV);
            // Rounds n up to whole blocks, then to whole Base64 groups: 3073 becomes 3088 bytes,
            // then 1030 groups, so 4120 characters.
            ASSERT_EQ(cipher.size(), 4 * (((n + 15) / 16 * 16 + 2) / 3)) << n;
            ASSERT_EQ(AESUtil::Decrypt(cipher, key, kIV), plain) << "key " << key.size() << ", length " << n;
        }
    }
}

TEST(AESUtil, ByteFormsAgreeWithTextForms) {
    const std::string plain = "sorted \u00e9 tubes";
    const std::string cipher = AESUtil::Encrypt(plain, kKey16, kIV);
    // The byte form returns the Base64 characters as bytes, not the raw cipher blocks, which is
    // why it can be compared with the text form.
    const Bytes cipherBytes = AESUtil::Encrypt(AsBytes(plain), kKey16, kIV);
    EXPECT_EQ(std::string(cipherBytes.begin(), cipherBytes.end()), cipher);
    const auto back = AESUtil::Decrypt(std::span<const std::uint8_t>(cipherBytes), kKey16, kIV);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
}

TEST(AESUtil, EqualPlaintextsGiveEqualCipherTexts) {
    // With key and IV fixed nothing random enters the cipher text, which lets other tests compare
    // a stored text with a fresh encryption.
    EXPECT_EQ(AESUtil::Encrypt("same", kKey16, kIV), AESUtil::Encrypt("same", kKey16, kIV));
    EXPECT_NE(AESUtil::Encrypt("same", kKey16, kIV), AESUtil::Encrypt("same", kKey16, "0000000000000000"));
}

TEST(AESUtil, TrailingNulsAreLostAndInnerNulsKept) {
    // The length is given because the literal holds NULs. Padding adds eleven more zeros to these
    // 5 bytes, and decryption cannot tell them from the two at the end of the text, so it cuts all
    // thirteen and leaves 3 bytes.
    const std::string plain("a\0b\0\0", 5);
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(plain, kKey16, kIV), kKey16, kIV), std::string("a\0b", 3));
}

struct BadCipher {
    std::string name;
    std::string text;
};

class AESDecryptFailure : public ::testing::TestWithParam<BadCipher> {};

TEST_P(AESDecryptFailure, LogsAndGivesNone) {
    LogCapture log;
    EXPECT_EQ(AESUtil::Decrypt(GetParam().text, kKey16, kIV), std::nullopt);
    // The same text goes through the byte overload too, hence the two logged errors below.
    const auto bytes = AsBytes(GetParam().text);
    EXPECT_EQ(AESUtil::Decrypt(bytes, kKey16, kIV), std::nullopt);
    ASSERT_THAT(log.errors, SizeIs(2));
    EXPECT_THAT(log.errors[0], HasSubstr("[AESUtil] Decrypt failed"));
}

// A valid 24-character cipher text of one block.
const std::string kOneBlock = "AzUia6vrNYnTNATiShQQEg==";

// Many rows change one detail of a valid text, so that a single rule has to catch it. LineBreak
// keeps the length at 24, so the length rule cannot reject it. NonZeroPadBits turns g (100000)
// into h (100001), which sets one of the four bits that the padding leaves unused; a lenient
// decoder would give the same bytes. AllZeroPlaintext is well-formed, but nothing is left once the
// zeros are cut, and that counts as a failure.
INSTANTIATE_TEST_SUITE_P(
    Table, AESDecryptFailure,
    ::testing::Values(BadCipher{"Empty", ""},
                      BadCipher{"LengthNotMultipleOf4", kOneBlock.substr(0, 23)},
                      BadCipher{"OneCharTooMany", kOneBlock + "A"},
                      BadCipher{"Space", " " + kOneBlock.substr(1)},
                      BadCipher{"LineBreak", kOneBlock.substr(0, 20) + "\nQ=="},
                      BadCipher{"UrlSafeAlphabet", "AzUia6vrNYnTNATiShQQE_=="},
                      BadCipher{"NonAscii", std::string("AzUia6vrNYnTNATiSh\xc3\xa9" "Eg==")},
                      BadCipher{"NulByte", std::string("AzUia6vrNYnTNATiShQQ\0g==", 24)},
                      BadCipher{"PaddingInTheMiddle", "AzUi=6vrNYnTNATiShQQEg=="},
                      BadCipher{"PaddingFirstInGroup", "AzUia6vrNYnTNATiShQQ=A=="},
                      BadCipher{"DataAfterPadding", AESUtil::Encrypt(std::string(48, 'a'), kKey16, kIV).substr(0, 60) + "AB=C"},
                      BadCipher{"ThreePads", "AzUia6vrNYnTNATiShQQ===="},
                      BadCipher{"OnlyPadding", "===="},
                      BadCipher{"NonZeroPadBits", "AzUia6vrNYnTNATiShQQEh=="},
                      BadCipher{"NotAWholeBlock", "AzUia6vrNYnTNATiShQQ"},   // 15 bytes
                      BadCipher{"BlockPlusOne", kOneBlock.substr(0, 20) + "AAA="},  // 17 bytes
                      BadCipher{"AllZeroPlaintext", AESUtil::Encrypt(std::string(16, '\0'), kKey16, kIV)}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(AESUtil, InvalidKeyOrIVLengthRaisesOnEncryptAndGivesNoneOnDecrypt) {
    struct Case {
        std::string key;
        std::string iv;
        std::string expected;
    };
    // Each row gets one length wrong and keeps the other valid. The last one uses 24 bytes as IV,
    // a length that would be fine for a key.
    const std::vector<Case> cases = {
        {"", std::string(kIV), "AES key is 0 bytes"},
        {"secretkey15byte", std::string(kIV), "AES key is 15 bytes"},
        {"secretkey17bytes!", std::string(kIV), "AES key is 17 bytes"},
        {std::string(33, 'k'), std::string(kIV), "AES key is 33 bytes"},
        {std::string(kKey16), "", "AES IV is 0 bytes"},
        {std::string(kKey16), "secretiv15bytes", "AES IV is 15 bytes"},
        {std::string(kKey16), std::string(kKey24), "AES IV is 24 bytes"},
    };
    for (const auto& c : cases) {
        try {
            (void)AESUtil::Encrypt("data", c.key, c.iv);
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const AESKeyError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.expected));
        }
        EXPECT_THROW((void)AESUtil::Encrypt(AsBytes("data"), c.key, c.iv), AESKeyError);
        EXPECT_THROW((void)AESUtil::Encrypt("", c.key, c.iv), AESKeyError) << "checked before the empty shortcut";

        // Created anew in each round, so that the count of one error below belongs to this case
        // alone.
        LogCapture log;
        EXPECT_EQ(AESUtil::Decrypt(kOneBlock, c.key, c.iv), std::nullopt);
        ASSERT_THAT(log.errors, SizeIs(1));
        EXPECT_THAT(log.errors[0], HasSubstr(c.expected));
        // Lengths only: a secret never reaches the log.
        if (c.key.size() > 3) {
            // An empty text is a substring of every message, so this check makes sense only for
            // the longer keys.
            EXPECT_THAT(log.errors[0], Not(HasSubstr(c.key)));
        }
        if (c.iv.size() > 3) {
            EXPECT_THAT(log.errors[0], Not(HasSubstr(c.iv)));
        }
    }
}

TEST(AESUtil, WrongKeyIsNotDetected) {
    const std::string cipher = AESUtil::Encrypt("a text long enough for two blocks", kKey16, kIV);
    LogCapture log;
    const auto other = AESUtil::Decrypt(cipher, "fedcba9876543210", kIV);
    // CBC with zero padding carries nothing to check a key against, so another key gives wrong
    // bytes and not none. ArchiveSeal adds an integrity check for callers that need to notice
    // this.
    ASSERT_TRUE(other);
    EXPECT_NE(*other, "a text long enough for two blocks");
}

TEST(AESUtil, DefaultFormsUseTheSettingsAsset) {
    // Drops any override or loader another test may have set, since AESKey is shared by the whole
    // process.
    AESKey::Reset();
    const std::string cipher = AESUtil::DefaultEncrypt("level 12");
    EXPECT_EQ(cipher, AESUtil::Encrypt("level 12", AESKey::DefaultKey(), AESKey::DefaultIV()));
    EXPECT_EQ(AESUtil::DefaultDecrypt(cipher), "level 12");
    // Shows that the default key is not simply the test key, which would make the checks above
    // prove less.
    EXPECT_NE(cipher, AESUtil::Encrypt("level 12", kKey16, kIV));
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
