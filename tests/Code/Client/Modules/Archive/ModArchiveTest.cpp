#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Client/Client.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/FileIO.h"

using namespace Tovalen::GameClient;
using Tovalen::Engine::App;
using Tovalen::Engine::AppSettings;
using Tovalen::Engine::ClockMode;
using Tovalen::Engine::ScriptedPlatform;
using Tovalen::Plugin::Security::AESKey;
using Tovalen::Plugin::Security::AESUtil;
using Tovalen::Plugin::Util::DeviceClock;
namespace fs = std::filesystem;

namespace {

const std::string kDoc = R"({"ModLevel":{"UnlockedLevel":12},"ModBag":{"Coin":300}})";
const std::string kBackupDoc = R"({"ModLevel":{"UnlockedLevel":9}})";

// A client that keeps its saved state through its own archive module, in a
// scratch data folder.
class ArchiveTest : public ::testing::Test {
protected:
    ArchiveTest() {
        DeviceClock::SetSource([this] { return now; });
        AppSettings settings;
        settings.clock = ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        app = std::make_unique<App>(platform, settings);
        client = std::make_unique<Client>(*app);
        client->PreLoad();
        archive = client->Archive;
    }
    ~ArchiveTest() override {
        client.reset();
        app.reset();
        AESKey::Reset();
        DeviceClock::Reset();
    }

    void Boot() {
        int done = 0;
        client->InitStart([&done] { ++done; }, {});
        for (int i = 0; i < 20 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
    }

    void SignIn(std::string id) {
        userId = std::move(id);
        ArchiveHooks hooks;
        hooks.userId = [this] { return userId; };
        hooks.clearUserId = [this] {
            userId.clear();
            ++signOuts;
        };
        archive->SetHooks(std::move(hooks));
    }

    void Put(const std::string& name, const std::string& text) {
        ASSERT_EQ(Tovalen::Plugin::Util::WriteFileAtomic(scratch / name, text), "");
    }
    std::optional<std::string> Raw(const std::string& name) const {
        auto read = Tovalen::Plugin::Util::ReadWholeFile(scratch / name);
        if (read.status != Tovalen::Plugin::Util::FileRead::Status::Ok) return std::nullopt;
        return read.data;
    }
    // The document text a file holds, as the game reads it.
    std::optional<std::string> Decoded(const std::string& name) const {
        auto raw = Raw(name);
        return raw ? ModArchive::ReadableForm(*raw) : std::nullopt;
    }

    int64_t now = 1'700'000'000;
    Tovalen::Testing::ScratchDir scratch;
    Tovalen::Testing::LogCapture logs;
    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    std::unique_ptr<Client> client;
    ModArchive* archive = nullptr;
    std::string userId;
    int signOuts = 0;
};

TEST_F(ArchiveTest, PrimaryAtOnceBackupFiveSecondsAfterTheLastOfABurst) {
    archive->SaveArchive(R"({"n":1})", false);
    const std::optional<std::string> first = Raw("AllModInfo");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, AESUtil::DefaultEncrypt(R"({"n":1})"));  // encrypted, nothing else
    EXPECT_FALSE(fs::exists(scratch / "AllModInfo.tmp"));

    app->RunSeconds(2);
    archive->SaveArchive(R"({"n":2})", false);
    app->RunSeconds(2);
    archive->SaveArchive(R"({"n":3})", false);
    EXPECT_EQ(Decoded("AllModInfo"), R"({"n":3})");

    app->RunSeconds(4.9);
    EXPECT_FALSE(Raw("AllModInfo_BackUp")) << "the backup waits 5 s after the last save";
    app->RunSeconds(0.2);
    EXPECT_EQ(Raw("AllModInfo_BackUp"), Raw("AllModInfo"));
    EXPECT_FALSE(app->GetScheduler().IsPending(archive->TweenArchiveBackUp));

