/*
 * Checks encrypted whole-file reads and writes in a scratch folder. What is written must read back
 * as the same text or bytes, while the file itself holds Base64 cipher text. Failures split in
 * two: an invalid key raises before the file is changed, but a missing or undecryptable file logs
 * an error and gives no value.
 */
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Security/AESFileUtil.h"

namespace Tovalen::Plugin::Security {
namespace {

constexpr std::string_view kFileKey = "0123456789abcdef";
constexpr std::string_view kFileIV = "fedcba9876543210";

// Reads what is really on disk, without decryption, in binary mode so that no line ending is
// converted.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AESFileUtil, TextAndBytesRoundTripThroughTheEncryptedText) {
    TestSupport::ScratchDir dir;
    ASSERT_TRUE(AESFileUtil::WriteAllText(dir / "a.txt", "Tovalen Pour", kFileKey, kFileIV));
    EXPECT_EQ(Slurp(dir / "a.txt"), "AzUia6vrNYnTNATiShQQEg==");
    EXPECT_EQ(AESFileUtil::ReadAllText(dir / "a.txt", kFileKey, kFileIV), "Tovalen Pour");

    // Holds zero and high bytes but ends in a non-zero one, because trailing zero bytes would be
    // lost with the zero padding.
    const Bytes bytes = {0x00, 0xff, 0x10, 0x7f, 0x80, 0x01};
    ASSERT_TRUE(AESFileUtil::WriteAllBytes(dir / "b.bin", bytes, kFileKey, kFileIV));
    EXPECT_EQ(AESFileUtil::ReadAllBytes(dir / "b.bin", kFileKey, kFileIV), bytes);
    // Overwriting goes through the temporary file and leaves none behind.
    ASSERT_TRUE(AESFileUtil::WriteAllText(dir / "a.txt", "second", kFileKey, kFileIV));
    EXPECT_EQ(AESFileUtil::ReadAllText(dir / "a.txt", kFileKey, kFileIV), "second");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.txt.tmp"));
}

TEST(AESFileUtil, MissingOrBrokenFileLogsAndGivesNone) {
    TestSupport::ScratchDir dir;
    std::ofstream(dir / "plain.txt") << "not encrypted";
    TestSupport::LogCapture log;
    EXPECT_EQ(AESFileUtil::ReadAllText(dir / "none.txt", kFileKey, kFileIV), std::nullopt);
    EXPECT_EQ(AESFileUtil::ReadAllBytes(dir / "none.txt", kFileKey, kFileIV), std::nullopt);
    EXPECT_EQ(AESFileUtil::ReadAllText(dir / "plain.txt", kFileKey, kFileIV), std::nullopt);
    // One error for each of the three failed reads.
    EXPECT_THAT(log.errors, ::testing::SizeIs(3));
}

TEST(AESFileUtil, KeyErrorRaisesBeforeTheFileIsTouched) {
    TestSupport::ScratchDir dir;
    std::ofstream(dir / "keep.txt") << "old";
    EXPECT_THROW(AESFileUtil::WriteAllText(dir / "keep.txt", "new", "short", kFileIV), AESKeyError);
    EXPECT_EQ(Slurp(dir / "keep.txt"), "old");
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
