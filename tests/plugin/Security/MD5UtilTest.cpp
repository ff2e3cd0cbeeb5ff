#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Security/MD5Util.h"

namespace Tovalen::Plugin::Security {
namespace {

TEST(MD5Util, KnownAnswers) {
    // Reference digests from md5sum.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"Gr\u00fc\u00dfe, \u4e16\u754c", "3f09d838cd485bfad6c29ac11286f1ac"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5Util::GetMD5(text), digest) << text;
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(MD5Util::GetMD5(std::span<const std::uint8_t>(bytes)), digest) << text;
    }
}

TEST(MD5Util, FileDigestStreamsTheWholeContent) {
    TestSupport::ScratchDir dir;
    // Larger than the read buffer, with every byte value, so a lost or
    // repeated chunk or text-mode reading changes the digest.
    std::string content;
    for (int i = 0; i < 200000; ++i) {
        content += static_cast<char>(i * 7 % 256);
    }
    std::ofstream(dir / "blob.bin", std::ios::binary) << content;
    EXPECT_EQ(MD5Util::GetMD5ForFile(dir / "blob.bin"), MD5Util::GetMD5(content));

    std::ofstream(dir / "empty.bin", std::ios::binary).close();
    EXPECT_EQ(MD5Util::GetMD5ForFile(dir / "empty.bin"), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5Util, MissingFileLogsAndGivesNone) {
    TestSupport::ScratchDir dir;
    TestSupport::LogCapture log;
    EXPECT_EQ(MD5Util::GetMD5ForFile(dir / "nowhere.bin"), std::nullopt);
    EXPECT_EQ(MD5Util::GetMD5ForFile(dir.Path()), std::nullopt);  // a folder
    ASSERT_THAT(log.errors, ::testing::SizeIs(2));
    EXPECT_THAT(log.errors[0], ::testing::HasSubstr("nowhere.bin"));
}

TEST(MD5Util, EqualIgnoreCase) {
    EXPECT_TRUE(MD5Util::EqualIgnoreCase("9E107D9D372BB6826BD81D3542A419D6", "9e107d9d372bb6826bd81d3542a419d6"));
    EXPECT_TRUE(MD5Util::EqualIgnoreCase("", ""));
    EXPECT_TRUE(MD5Util::EqualIgnoreCase("TovalenPour", "tOVALENpOUR"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("abc", "abd"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("abc", "abcd"));
    // Case folding is for letters only: '@' (0x40) and '`' (0x60) differ by
    // the same bit as 'A' and 'a'.
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("@", "`"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("[", "{"));
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