    // Real time: a slowed game clock does not delay the backup.
    app->GetTime().SetTimeScale(0.1f);
    archive->SaveArchive(R"({"n":4})", false);
    app->RunSeconds(5.1);
    EXPECT_EQ(Decoded("AllModInfo_BackUp"), R"({"n":4})");
}

TEST_F(ArchiveTest, DownloadedTextIsStoredByteForByteAlsoInTheBackup) {
    const std::string received = AESUtil::DefaultEncrypt(kDoc) + "\n";
    archive->SaveArchive(received, true);
    app->RunSeconds(5.1);
    EXPECT_EQ(Raw("AllModInfo"), received);
    EXPECT_EQ(Raw("AllModInfo_BackUp"), received);
}

TEST_F(ArchiveTest, PlainJsonIsReadAsItStandsAndSavedEncrypted) {
    Put("AllModInfo", kDoc);
    Boot();
    EXPECT_EQ(client->AllModInfo->ToString(), kDoc);
    client->SaveAllInfo();
    const std::optional<std::string> raw = Raw("AllModInfo");
    ASSERT_TRUE(raw);
    EXPECT_NE(raw->front(), '{');
    EXPECT_EQ(ModArchive::ReadableForm(*raw), kDoc);
}

TEST_F(ArchiveTest, DamagedPrimaryFallsBackToTheBackupThenToAnEmptyDocument) {
    const std::string good = AESUtil::DefaultEncrypt(kDoc);
    const std::string otherKey = AESUtil::Encrypt(kDoc, "0123456789abcdef", "fedcba9876543210");
    struct Case {
        const char* name;
        std::string primary;
    };
    const Case cases[] = {
        {"torn plain JSON", kDoc.substr(0, kDoc.size() / 2)},
        {"truncated cipher text", good.substr(0, good.size() - 5)},
        {"cut at a block edge", good.substr(0, 24)},
        {"empty file", ""},
        {"blank file", "\n"},
        {"not Base64", "this is not an archive!"},
        {"wrong key", otherKey},
        {"not an object", "[1,2,3]"},
        {"binary noise", std::string("\x00\xff\x10\x80", 4)},
    };
    for (const Case& c : cases) {
        for (bool backupGood : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (backupGood ? ", good backup" : ", damaged backup"));
            Put("AllModInfo", c.primary);
            Put("AllModInfo_BackUp", backupGood ? AESUtil::DefaultEncrypt(kBackupDoc) : good.substr(3));
            client->ReloadInfo(nullptr);
            app->RunFrames(6);
            ASSERT_TRUE(Client::IsInited());
            EXPECT_EQ(client->AllModInfo->ToString(), backupGood ? kBackupDoc : "{}");
        }
    }
}

TEST_F(ArchiveTest, MissingPrimaryIsAnEmptyDocumentAndAnUnreadableOneIsLogged) {
    Put("AllModInfo_BackUp", AESUtil::DefaultEncrypt(kBackupDoc));
    EXPECT_EQ(archive->GetArchive(false), "{}");
    Boot();
    EXPECT_EQ(client->AllModInfo->ToString(), "{}");

    fs::create_directory(scratch / "AllModInfo");  // a folder where the file should be
    EXPECT_EQ(archive->GetArchive(false), "");
    EXPECT_TRUE(logs.Has("[ModArchive] cannot read AllModInfo"));
}

TEST_F(ArchiveTest, AMissingKeyWritesNothingAndKeepsTheOldFile) {
    Put("AllModInfo", AESUtil::DefaultEncrypt(kDoc));
    AESKey::SetAssetLoader([](std::string_view) { return std::nullopt; });
    archive->SaveArchive(R"({"n":1})", false);
    app->RunSeconds(6);
    AESKey::Reset();
    EXPECT_EQ(Decoded("AllModInfo"), kDoc);
    EXPECT_FALSE(Raw("AllModInfo_BackUp"));
    EXPECT_TRUE(logs.Has("[ModArchive] not saved"));
}

