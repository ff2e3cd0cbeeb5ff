/*
 * Checks where the default AES key and IV come from: a JSON asset found by name in a folder or
 * through a loader, kept after a successful load, unless an override is set for that name. This is
 * process-wide state in AESKey, so the fixture resets it around each test. Broken assets are run
 * through AESUtil's default operations, where encryption must raise and decryption must log and
 * give none.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"

namespace Tovalen::Plugin::Security {
namespace {

using TestSupport::LogCapture;
using ::testing::HasSubstr;
using ::testing::SizeIs;

class AESKeyTest : public ::testing::Test {
protected:
    void SetUp() override { AESKey::Reset(); }
    // Serve installs a loader that captures this fixture, so the shared state has to be reset
    // before the fixture is destroyed.
    void TearDown() override { AESKey::Reset(); }

    // A loader that serves one text for every name and counts its calls.
    void Serve(std::optional<std::string> text) {
        // The text is captured by value because the loader runs long after Serve has returned.
        AESKey::SetAssetLoader([this, text](std::string_view) {
            ++loads;
            return text;
        });
    }
    // Number of loader calls so far, which tells a cached key from one that was loaded again.
    int loads = 0;
};

TEST_F(AESKeyTest, ShippedAssetHoldsAnAes128KeyAndIV) {
    ASSERT_EQ(AESKey::DEFAULT_NAME, "AESKey");
    // No loader or folder is set in this test, so the key comes from the asset at its default
    // place.
    const std::string key = AESKey::DefaultKey();
    const std::string iv = AESKey::DefaultIV();
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(iv.size(), 16u);
    EXPECT_NE(key, iv);
    EXPECT_EQ(AESKey::Key("AESKey"), key);
}

TEST_F(AESKeyTest, LoadsOncePerNameThroughTheLoader) {
    Serve(R"({"key": "0123456789abcdef", "iv": "fedcba9876543210"})");
    EXPECT_EQ(AESKey::DefaultKey(), "0123456789abcdef");
    EXPECT_EQ(AESKey::DefaultIV(), "fedcba9876543210");
    (void)AESUtil::DefaultDecrypt(AESUtil::DefaultEncrypt("x"));
    // Reading the key, reading the IV, encrypting and decrypting together cost one load, so key
    // and IV are cached as a pair.
    EXPECT_EQ(loads, 1);
    (void)AESKey::Key("OtherKey");
    EXPECT_EQ(loads, 2);
}

TEST_F(AESKeyTest, AssetRootSelectsTheFolder) {
    TestSupport::ScratchDir dir;
    // The key has 24 bytes, which selects AES-192. The shipped key has 16, so the size check below
    // proves that this folder was used.
    std::ofstream(dir / "AESKey.json") << R"({"key": "0123456789abcdefGHIJKLMN", "iv": "fedcba9876543210"})";
    AESKey::SetAssetRoot(dir.Path());
    EXPECT_EQ(AESKey::AssetRoot(), dir.Path());
    EXPECT_EQ(AESKey::DefaultKey().size(), 24u);
    EXPECT_EQ(AESUtil::DefaultDecrypt(AESUtil::DefaultEncrypt("AES-192 now")), "AES-192 now");
}

TEST_F(AESKeyTest, OverrideWinsOverTheAsset) {
    Serve(R"({"key": "0123456789abcdef", "iv": "fedcba9876543210"})");
    AESKey::Override("AESKey", "0123456789ABCDEF0123456789abcdef", "ivivivivivivivi!");
    const std::string cipher = AESUtil::DefaultEncrypt("tool text");
    EXPECT_EQ(cipher, AESUtil::Encrypt("tool text", "0123456789ABCDEF0123456789abcdef", "ivivivivivivivi!"));
    // The asset is not even read when an override exists, so it may be missing or broken.
    EXPECT_EQ(loads, 0);
}

// Every broken configuration fails every default-key operation: encryption
// raises the typed error, decryption logs and gives none.
struct BrokenConfig {
    std::string name;
    // None stands for an asset the loader cannot find.
    std::optional<std::string> asset;
    // A fragment that must appear both in the raised error and in the logged one.
    std::string reason;
};

class AESKeyBroken : public AESKeyTest, public ::testing::WithParamInterface<BrokenConfig> {};

TEST_P(AESKeyBroken, DefaultOperationsFail) {
    Serve(GetParam().asset);
    try {
        (void)AESUtil::DefaultEncrypt("data");
        // Records the failure without leaving the test, so the decryption half still runs.
        ADD_FAILURE() << "DefaultEncrypt did not raise";
    } catch (const AESKeyError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().reason));
    }
    LogCapture log;
    // A cipher text that is valid for a well-formed key of this length.
    EXPECT_EQ(AESUtil::DefaultDecrypt("AzUia6vrNYnTNATiShQQEg=="), std::nullopt);
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr(GetParam().reason));
    // Matters for the ShortKey row: the message may tell the length, 8 bytes, but must not contain
    // the key text.
    EXPECT_THAT(log.errors[0], ::testing::Not(HasSubstr("shortkey")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AESKeyBroken,
    ::testing::Values(
        BrokenConfig{"Missing", std::nullopt, "\"AESKey\" is missing"},
        BrokenConfig{"NotJson", "key=0123456789abcdef", "not a JSON object"},
        BrokenConfig{"NoIV", R"({"key": "0123456789abcdef"})", "lacks a \"iv\""},
        BrokenConfig{"ShortKey", R"({"key": "shortkey", "iv": "fedcba9876543210"})", "AES key is 8 bytes"},
        BrokenConfig{"LongIV", R"({"key": "0123456789abcdef", "iv": "fedcba9876543210!"})", "AES IV is 17 bytes"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(AESKeyTest, MissingAssetIsLookedForAgain) {
    TestSupport::ScratchDir dir;
    AESKey::SetAssetRoot(dir.Path());
    EXPECT_THROW((void)AESKey::DefaultKey(), AESKeyError);
    std::ofstream(dir / "AESKey.json") << R"({"key": "0123456789abcdef", "iv": "fedcba9876543210"})";
    // There is no Reset between the two calls. A failed load must not be remembered, unlike a
    // successful one, so an asset added later is picked up.
    EXPECT_EQ(AESKey::DefaultKey(), "0123456789abcdef");
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
