/*
 * Exercises a file-backed key/value store against real files in a scratch folder, first directly
 * and then underneath EncryptedPrefs. Changes stay in the store's memory until Save writes them as
 * one JSON object, and a new store on the same path stands for the next run of the program. The
 * failure cases damage the file or block its folder beforehand, then check what the store reports,
 * what it logs and what is left on disk.
 */
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SecurityTestSupport.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/EncryptedPrefs.h"
#include "Tovalen/Plugin/Security/FilePrefsStore.h"

namespace Tovalen::Plugin::Security {
namespace {

namespace fs = std::filesystem;
using ::testing::SizeIs;

std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FilePrefsStoreTest : public ::testing::Test {
protected:
    TestSupport::ScratchDir dir;
    fs::path file = dir / "sub" / "prefs.json";  // the folder is made on first save
};

TEST_F(FilePrefsStoreTest, EntriesSurviveANewInstance) {
    {
        FilePrefsStore store(file);
        EXPECT_FALSE(store.LoadFailed());
        store.SetString("b", "two \"quoted\" \u00e9");
        store.SetString("a", "one");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    // The match is byte for byte: keys come out sorted although "b" was set first, and the
    // accented letter is stored as an ASCII escape with upper-case hex digits. In the raw string
    // that escape is six plain characters.
    EXPECT_EQ(ReadRaw(file), R"({"a":"one","b":"two \"quoted\" \u00E9"})");
    EXPECT_FALSE(fs::exists(dir / "sub" / "prefs.json.tmp"));

    FilePrefsStore again(file);
    EXPECT_EQ(again.GetString("a"), "one");
    EXPECT_EQ(again.GetString("b"), "two \"quoted\" \u00e9");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetString("gone"), std::nullopt);
}

TEST_F(FilePrefsStoreTest, NothingIsWrittenBeforeSave) {
    FilePrefsStore store(file);
    store.SetString("a", "one");
    EXPECT_FALSE(fs::exists(file));
    // A second store sees just what is on disk, so it shows that the change to "a" is still
    // private to the first one.
    FilePrefsStore other(file);
    EXPECT_FALSE(other.HasKey("a"));
}

TEST_F(FilePrefsStoreTest, CorruptFileStartsEmptyAndIsKeptAsideOnTheNextSave) {
    fs::create_directories(file.parent_path());
    // Cut off inside the second value. The entry for "a" is complete, yet it must not be salvaged:
    // a file that fails to parse gives no entries.
    const std::string torn = R"({"a":"one","b":"tw)";
    std::ofstream(file, std::ios::binary) << torn;
    TestSupport::LogCapture log;
    FilePrefsStore store(file);
    EXPECT_TRUE(store.LoadFailed());
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], ::testing::HasSubstr("prefs.json"));

    // A save with nothing to write leaves the bad file in place.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadRaw(file), torn);

    // A real change makes the next save write. The torn text must first move to the ".corrupt"
    // name, or the new content would destroy what could still be recovered by hand.
    store.SetString("c", "three");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadRaw(file.string() + ".corrupt"), torn);
    EXPECT_EQ(FilePrefsStore(file).GetString("c"), "three");
}

TEST_F(FilePrefsStoreTest, NonObjectRootIsCorruptToo) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"(["a","b"])";
    // The capture has to exist before the store, because loading, and so the error, happens in the
    // constructor.
    TestSupport::LogCapture log;
    EXPECT_TRUE(FilePrefsStore(file).LoadFailed());
    EXPECT_THAT(log.errors, SizeIs(1));
}

TEST_F(FilePrefsStoreTest, UnwritableFolderFailsTheSaveAndKeepsTheChange) {
    // A file where the folder should be.
    std::ofstream(dir / "sub").close();
    FilePrefsStore store(file);
    store.SetString("a", "one");
    // Started after the store is built, so the one error counted comes from Save.
    TestSupport::LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_THAT(log.errors, SizeIs(1));
    EXPECT_EQ(store.GetString("a"), "one");
}

TEST_F(FilePrefsStoreTest, EncryptedPrefsPersistAcrossRuns) {
    AESKey::Reset();
    EncryptedPrefs::SetStore(std::make_shared<FilePrefsStore>(file));
    EncryptedPrefs::SetString("PlayerId", "g-1234");
    EncryptedPrefs::SetBool("SignedIn", true);
    // The next run: a new store on the same file.
    EncryptedPrefs::SetStore(std::make_shared<FilePrefsStore>(file));
    // The test never calls Save itself, so these reads also show that the values reached the disk
    // before the second store loaded.
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerId"), "g-1234");
    EXPECT_TRUE(EncryptedPrefs::GetBool("SignedIn", false));
    // The store was set through a static call and would outlast this test, while its scratch
    // folder does not.
    EncryptedPrefs::SetStore(nullptr);

    // Neither the names nor the values are readable in the file.
    const std::string text = ReadRaw(file);
    EXPECT_EQ(text.find("PlayerId"), std::string::npos);
    EXPECT_EQ(text.find("g-1234"), std::string::npos);
    EXPECT_EQ(Json::JObject::Parse(text)->Count(), 2);
}

}  // namespace
}  // namespace Tovalen::Plugin::Security
