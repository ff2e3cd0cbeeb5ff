/*
 * Checks a key-value store whose names are MD5 hashes and whose values are encrypted with the
 * default AES key. A setter turns the value into text, encrypts it, stores it and saves. A getter
 * decrypts the text, and the typed ones then parse it or fall back to the caller's opt. The store
 * is process-wide, so the fixture installs an in-memory one before each test, which also exposes
 * the raw entries and the number of saves.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Security/EncryptedPrefs.h"
#include "Tovalen/Plugin/Security/MD5Util.h"
#include "Tovalen/Plugin/Security/MemoryPrefsStore.h"

namespace Tovalen::Plugin::Security {
namespace {

using ::testing::SizeIs;

class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One test below installs a loader that finds no asset, so the key state has to be reset
        // before the next test can encrypt.
        AESKey::Reset();
        EncryptedPrefs::SetStore(store);
    }
    // Detaches the store, so that later tests in the same process do not write into this one.
    void TearDown() override { EncryptedPrefs::SetStore(nullptr); }

    // Writes a raw stored text under the hashed name of key.
    void Plant(std::string_view key, std::string_view stored) {
        // Bypasses the encryption, to create entries that are empty or do not decrypt.
        store->SetString(MD5Util::GetMD5(key), stored);
    }

    // The fixture keeps its own reference, so a test can inspect what EncryptedPrefs wrote.
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();
};

TEST_F(EncryptedPrefsTest, StoresTheCipherTextUnderAStableHashedNameAndFlushes) {
    EncryptedPrefs::SetString("PlayerId", "g-1234");
    // The name written by an earlier run: MD5 of the key, fixed forever.
    EXPECT_EQ(EncryptedPrefs::HashedName("PlayerId"), MD5Util::GetMD5("PlayerId"));
    // The literal matters more than the comparison above, which would still pass if the hash
    // itself changed. Entries saved by earlier runs could then no longer be found.
    EXPECT_EQ(EncryptedPrefs::HashedName("PlayerId"), "6b3d68c48fbdfecc653753de3334f8b7");
    ASSERT_THAT(store->Entries(), SizeIs(1));
    const auto& [name, stored] = *store->Entries().begin();
    EXPECT_EQ(name, "6b3d68c48fbdfecc653753de3334f8b7");
    EXPECT_EQ(stored, AESUtil::DefaultEncrypt("g-1234"));
    EXPECT_EQ(store->SaveCount(), 1);
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerId"), "g-1234");
}

TEST_F(EncryptedPrefsTest, MissingOrEmptyEntryGivesOptEvenWhenOptIsNone) {
    TestSupport::LogCapture log;
    EXPECT_EQ(EncryptedPrefs::GetString("Never"), std::nullopt);
    EXPECT_EQ(EncryptedPrefs::GetString("Never", "fallback"), "fallback");
    // An empty stored text is no valid cipher text, yet it counts as a missing entry: opt comes
    // back and nothing is logged.
    Plant("Blank", "");
    EXPECT_EQ(EncryptedPrefs::GetString("Blank", "fallback"), "fallback");
    EXPECT_EQ(EncryptedPrefs::GetInt("Never", 7), 7);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(EncryptedPrefsTest, UndecryptableEntryGivesNoneFromGetStringButOptFromTypedGetters) {
    Plant("Broken", "not base64!");
    TestSupport::LogCapture log;
    // None instead of the fallback lets a caller tell a broken entry from a missing one. The typed
    // getters return plain values and have only opt to give.
    EXPECT_EQ(EncryptedPrefs::GetString("Broken", "fallback"), std::nullopt);
    EXPECT_EQ(EncryptedPrefs::GetInt("Broken", 42), 42);
    EXPECT_EQ(EncryptedPrefs::GetBool("Broken", true), true);
    EXPECT_THAT(log.errors, SizeIs(3));
}

TEST_F(EncryptedPrefsTest, TypedValuesRoundTripExactly) {
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EncryptedPrefs::SetInt("i", -2147483647 - 1);
    // This is 2^53 + 1, the first whole number a double cannot hold, so it would come back changed
    // if longs passed through a double.
    EncryptedPrefs::SetLong("l", 9007199254740993LL);
    EncryptedPrefs::SetFloat("f", 0.1f);
    // One third needs more than 15 significant digits to read back exactly, so the format of the
    // Json writer would not do here.
    EncryptedPrefs::SetDouble("d", 1.0 / 3.0);
    EncryptedPrefs::SetDouble("big", 1e300);
    EncryptedPrefs::SetBool("t", true);
    EncryptedPrefs::SetBool("n", false);
    EXPECT_EQ(EncryptedPrefs::GetInt("i", 0), -2147483647 - 1);
    EXPECT_EQ(EncryptedPrefs::GetLong("l", 0), 9007199254740993LL);
    EXPECT_EQ(EncryptedPrefs::GetFloat("f", 0), 0.1f);
    EXPECT_EQ(EncryptedPrefs::GetDouble("d", 0), 1.0 / 3.0);
    EXPECT_EQ(EncryptedPrefs::GetDouble("big", 0), 1e300);
    EXPECT_TRUE(EncryptedPrefs::GetBool("t", false));
    EXPECT_FALSE(EncryptedPrefs::GetBool("n", true));
    // The stored texts, as another reader of the store sees them.
    EXPECT_EQ(EncryptedPrefs::GetString("f"), "0.1");
    EXPECT_EQ(EncryptedPrefs::GetString("t"), "True");
    EXPECT_EQ(EncryptedPrefs::GetString("n"), "False");
    // One save for each of the seven setters; the reads add none.
    EXPECT_EQ(store->SaveCount(), 7);
}

TEST_F(EncryptedPrefsTest, NonFiniteFloatsRoundTrip) {
    EncryptedPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    EncryptedPrefs::SetDouble("nan", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(EncryptedPrefs::GetFloat("inf", 0), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(EncryptedPrefs::GetDouble("nan", 0)));
}

TEST_F(EncryptedPrefsTest, TypedGettersParseTheWholeTextOrGiveOpt) {
    struct Case {
        std::string text;
        int32_t asInt;
        float asFloat;
        bool asBool;
    };
    // opt is 5 / 2.5 / ... ; the bool opt is chosen to differ from any parsed value.
    const std::vector<Case> cases = {
        {"12", 12, 12.0f, false},
        {"12abc", 5, 2.5f, false},
        {"1,5", 5, 2.5f, false},  // a decimal comma never reads back
        {"1.5", 5, 1.5f, false},
        {" 3", 5, 2.5f, false},
        {"99999999999", 5, 1e11f, false},  // beyond int32
        {"TRUE", 5, 2.5f, true},
        {"true", 5, 2.5f, true},
        {"yes", 5, 2.5f, false},
    };
    for (const auto& c : cases) {
        EncryptedPrefs::SetString("v", c.text);
        EXPECT_EQ(EncryptedPrefs::GetInt("v", 5), c.asInt) << c.text;
        EXPECT_EQ(EncryptedPrefs::GetFloat("v", 2.5f), c.asFloat) << c.text;
        EXPECT_EQ(EncryptedPrefs::GetBool("v", false), c.asBool) << c.text;
    }
    // With opt false, as in the loop, a parsed false looks the same as a fallback, so this case
    // passes true.
    EncryptedPrefs::SetString("v", "FALSE");
    EXPECT_FALSE(EncryptedPrefs::GetBool("v", true));
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesAndFlushes) {
    EncryptedPrefs::SetInt("gone", 3);
    EXPECT_TRUE(EncryptedPrefs::HasKey("gone"));
    EncryptedPrefs::DeleteKey("gone");
    EXPECT_FALSE(EncryptedPrefs::HasKey("gone"));
    EXPECT_EQ(EncryptedPrefs::GetInt("gone", -1), -1);
    // One save for the set and one for the delete; HasKey and GetInt do not write.
    EXPECT_EQ(store->SaveCount(), 2);
}

TEST_F(EncryptedPrefsTest, KeyErrorRaisesFromSetAndLeavesTheStoreUntouched) {
    AESKey::SetAssetLoader([](std::string_view) { return std::optional<std::string>(); });
    // Encryption has to come before the store is touched, so that a failure leaves neither a
    // partial entry nor a save behind.
    EXPECT_THROW(EncryptedPrefs::SetString("x", "y"), AESKeyError);
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->SaveCount(), 0);
}

TEST_F(EncryptedPrefsTest, WithoutAStoreLogsAndGivesOpt) {
    EncryptedPrefs::SetStore(nullptr);
    TestSupport::LogCapture log;
    // Without a store the value is dropped with a logged error and no exception, so this call and
    // the two reads below account for the three errors.
    EncryptedPrefs::SetInt("x", 1);
    EXPECT_EQ(EncryptedPrefs::GetInt("x", 9), 9);
    EXPECT_EQ(EncryptedPrefs::GetString("x", "opt"), "opt");
    EXPECT_THAT(log.errors, SizeIs(3));
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
