/*
 * Checks on real files that an atomic write replaces its target through a temporary file in the
 * same folder, and that leftovers of such writes can be cleared. The tests compare complete folder
 * listings, so a stray or wrongly removed entry shows up, and they place symlinks to a file
 * outside to prove that neither operation touches the target of a link.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "TestSupport.h"
#include "Tovalen/Plugin/Util/FileIO.h"

namespace Tovalen::Plugin::Util {
namespace {
namespace fs = std::filesystem;

// A failed read returns its error in angle brackets, so a mismatch shows the reason instead of an
// empty text.
std::string Content(const fs::path& path) {
    FileRead read = ReadWholeFile(path);
    return read.status == FileRead::Status::Ok ? read.data : "<" + read.error + ">";
}

// A set, because directory_iterator gives entries in no fixed order.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(FileIO, AtomicWriteNeverFollowsAPlantedTempName) {
    Testing::ScratchDir dir;
    const fs::path data = dir / "data";
    const fs::path outside = dir / "outside";
    ASSERT_EQ(WriteFileAtomic(outside, "keep me"), "");
    fs::create_directories(data);
    // The name older builds used for their temporary file, pointing out of the folder.
    fs::create_symlink(outside, data / "AllModInfo.tmp");

    ASSERT_EQ(WriteFileAtomic(data / "AllModInfo", "save"), "");
    // The second write covers replacing an existing file; the first had none to replace.
    ASSERT_EQ(WriteFileAtomic(data / "AllModInfo", "save 2"), "");
    EXPECT_EQ(Content(outside), "keep me");
    EXPECT_EQ(Content(data / "AllModInfo"), "save 2");
    // symlink_status looks at the entry itself; plain status would follow a link and report its
    // target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "AllModInfo"))) << "no symlink took its place";
    EXPECT_EQ(Names(data), (std::set<std::string>{"AllModInfo", "AllModInfo.tmp"})) << "no temporary file left";
}

TEST(FileIO, AFailedWriteLeavesNoTemporaryFile) {
    Testing::ScratchDir dir;
    // The folder is not empty, so a rename cannot replace it even where an empty one would give
    // way.
    fs::create_directories(dir / "f" / "inside");  // a folder in the file's place: the rename fails
    EXPECT_NE(WriteFileAtomic(dir / "f", "new"), "");
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"f"}));
    EXPECT_TRUE(fs::exists(dir / "f" / "inside"));
}

TEST(FileIO, StaleTempFilesOfThatFileAreRemovedAndNothingElse) {
    Testing::ScratchDir dir;
    const fs::path outside = dir / "outside";
    ASSERT_EQ(WriteFileAtomic(outside, "keep me"), "");
    const fs::path data = dir / "data";
    fs::create_directories(data / "AllModInfo.7-1.tmp");  // a folder: not ours to remove
    for (const char* name : {"AllModInfo", "AllModInfo.tmp", "AllModInfo.4242-17.tmp", "AllModInfo_BackUp.1-0.tmp",
                             "AllModInfoX.tmp", "AllModInfo.tmp.bak", "other.tmp"})
        ASSERT_EQ(WriteFileAtomic(data / name, "torn"), "");
    fs::create_symlink(outside, data / "AllModInfo.9-9.tmp");

    // The three are the plain ".tmp", the numbered "4242-17" one and the symlink. The folder stays
    // despite its matching name, and so do names that merely begin like the target's.
    EXPECT_EQ(RemoveStaleTempFiles(data / "AllModInfo"), 3u);
    EXPECT_EQ(Names(data), (std::set<std::string>{"AllModInfo", "AllModInfo.7-1.tmp", "AllModInfo_BackUp.1-0.tmp",
                                                  "AllModInfoX.tmp", "AllModInfo.tmp.bak", "other.tmp"}));
    EXPECT_EQ(Content(outside), "keep me") << "a symlink is removed, not its target";
    EXPECT_EQ(RemoveStaleTempFiles(dir / "missing" / "AllModInfo"), 0u);
}

}  // namespace
}  // namespace Tovalen::Plugin::Util