TEST_F(ArchiveTest, SignedInPlayerHasAFolderOfTheirOwn) {
    SignIn("u42");
    EXPECT_EQ(archive->ArchiveName(), "u42/AllModInfo");
    EXPECT_EQ(archive->ArchiveBackUpCloudPath(), "u42/AllModInfo_BackUp");
    EXPECT_EQ(ModArchive::ArchiveLocalPath(), "AllModInfo");
    Put("AllModInfo", AESUtil::DefaultEncrypt(kBackupDoc));  // the signed-out file
    Put("u42/AllModInfo", AESUtil::DefaultEncrypt(kDoc));
    Boot();
    EXPECT_EQ(client->AllModInfo->ToString(), kDoc);
    EXPECT_EQ(signOuts, 0);

    client->SaveAllInfo();
    app->RunSeconds(5.1);
    EXPECT_EQ(Decoded("u42/AllModInfo_BackUp"), kDoc);
    EXPECT_EQ(Decoded("AllModInfo"), kBackupDoc) << "the signed-out file is not touched";

    // A backup due when the player signs out still goes to their folder.
    archive->SaveArchive(R"({"n":1})", false);
    userId.clear();
    app->RunSeconds(5.1);
    EXPECT_EQ(Decoded("u42/AllModInfo_BackUp"), R"({"n":1})");
    EXPECT_FALSE(Raw("AllModInfo_BackUp"));
}

TEST_F(ArchiveTest, SignedInWithoutAWorkingFileSignsOutLocally) {
    SignIn("u42");
    Put("AllModInfo", AESUtil::DefaultEncrypt(kBackupDoc));
    Boot();
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(client->AllModInfo->ToString(), kBackupDoc);
}

TEST_F(ArchiveTest, UserIdThatIsNoPlainNameIsRefused) {
    for (const char* id : {"../evil", "a/b", "..", ".", "a\\b", "/abs", "tab\tid"}) {
        SCOPED_TRACE(id);
        SignIn(id);
        EXPECT_FALSE(archive->IsSignIn());
        EXPECT_EQ(archive->ArchiveCloudPath(), "AllModInfo");
        archive->DeleteArchive(id, false);
    }
    EXPECT_GE(logs.Count("[ModArchive] user id refused"), 7u);
    for (const auto& entry : fs::directory_iterator(scratch.Path().parent_path()))
        EXPECT_NE(entry.path().filename(), "evil");
    EXPECT_TRUE(fs::exists(scratch.Path()));
}

TEST_F(ArchiveTest, DeletePlayerFolderRemovesSpacesAndIgnoresBlankIds) {
    Put("u42/AllModInfo", "x");
    Put("AllModInfo", "y");
    archive->DeleteArchive("   ", false);
    EXPECT_TRUE(fs::exists(scratch / "u42"));
    archive->DeleteArchive(" u 42 ", false);
    EXPECT_FALSE(fs::exists(scratch / "u42"));
    EXPECT_TRUE(fs::exists(scratch / "AllModInfo"));
}

TEST_F(ArchiveTest, DeleteAccountSignedOutRemovesTheFilesQuitsAndWritesNoMore) {
    Boot();
    client->SaveAllInfo();
    app->RunSeconds(5.1);
    ASSERT_TRUE(Raw("AllModInfo_BackUp"));
    archive->DeleteArchive("", true);
    EXPECT_TRUE(logs.Has("[ModArchive] tip: Deleting your account..."));
    EXPECT_TRUE(logs.Has("[ModArchive] tip: Delete Successful"));
    app->RunSeconds(1.9);
    EXPECT_TRUE(Raw("AllModInfo")) << "the result shows for 2 s first";
    app->RunSeconds(0.2);
    EXPECT_FALSE(Raw("AllModInfo"));
    EXPECT_FALSE(Raw("AllModInfo_BackUp"));
    EXPECT_TRUE(archive->isDeleting);
    EXPECT_TRUE(app->IsQuitting());
    archive->SaveArchive(kDoc, false);
    archive->SaveArchive(kDoc, true);
    EXPECT_FALSE(Raw("AllModInfo"));
}

TEST_F(ArchiveTest, WaitingCheckHoldsOrdinarySavesButNotDownloads) {
    archive->isShowWait = true;
    archive->SaveArchive(kDoc, false);
    EXPECT_FALSE(Raw("AllModInfo"));
    archive->SaveArchive(kDoc, true);
    EXPECT_EQ(Raw("AllModInfo"), kDoc);
}

}  // namespace
