/*
 * Checks how the archive module saves, loads, recovers, deletes and syncs the player's document,
 * using real files in a scratch folder. A save goes to the primary file at once and to the backup
 * five seconds after the last save; loading tries the primary, then the backup, then an empty
 * document. The fixtures build on each other: ArchiveTest runs a client on a virtual clock,
 * CloudTest adds a signed-in player and a hand-answered cloud, and DownloadTest adds a loopback
 * HTTP server. Tests must let frames or virtual seconds pass before looking for delayed work. A
 * last test sends the cloud calls through the scripted SDK.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Client/Client.h"
#include "../Vask/VaskTestSupport.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/Platform.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Security/ArchiveSeal.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/FileIO.h"

using namespace Tovalen::GameClient;
using Tovalen::Engine::App;
using Tovalen::Engine::AppSettings;
using Tovalen::Engine::ClockMode;
using Tovalen::Engine::ScriptedPlatform;
using Tovalen::Plugin::Json::JObject;
using Tovalen::Plugin::Json::JObjectPtr;
using Tovalen::Plugin::Security::AESKey;
using Tovalen::Plugin::Security::AESUtil;
using Tovalen::Plugin::Security::ArchiveSeal;
using Tovalen::Plugin::Util::DeviceClock;
namespace fs = std::filesystem;

namespace {

// The two documents differ in level and in the bag entry, so comparing the loaded entries tells
// which file they came from.
const std::string kDoc = R"({"ModTestLevel":{"UnlockedLevel":12},"ModTestBag":{"Coin":300}})";
const std::string kBackupDoc = R"({"ModTestLevel":{"UnlockedLevel":9}})";

// The entries these tests write (ModLevel, ModBag) of a document text, in
// its order: real modules in the roster add entries of their own.
std::string TestEntries(const std::optional<std::string>& text) {
    // Neither marker can equal a document's text, so a missing or unreadable file fails a
    // comparison and shows its cause in the message.
    if (!text) return "<no text>";
    const JObjectPtr doc = JObject::OptParse(*text, nullptr);
    if (!doc) return "<not a document>";
    JObjectPtr kept = JObject::New();
    for (const std::string& key : doc->Keys())
        if (key == "ModTestLevel" || key == "ModTestBag") kept->Set(key, doc->At(key)->Copy());
    return kept->ToString();
}

// A client that keeps its saved state through its own archive module, in a
// scratch data folder.
class ArchiveTest : public ::testing::Test {
protected:
    ArchiveTest() {
        // The device clock stands still at now unless a test changes it. Frames advance the app's
        // virtual clock, which is a separate one.
        DeviceClock::SetSource([this] { return now; });
        AppSettings settings;
        settings.clock = ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        app = std::make_unique<App>(platform, settings);
        client = std::make_unique<Client>(*app);
        // PreLoad has to come first: only after it is client->Archive taken, and the tests use the
        // archive before any Boot.
        client->PreLoad();
        archive = client->Archive;
    }
    ~ArchiveTest() override {
        // The client was built on a reference to the app, so it goes first. The device clock's
        // source captures this fixture and must be dropped before the fixture's members are gone,
        // and the key reset undoes any loader a test has set.
        client.reset();
        app.reset();
        AESKey::Reset();
        DeviceClock::Reset();
    }

    void Boot() {
        int done = 0;
        client->InitStart([&done] { ++done; }, {});
        // Start-up needs several frames. The bound of 20 turns a start that never finishes into a
        // failed assertion instead of a hang, and a callback run twice within a frame fails as
        // well.
        for (int i = 0; i < 20 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
    }

    void SignIn(std::string id) {
        userId = std::move(id);
        ArchiveHooks hooks;
        // Reads the member at each call, so a test can sign the player out later just by clearing
        // userId, without setting the hooks again.
        hooks.userId = [this] { return userId; };
        hooks.clearUserId = [this] {
            userId.clear();
            ++signOuts;
        };
        archive->SetHooks(std::move(hooks));
    }

    void Put(const std::string& name, const std::string& text) {
        // The write returns its error text, and an empty one means success.
        ASSERT_EQ(Tovalen::Plugin::Util::WriteFileAtomic(scratch / name, text), "");
    }
    // Without the crash-safe write's fsyncs, for tests that set files up
    // many times over.
    void PutQuickly(const std::string& name, const std::string& text) {
        std::ofstream(scratch / name, std::ios::binary | std::ios::trunc) << text;
    }
    // The archive's files and the tests' own in the data folder, sub-folders
    // included (not the simulated SDK's).
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(scratch.Path())) {
            const std::string name = fs::relative(e.path(), scratch.Path()).string();
            if (!e.is_directory() && (name.find("AllModInfo") != std::string::npos || name == "outside"))
                names.push_back(name);
        }
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    void Reload() {
        client->ReloadInfo(nullptr);
        // The reload is spread over frames. Six are enough here, and the assertion after them
        // catches one that is still under way.
        app->RunFrames(6);
        ASSERT_TRUE(Client::IsInited());
    }
    std::optional<std::string> Raw(const std::string& name) const {
        auto read = Tovalen::Plugin::Util::ReadWholeFile(scratch / name);
        // A missing file and one that can't be read both come back as nullopt, so the tests that
        // need to tell them apart check the log or the folder.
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
    // Owned by the client, so it is valid only while the client lives.
    ModArchive* archive = nullptr;
    std::string userId;
    int signOuts = 0;
};

TEST_F(ArchiveTest, PrimaryAtOnceBackupFiveSecondsAfterTheLastOfABurst) {
    // Sealing the same text twice gives the same bytes, which is why the file can be compared with
    // a seal made here.
    archive->SaveArchive(R"({"n":1})", false);
    const std::optional<std::string> first = Raw("AllModInfo");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, ArchiveSeal::DefaultSeal(R"({"n":1})"));  // sealed, nothing else
    EXPECT_EQ(Files(), std::vector<std::string>{"AllModInfo"}) << "no temporary file left";

    app->RunSeconds(2);
    archive->SaveArchive(R"({"n":2})", false);
    app->RunSeconds(2);
    archive->SaveArchive(R"({"n":3})", false);
    EXPECT_EQ(Decoded("AllModInfo"), R"({"n":3})");

    // The saves fall at 0, 2 and 4 seconds and each one restarts the wait, so the backup is due at
    // 9. This stops at 8.9, where nothing may exist yet, and the next step reaches 9.1.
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
    // The added line break would be lost if the text were decoded and written again, so it shows
    // that the bytes go to disk untouched.
    const std::string received = AESUtil::DefaultEncrypt(kDoc) + "\n";
    archive->SaveArchive(received, true);
    app->RunSeconds(5.1);
    EXPECT_EQ(Raw("AllModInfo"), received);
    EXPECT_EQ(Raw("AllModInfo_BackUp"), received);
}

TEST_F(ArchiveTest, PlainJsonIsReadAsItStandsAndSavedEncrypted) {
    Put("AllModInfo", kDoc);
    Boot();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kDoc);
    client->SaveAllInfo();
    const std::optional<std::string> raw = Raw("AllModInfo");
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->starts_with(ArchiveSeal::PREFIX));
    EXPECT_EQ(TestEntries(ModArchive::ReadableForm(*raw)), kDoc);
}

TEST_F(ArchiveTest, UnsealedFilesOfOlderBuildsAreReadAndSealedAtTheNextSave) {
    // The two files hold different documents, so the check that both end with kDoc also proves
    // that the backup was written again from what was loaded.
    Put("AllModInfo", AESUtil::DefaultEncrypt(kDoc));
    Put("AllModInfo_BackUp", AESUtil::DefaultEncrypt(kBackupDoc));
    Boot();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kDoc);
    client->SaveAllInfo();
    app->RunSeconds(5.1);
    for (const char* name : {"AllModInfo", "AllModInfo_BackUp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Raw(name));
        EXPECT_TRUE(Raw(name)->starts_with(ArchiveSeal::PREFIX));
        EXPECT_EQ(TestEntries(Decoded(name)), kDoc);
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"AllModInfo", "AllModInfo_BackUp"}));
}

TEST_F(ArchiveTest, DamagedPrimaryIsSetAsideAndTheBackupOrAnEmptyDocumentLoads) {
    const std::string good = ArchiveSeal::DefaultSeal(kDoc);
    const std::string otherKey = ArchiveSeal::Seal(kDoc, "0123456789abcdef", "fedcba9876543210");
    std::string flipped = good;
    // Index 3 after the prefix lies in the cipher text, so the prefix still marks the file as
    // sealed and only the check can reveal the change.
    flipped[ArchiveSeal::PREFIX.size() + 3] ^= 0x04;
    std::string badMac = good;
    // Swaps between two digits so that the last character changes whatever it was before.
    badMac.back() = badMac.back() == '0' ? '1' : '0';
    std::string upperMac = good;
    upperMac.back() = 'A';
    struct Case {
        const char* name;
        std::string primary;
    };
    // Each primary must be refused, whichever way it is broken: cut short, altered, empty, under a
    // foreign key, or valid JSON that is not an object. The noise case gives its length because
    // its first byte is zero, and a plain C string would end there and be empty.
    const Case cases[] = {
        {"torn plain JSON", kDoc.substr(0, kDoc.size() / 2)},
        {"truncated sealed text", good.substr(0, good.size() - 5)},
        {"sealed text cut before its check", good.substr(0, good.rfind(':'))},
        {"a flipped bit in the cipher text", flipped},
        {"a flipped bit in the check", badMac},
        {"the check in capitals", upperMac},
        {"an unsealed text cut at a block edge", AESUtil::DefaultEncrypt(kDoc).substr(0, 24)},
        {"empty file", ""},
        {"blank file", "\n"},
        {"not Base64", "this is not an archive!"},
        {"sealed with another key", otherKey},
        {"unsealed with another key", AESUtil::Encrypt(kDoc, "0123456789abcdef", "fedcba9876543210")},
        {"not an object", "[1,2,3]"},
        {"binary noise", std::string("\x00\xff\x10\x80", 4)},
    };
    for (const Case& c : cases) {
        for (bool backupGood : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (backupGood ? ", good backup" : ", damaged backup"));
            // Cutting three characters off the front breaks the prefix, so this backup cannot be
            // taken for sealed text.
            const std::string backup = backupGood ? ArchiveSeal::DefaultSeal(kBackupDoc) : good.substr(3);
            Put("AllModInfo", c.primary);
            Put("AllModInfo_BackUp", backup);
            Reload();
            EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), backupGood ? kBackupDoc : "{}");
            EXPECT_EQ(Raw("AllModInfo.damaged"), c.primary) << "kept aside byte for byte";
            // Only a file that failed to load is set aside. A good backup stays under its own
            // name, since it is now the one sound copy.
            EXPECT_EQ(Raw("AllModInfo_BackUp.damaged"), backupGood ? std::nullopt : std::optional(backup));
            // The next saves write from what was loaded; a good backup is
            // never replaced by the damaged document.
            client->SaveAllInfo();
            // Runs past the five-second wait, so the backup now comes from the loaded document.
            // With both files damaged that document has no test entries, hence the "{}".
            app->RunSeconds(5.1);
            EXPECT_EQ(TestEntries(Decoded("AllModInfo_BackUp")), backupGood ? kBackupDoc : "{}");
            // Cleared so that the next round cannot pass on a file left by this one. Removing a
            // file that isn't there is no error.
            fs::remove(scratch / "AllModInfo.damaged");
            fs::remove(scratch / "AllModInfo_BackUp.damaged");
        }
    }
}

// A real save (every module's entry) flipped one bit at a time: no flip is
// read as a document; each run loads the backup, or with none starts afresh,
// and the flipped file is kept aside.
TEST_F(ArchiveTest, NoSingleBitFlipOfASaveLoadsAndNoneReachesTheBackup) {
    // Sets up two different saves: the backup holds level 9 and the primary, written after it,
    // holds level 12.
    Put("AllModInfo", ArchiveSeal::DefaultSeal(kBackupDoc));
    Boot();
    client->SaveAllInfo();
    app->RunSeconds(5.1);
    const std::optional<std::string> backup = Raw("AllModInfo_BackUp");
    ASSERT_TRUE(backup);
    const std::string backupDoc = *Decoded("AllModInfo_BackUp");
    client->AllModInfo->Set("ModTestLevel", JObject::OptParse(R"({"UnlockedLevel":12})"));
    client->SaveAllInfo();
    // Left pending, this timer would fire in a later step and write the level 12 document over the
    // backup.
    app->GetScheduler().Cancel(archive->TweenArchiveBackUp);  // the process ends before the backup
    const std::optional<std::string> primary = Raw("AllModInfo");
    ASSERT_TRUE(primary);
    // With equal entries, a flipped primary that loaded could not be told from a load of the
    // backup.
    ASSERT_NE(TestEntries(Decoded("AllModInfo")), TestEntries(backupDoc));

    // A fixed seed repeats the same flips on every run with the same standard library, so a
    // failure can be reproduced from its byte number.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> position(0, primary->size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    int loadedBackup = 0, startedAfresh = 0, loadedSilently = 0, backupReplaced = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string flipped = *primary;
        const std::size_t at = position(random);
        // The mask has exactly one of the eight bits set, so the byte always changes and never by
        // more than one bit.
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit(random)));
        // Even rounds have a backup and odd rounds have none, which gives the 500 and 500 expected
        // at the end.
        const bool withBackup = i % 2 == 0;
        PutQuickly("AllModInfo", flipped);
        if (withBackup) PutQuickly("AllModInfo_BackUp", *backup);
        Reload();
        const std::string loaded = client->AllModInfo->ToString();
        // With a backup, the whole document has to match it. Without one, the other modules fill
        // in fresh entries, so only the test entries are compared, and the flipped file must have
        // been set aside unchanged.
        if (withBackup && loaded == backupDoc) {
            ++loadedBackup;
        } else if (!withBackup && TestEntries(loaded) == "{}" && Raw("AllModInfo.damaged") == flipped) {
            ++startedAfresh;
        } else {
            // Counts whatever fits neither expected outcome, above all a flipped primary that was
            // accepted.
            ++loadedSilently;
            ADD_FAILURE() << "byte " << at << " flipped to " << int(static_cast<unsigned char>(flipped[at]))
                          << " loaded " << TestEntries(loaded);
        }
        // The pause's save, and the backup 5 s later (on a sample of the
        // runs: each costs four trips to the disk).
        if (i % 10 == 0) {
            // Sampled rounds are multiples of ten and therefore even, so a backup was in place in
            // each of the 100, and level 9 must still be there after the save.
            client->SaveAllInfo();
            app->RunSeconds(5.1);
            if (TestEntries(Decoded("AllModInfo_BackUp")) != TestEntries(backupDoc)) ++backupReplaced;
        }
        // An odd round follows each even one and must find no backup. The set-aside copy goes as
        // well, so that the next round has to make its own.
        fs::remove(scratch / "AllModInfo_BackUp");
        fs::remove(scratch / "AllModInfo.damaged");
    }
    EXPECT_EQ(loadedBackup, 500);
    EXPECT_EQ(startedAfresh, 500);
    EXPECT_EQ(loadedSilently, 0);
    EXPECT_EQ(backupReplaced, 0);
}

TEST_F(ArchiveTest, MissingPrimaryLoadsTheBackupAndOnlyNeitherFileIsANewPlayer) {
    // With neither file there is an empty document, "{}". The test of an unreadable primary gets
    // "" instead, so callers can tell a new player from a failed read.
    EXPECT_EQ(archive->GetArchive(false), "{}") << "a new player";
    Put("AllModInfo_BackUp", ArchiveSeal::DefaultSeal(kBackupDoc));
    Boot();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kBackupDoc);
    EXPECT_TRUE(logs.Has("[ModArchive] AllModInfo is missing; reading the backup"));
    // Long enough for a backup started by the load to be written. If the missing primary had been
    // taken for an empty document, it would replace the good backup here.
    app->RunSeconds(5.1);
    EXPECT_EQ(TestEntries(Decoded("AllModInfo_BackUp")), kBackupDoc) << "the backup is not erased";

    // Signed in: the player's own backup, and the player stays signed in.
    SignIn("u42");
    // The signed-out backup still holds kBackupDoc, so loading kDoc shows that the player's own
    // folder was used.
    Put("u42/AllModInfo_BackUp", ArchiveSeal::DefaultSeal(kDoc));
    Reload();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kDoc);
    EXPECT_EQ(signOuts, 0);
    Put("u42/AllModInfo", "damaged");
    Reload();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kDoc);
    EXPECT_EQ(Raw("u42/AllModInfo.damaged"), "damaged");
    EXPECT_EQ(signOuts, 0);
}

TEST_F(ArchiveTest, AnUnreadablePrimaryIsLoggedAndSetAside) {
    Put("AllModInfo_BackUp", ArchiveSeal::DefaultSeal(kBackupDoc));
    fs::create_directories(scratch / "AllModInfo" / "x");  // a folder where the file should be
    // The failed read also moves the folder aside with its contents. By the time of the Boot
    // below, the primary is simply missing and the backup is read.
    EXPECT_EQ(archive->GetArchive(false), "");
    EXPECT_TRUE(logs.Has("[ModArchive] AllModInfo cannot be read"));
    EXPECT_TRUE(fs::exists(scratch / "AllModInfo.damaged" / "x"));
    Boot();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kBackupDoc);
}

TEST_F(ArchiveTest, StaleTemporaryFilesAreRemovedAtStart) {
    Put("outside", "keep me");
    Put("AllModInfo", ArchiveSeal::DefaultSeal(kDoc));
    Put("AllModInfo.tmp", "torn");
    Put("AllModInfo.4242-3.tmp", "torn");
    Put("u42/AllModInfo_BackUp.1-0.tmp", "torn");
    // A link under a temporary name must be removed as a link. If the clean-up or a later save
    // followed it, the file outside would be deleted or overwritten, and the checks on "outside"
    // would fail.
    fs::create_symlink(scratch / "outside", scratch / "AllModInfo_BackUp.tmp");
    SignIn("u42");
    Put("u42/AllModInfo", ArchiveSeal::DefaultSeal(kDoc));
    Boot();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kDoc);
    // Files() lists every name that contains AllModInfo, so a leftover temporary file would appear
    // here, in either folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"AllModInfo", "outside", "u42/AllModInfo"}));
    client->SaveAllInfo();
    app->RunSeconds(5.1);
    EXPECT_EQ(Raw("outside"), "keep me");
    EXPECT_EQ(Files(), (std::vector<std::string>{"AllModInfo", "outside", "u42/AllModInfo", "u42/AllModInfo_BackUp"}));
}

TEST_F(ArchiveTest, AMissingKeyWritesNothingAndKeepsTheOldFile) {
    Put("AllModInfo", ArchiveSeal::DefaultSeal(kDoc));
    // Without a key nothing can be sealed. The save has to stop before touching the file, because
    // the old content is still good.
    AESKey::SetAssetLoader([](std::string_view) { return std::nullopt; });
    archive->SaveArchive(R"({"n":1})", false);
    app->RunSeconds(6);
    // Decoding the file needs the key again, so it is restored before the checks.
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
    // Holds the other document, so a mix-up of the two folders shows in the loaded entries as well
    // as in the file check further down.
    Put("AllModInfo", ArchiveSeal::DefaultSeal(kBackupDoc));  // the signed-out file
    Put("u42/AllModInfo", AESUtil::DefaultEncrypt(kDoc));
    Boot();
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kDoc);
    EXPECT_EQ(signOuts, 0);

    client->SaveAllInfo();
    app->RunSeconds(5.1);
    EXPECT_EQ(TestEntries(Decoded("u42/AllModInfo_BackUp")), kDoc);
    EXPECT_EQ(Decoded("AllModInfo"), kBackupDoc) << "the signed-out file is not touched";

    // A backup due when the player signs out still goes to their folder.
    archive->SaveArchive(R"({"n":1})", false);
    // Only the id is cleared, with the backup still waiting. Its target has to be fixed when the
    // save is made: a path worked out when the timer fires would put this player's data into the
    // signed-out file.
    userId.clear();
    app->RunSeconds(5.1);
    EXPECT_EQ(Decoded("u42/AllModInfo_BackUp"), R"({"n":1})");
    EXPECT_FALSE(Raw("AllModInfo_BackUp"));
}

TEST_F(ArchiveTest, SignedInWithoutAWorkingFileSignsOutLocally) {
    // The player's folder has neither a primary nor a backup. With a backup alone the player would
    // stay signed in, as the test of the missing primary shows.
    SignIn("u42");
    Put("AllModInfo", AESUtil::DefaultEncrypt(kBackupDoc));
    Boot();
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kBackupDoc);
}

TEST_F(ArchiveTest, UserIdThatIsNoPlainNameIsRefused) {
    // The id becomes a folder name, so separators, dot names, absolute paths and control
    // characters are refused. A refused id counts as signed out, and the paths fall back to the
    // signed-out file.
    for (const char* id : {"../evil", "a/b", "..", ".", "a\\b", "/abs", "tab\tid"}) {
        SCOPED_TRACE(id);
        SignIn(id);
        EXPECT_FALSE(archive->IsSignIn());
        EXPECT_EQ(archive->ArchiveCloudPath(), "AllModInfo");
        // Deleting takes the id directly, not through the hook, so it has to refuse these by
        // itself. Acting on "." or ".." would remove the data folder or its parent, which the last
        // check would notice.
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
    // With its spaces removed this id is empty, and an empty name joined to the data folder is the
    // data folder itself, so nothing may be deleted.
    archive->DeleteArchive("   ", false);
    EXPECT_TRUE(fs::exists(scratch / "u42"));
    // Spaces inside the id are removed as well as those around it, so this names the folder u42.
    archive->DeleteArchive(" u 42 ", false);
    EXPECT_FALSE(fs::exists(scratch / "u42"));
    EXPECT_TRUE(fs::exists(scratch / "AllModInfo"));
}

TEST_F(ArchiveTest, DeleteAccountSignedOutRemovesTheFilesQuitsAndWritesNoMore) {
    std::vector<std::string> tips;
    // No userId hook is set, so the player counts as signed out and the deletion goes ahead
    // without asking a cloud.
    ArchiveHooks hooks;
    hooks.showTip = [&tips](const std::string& t) { tips.push_back("show " + t); };
    hooks.setTipText = [&tips](const std::string& t) { tips.push_back("text " + t); };
    hooks.hideTip = [&tips] { tips.push_back("hide"); };
    archive->SetHooks(hooks);
    Boot();
    client->SaveAllInfo();
    app->RunSeconds(5.1);
    ASSERT_TRUE(Raw("AllModInfo_BackUp"));
    archive->DeleteArchive("", true);
    // The result text is up and the files are still there. The two seconds end within the next
    // step, which hides the tip, removes both files and starts to quit.
    app->RunSeconds(1.9);
    EXPECT_EQ(tips, (std::vector<std::string>{"show Deleting your account...", "text Delete Successful"}));
    EXPECT_TRUE(Raw("AllModInfo")) << "the result shows for 2 s first";
    app->RunSeconds(0.2);
    EXPECT_EQ(tips.back(), "hide");
    EXPECT_FALSE(Raw("AllModInfo"));
    EXPECT_FALSE(Raw("AllModInfo_BackUp"));
    EXPECT_TRUE(archive->isDeleting);
    EXPECT_TRUE(app->IsQuitting());
    // Quitting may still trigger saves. While isDeleting is set both kinds are ignored, or the
    // deleted files would come back.
    archive->SaveArchive(kDoc, false);
    archive->SaveArchive(kDoc, true);
    EXPECT_FALSE(Raw("AllModInfo"));
}

TEST_F(ArchiveTest, WaitingCheckHoldsOrdinarySavesButNotDownloads) {
    archive->isShowWait = true;
    archive->SaveArchive(kDoc, false);
    EXPECT_FALSE(Raw("AllModInfo"));
    // The wait exists for the download, so the downloaded text has to pass it. It is stored as
    // given, without a seal.
    archive->SaveArchive(kDoc, true);
    EXPECT_EQ(Raw("AllModInfo"), kDoc);
}

}  // namespace

namespace {

// The SDK's cloud calls, answered by the test when it chooses.
struct FakeCloud {
    std::vector<std::string> calls;  // "metadata NAME", "upload NAME PATH META", "url NAME", "delete NAME"
    ArchiveCloud::Answer pending;

    // The functions hold a pointer to this object, so it must stay where it is while the archive
    // can still call them.
    ArchiveCloud Bind() {
        ArchiveCloud c;
        c.getMetadata = [this](const std::string& name, ArchiveCloud::Answer a) { Ask("metadata " + name, a); };
        c.upload = [this](const std::string& name, const std::string& path, const JObjectPtr& meta,
                          ArchiveCloud::Answer a) { Ask("upload " + name + " " + path + " " + meta->ToString(), a); };
        c.getUrl = [this](const std::string& name, ArchiveCloud::Answer a) { Ask("url " + name, a); };
        c.deleteFile = [this](const std::string& name, ArchiveCloud::Answer a) { Ask("delete " + name, a); };
        return c;
    }
    void Ask(std::string call, ArchiveCloud::Answer a) {
        calls.push_back(std::move(call));
        pending = std::move(a);
    }
    void Answer(const char* json) {
        ASSERT_TRUE(pending);
        // Takes the answer out before running it, because the answer may make the next cloud call
        // and store a new one. Metadata leads to an upload or a url call in this way, and clearing
        // afterwards would lose that call's answer.
        ArchiveCloud::Answer a = std::exchange(pending, {});
        a(json ? JObject::OptParse(json, nullptr) : nullptr);
    }
};

// Signed in as "u42" with a cloud, booted on the player's working file.
class CloudTest : public ArchiveTest {
protected:
    void SetUp() override {
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        SignIn("u42");
        // Sets the hooks again in full, now with the level and the tips. The level comes from the
        // member, not from the loaded document, so a test can choose it freely.
        ArchiveHooks hooks;
        hooks.userId = [this] { return userId; };
        hooks.clearUserId = [this] {
            userId.clear();
            ++signOuts;
        };
        hooks.unlockedLevel = [this] { return level; };
        hooks.showTip = [this](const std::string& t) { tips.push_back("show " + t); };
        hooks.setTipText = [this](const std::string& t) { tips.push_back("text " + t); };
        hooks.hideTip = [this] { tips.push_back("hide"); };
        archive->SetHooks(std::move(hooks));
        archive->SetCloud(cloud.Bind());
        // The signed-out file and the player's file hold different documents, so a later load
        // shows which of the two was read.
        Put("AllModInfo", AESUtil::DefaultEncrypt(kBackupDoc));
        Put("u42/AllModInfo", AESUtil::DefaultEncrypt(kDoc));
        Boot();
    }
    std::string Path(const std::string& name) const { return (scratch / name).string(); }

    FakeCloud cloud;
    int32_t level = 12;
    std::vector<std::string> tips;
};

TEST_F(CloudTest, NoCloudFileMakesTheSignedOutProgressThePlayersCloudFile) {
    // With the player's own file gone, the signed-out file is the source of the upload, while the
    // cloud name remains the player's.
    fs::remove(scratch / "u42/AllModInfo");
    archive->CheckArchive(false);
    cloud.Answer(nullptr);
    ASSERT_EQ(cloud.calls.size(), 2u);
    EXPECT_EQ(cloud.calls[0], "metadata u42/AllModInfo");
    EXPECT_EQ(cloud.calls[1], "upload u42/AllModInfo " + Path("AllModInfo") + R"( {"Level":12})");
    EXPECT_FALSE(archive->isChecking);
    EXPECT_TRUE(Raw("u42/AllModInfo")) << "the upload saves all modules into the working file";
}

TEST_F(CloudTest, HigherLevelWinsAndTiesGoToTheDevice) {
    struct Case {
        int32_t local;
        const char* metadata;
        bool localFile;
        const char* second;  // the call after the metadata
    };
    // Metadata without a level counts as lower than the device's. In the last row the device
    // claims level 99 but has no working file, so there is nothing to upload and the cloud copy is
    // fetched. That row comes last because it removes the file.
    const Case cases[] = {
        {12, R"({"Level":12})", true, "upload"},
        {13, R"({"Level":12})", true, "upload"},
        {12, R"({})", true, "upload"},
        {11, R"({"Level":12})", true, "url"},
        {99, R"({"Level":1})", false, "url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + " vs " + c.metadata);
        if (!c.localFile) fs::remove(scratch / "u42/AllModInfo");
        level = c.local;
        cloud.calls.clear();
        // A round that ends in a url call leaves the check open, and an open check would make the
        // next CheckArchive do nothing.
        archive->isChecking = false;
        archive->CheckArchive(false);
        cloud.Answer(c.metadata);
        ASSERT_EQ(cloud.calls.size(), 2u);
        EXPECT_EQ(cloud.calls[1].substr(0, cloud.calls[1].find(' ')), c.second);
        if (std::string(c.second) == "upload") {
            EXPECT_EQ(cloud.calls[1], "upload u42/AllModInfo " + Path("u42/AllModInfo") + R"( {"Level":)" +
                                          std::to_string(c.local) + "}");
        }
        // An upload ends the check as soon as it is sent, while a download keeps it open until the
        // text has arrived.
        EXPECT_EQ(archive->isChecking, std::string(c.second) == "url");
    }
}

TEST_F(CloudTest, ChecksOnlySignedInAndOneAtATime) {
    archive->CheckArchive(false);
    // Ignored, because the first check has no answer yet.
    archive->CheckArchive(false);
    EXPECT_EQ(cloud.calls.size(), 1u);
    userId.clear();
    archive->isChecking = false;
    // Passing true brings up the loading tip in the download tests, but signed out there must be
    // neither a call nor a tip.
    archive->CheckArchive(true);
    EXPECT_EQ(cloud.calls.size(), 1u);
    EXPECT_TRUE(tips.empty());
}

TEST_F(CloudTest, UploadAnswerIsItsStatus) {
    const std::pair<const char*, bool> answers[] = {
        {R"({"Status":true})", true}, {R"({"Status":false})", false}, {R"({})", false}, {nullptr, false}};
    for (const auto& [answer, want] : answers) {
        // Optional, so that a callback that never came differs from one that reported false.
        std::optional<bool> got;
        archive->UploadArchive(false, [&got](bool ok) { got = ok; });
        cloud.Answer(answer);
        EXPECT_EQ(got, want) << (answer ? answer : "no object");
    }
    userId.clear();
    std::optional<bool> got;
    // Signed out, the callback still comes, with false and without waiting for an answer, so
    // callers need no case of their own for it.
    archive->UploadArchive(false, [&got](bool ok) { got = ok; });
    EXPECT_EQ(got, false);
}

TEST_F(CloudTest, DeleteAccountDeletesTheCloudFileFirst) {
    archive->DeleteArchive("", true);
    EXPECT_EQ(cloud.calls.back(), "delete u42/AllModInfo");
    // No object means the cloud deletion failed. The local files then stay and isDeleting is
    // cleared, so the account can still be saved and the deletion tried again, as happens next.
    cloud.Answer(nullptr);
    app->RunSeconds(2.1);
    EXPECT_EQ(tips, (std::vector<std::string>{"show Deleting your account...", "text Delete Failed", "hide"}));
    EXPECT_TRUE(Raw("u42/AllModInfo"));
    EXPECT_FALSE(archive->isDeleting);

    archive->DeleteArchive("", true);
    cloud.Answer(R"({"Status":true})");
    app->RunSeconds(2.1);
    // Success removes the player's whole folder and the signed-out file too, so no local copy of
    // the progress remains.
    EXPECT_FALSE(fs::exists(scratch / "u42"));
    EXPECT_FALSE(Raw("AllModInfo"));
    EXPECT_TRUE(archive->isDeleting);
    EXPECT_TRUE(app->IsQuitting());
}

// The cloud file's address points at a loopback server.
class DownloadTest : public CloudTest {
protected:
    void SetUp() override {
        // Runs on the server's thread and reads status and body there, so a test sets both before
        // it starts the download.
        server.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/octet-stream");
        });
        server.set_keep_alive_max_count(1);  // stop() need not wait out an idle connection
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // The port is bound before the thread starts, so Url() is already right. The loop below
        // waits until the server is running, so that no request comes too early.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        CloudTest::SetUp();
    }
    void TearDown() override {
        // Stopping makes the listening call return, which lets the join finish. A thread object
        // destroyed while still joinable would end the whole program.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/file"; }
    // Frames until the download has been handled and the reload is over.
    void Settle() {
        // Virtual frames take almost no real time, but the transfer does, so each round also waits
        // on the HTTP side. The limit of 400 ends the loop if the check never closes.
        for (int i = 0; i < 400 && (app->Http().PendingCount() > 0 || !Client::IsInited() || archive->isChecking);
             ++i) {
            app->Http().Wait(5);
            app->Frame();
        }
        app->RunFrames(8);
    }
    void CheckThenDownload(const std::string& url) {
        // Level 1 against the cloud's 40 forces the download branch, so the archive asks for the
        // url next.
        level = 1;
        archive->CheckArchive(true);
        cloud.Answer(R"({"Level":40})");
        ASSERT_EQ(cloud.calls.back(), "url u42/AllModInfo");
        cloud.Answer(("{\"Url\":\"" + url + "\"}").c_str());
        Settle();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    int status = 200;
    std::string body;
};

TEST_F(DownloadTest, CloudCopyIsStoredAsReceivedAndReloaded) {
    const std::string cloudDoc = R"({"ModTestLevel":{"UnlockedLevel":40}})";
    // Encrypted but not sealed, so a stored copy that had been saved again would differ from the
    // body.
    body = AESUtil::DefaultEncrypt(cloudDoc);
    CheckThenDownload(Url());
    EXPECT_EQ(Raw("u42/AllModInfo"), body);
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), cloudDoc);
    EXPECT_FALSE(archive->isChecking);
    EXPECT_FALSE(archive->isShowWait);
    EXPECT_EQ(userId, "u42");
    // The loading tip appears twice, and each showing is paired with a hide, so none is left on
    // screen.
    EXPECT_EQ(tips, (std::vector<std::string>{"show Loading...", "hide", "show Loading...", "hide"}));
    app->RunSeconds(5.1);
    EXPECT_EQ(Raw("u42/AllModInfo_BackUp"), body);
}

TEST_F(DownloadTest, FailedDownloadSignsOutLocallyAndKeepsTheLocalFiles) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool goodUrl;
    };
    // The failures come at different stages: an empty address, an error status with a good body, a
    // good status with a page that is no document, and a body that does not decode. All must end
    // the same way.
    const Case cases[] = {
        {"no address", 200, "", false},
        {"HTTP 404", 404, AESUtil::DefaultEncrypt(kDoc), true},
        {"not a saved document", 200, "<html>oops</html>", true},
        {"undecryptable", 200, "QUJD", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure before this signed the player out, so each case signs in again first.
        userId = "u42";
        status = c.status;
        body = c.body;
        CheckThenDownload(c.goodUrl ? Url() : "");
        EXPECT_EQ(userId, "");
        EXPECT_EQ(Decoded("u42/AllModInfo"), kDoc) << "the player's local file is untouched";
        EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kBackupDoc) << "reloaded from the signed-out file";
        EXPECT_FALSE(archive->isChecking);
        EXPECT_TRUE(logs.Has("[ModArchive] download failed"));
    }
}

TEST_F(DownloadTest, NothingListeningIsAFailedDownload) {
    const std::string url = Url();
    server.stop();
    thread.join();
    // TearDown joins this member whatever happened, and joining a thread that was already joined
    // throws. An empty thread gives it something to join.
    thread = std::thread([] {});
    CheckThenDownload(url);
    EXPECT_EQ(userId, "");
    EXPECT_EQ(TestEntries(client->AllModInfo->ToString()), kBackupDoc);
}

// The cloud calls reach the SDK through the client's ModVask, and its
// answers come back to the archive.
TEST(ArchiveOverSdk, CheckAndDeleteGoThroughTheBridge) {
    Tovalen::Testing::ScratchDir scratch;
    Tovalen::Testing::LogCapture logs;
    ScriptedPlatform platform;
    AppSettings settings;
    settings.clock = ClockMode::Virtual;
    settings.dataDir = scratch.Path();
    App app(platform, settings);
    auto owned = std::make_unique<Tovalen::Testing::ScriptedSdk>();
    // The transport takes ownership just below, so this reference is how the test reaches the SDK
    // afterwards. It is used only until the transport is released.
    Tovalen::Testing::ScriptedSdk& sdk = *owned;
    Tovalen::Engine::Native::SetTransport(app, std::move(owned));
    {
        Client client(app);
        client.PreLoad();
        ArchiveHooks hooks;
        hooks.userId = [] { return std::string("u42"); };
        hooks.unlockedLevel = [] { return 12; };
        client.Archive->SetHooks(hooks);
        ASSERT_EQ(Tovalen::Plugin::Util::WriteFileAtomic(scratch / "u42/AllModInfo", AESUtil::DefaultEncrypt(kDoc)), "");
        bool ready = false;
        client.InitStart([&ready] { ready = true; }, {});
        for (int i = 0; i < 60 && !ready; ++i) app.Frame();
        ASSERT_TRUE(ready);

        // The callback id is the last argument of the recorded call.
        auto lastId = [&sdk] { return std::stoi(sdk.calls.back().substr(sdk.calls.back().rfind(',') + 1)); };
        client.Archive->CheckArchive(false);
        ASSERT_EQ(sdk.calls.back().rfind("getCloudFileMetadata(u42/AllModInfo,", 0), 0u) << sdk.calls.back();
        // Cloud level 3 is below the hook's 12, so the device wins and an upload follows.
        sdk.PostCallback(lastId(), R"({"Level":3})");
        app.RunFrames(3);
        // Saving all modules follows the upload, and may report analytics.
        std::string upload;
        for (const auto& call : sdk.calls)
            if (call.rfind("uploadCloudFile(", 0) == 0) upload = call;
        // Compares only the beginning, since the callback id at the end depends on how many calls
        // came before.
        EXPECT_EQ(upload.rfind("uploadCloudFile(u42/AllModInfo," + (scratch / "u42/AllModInfo").string() +
                                   R"(,{"Level":12},)",
                               0),
                  0u)
            << upload;

        client.Archive->DeleteArchive("", true);
        ASSERT_EQ(sdk.calls.back().rfind("deleteCloudFile(u42/AllModInfo,", 0), 0u) << sdk.calls.back();
        sdk.PostCallback(lastId(), R"({"Status":true})");
        // Covers the two seconds for which the result is shown before the files are removed.
        app.RunSeconds(2.2);
        EXPECT_FALSE(fs::exists(scratch / "u42"));
        EXPECT_TRUE(client.Archive->isDeleting);
    }
    // The block above has already destroyed the client, so nothing in it can call the SDK after
    // the transport is gone.
    Tovalen::Engine::Native::ReleaseTransport(app);
}

}  // namespace
