/*
 * Checks how DataFolder picks its root, maps names to paths, reads and writes files and guards the
 * folder with a lock. Environment lookups go through a callback, so the root rules run without
 * touching the real environment, and the file tests work in scratch folders. Refusals and failures
 * come back as empty or false results, and the tests look for the log line that goes with them.
 */
#include "Tovalen/Engine/Core/DataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "CoreTestSupport.h"

namespace Tovalen::Engine {
namespace {
namespace fs = std::filesystem;

// An unset, empty or relative XDG_DATA_HOME falls back to HOME, and with neither variable the root
// is a path relative to the working directory.
TEST(DataFolder, DefaultRootFollowsXdgRules) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, "/x/data/tovalen-pour"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/tovalen-pour"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/tovalen-pour"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/tovalen-pour"},
        {{}, "tovalen-pour"},
    };
    CoreTest::LogCapture log;
    for (const auto& c : cases) {
        // Stands in for getenv: null means unset, which differs from set but empty. The returned
        // pointer belongs to the map in the case, so it stays valid during the call.
        const auto root = DataFolder::DefaultRoot([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(root, c.expected);
    }
}

TEST(DataFolder, NamesStayInsideTheFolder) {
    CoreTest::LogCapture log;
    const DataFolder data("/d");
    struct Case {
        const char* name;
        const char* expected;  // null: refused
    };
    // A leading slash is dropped, not taken as the file system's root. What counts is where the
    // name ends up: "a/../../b" starts inside but climbs one level above the folder, so it is
    // refused like "../etc/passwd".
    for (const Case c : {Case{"AllModInfo", "/d/AllModInfo"}, Case{"/AllModInfo", "/d/AllModInfo"},
                         Case{"42/AllModInfo", "/d/42/AllModInfo"}, Case{"", nullptr}, Case{"/", nullptr},
                         Case{"../etc/passwd", nullptr}, Case{"a/../../b", nullptr}}) {
        const auto path = data.PathOf(c.name);
        if (c.expected) {
            EXPECT_EQ(path.value_or(""), fs::path(c.expected)) << c.name;
        } else {
            EXPECT_FALSE(path) << c.name;
        }
    }
    EXPECT_TRUE(log.Has("[DataFolder] refused"));
}

TEST(DataFolder, WriteReadExistsDelete) {
    CoreTest::ScratchDir dir;
    const DataFolder data(dir.Path() / "root");
    EXPECT_FALSE(data.Exists("/AllModInfo"));
    EXPECT_FALSE(data.ReadText("/AllModInfo"));
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a", and the test could not show that all three bytes survive.
    ASSERT_TRUE(data.WriteText("/7/AllModInfo", std::string("a\0b", 3)));  // parents made
    EXPECT_TRUE(data.Exists("7/AllModInfo"));
    EXPECT_EQ(data.ReadText("7/AllModInfo").value_or(""), std::string("a\0b", 3));
    ASSERT_TRUE(data.WriteText("7/AllModInfo", "second"));
    EXPECT_EQ(data.ReadText("7/AllModInfo").value_or(""), "second");
    // Counts the entries of the folder after an overwrite: one means that only AllModInfo itself
    // is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "root" / "7"), fs::directory_iterator()), 1)
        << "no temporary file left";
    EXPECT_TRUE(data.Delete("7/AllModInfo"));
    EXPECT_TRUE(data.Delete("7/AllModInfo"));  // already gone is fine
    EXPECT_FALSE(data.Exists("7/AllModInfo"));
}

TEST(DataFolder, AFailedWriteKeepsTheOldFileAndLogs) {
    CoreTest::ScratchDir dir;
    const DataFolder data(dir.Path());
    ASSERT_TRUE(data.WriteText("d/f", "old"));
    // A file where the folder must be makes the write fail.
    ASSERT_TRUE(data.WriteText("d2", "a file"));
    // Captured only from here on, so the two good writes above cannot supply the expected line.
    CoreTest::LogCapture log;
    // "d2" is a plain file, so no folder "d2" can be made to hold "f".
    EXPECT_FALSE(data.WriteText("d2/f", "new"));
    EXPECT_EQ(data.ReadText("d/f").value_or(""), "old");
    EXPECT_TRUE(log.Has("[DataFolder] cannot write"));
}

// One process at a time: a second holder is refused, naming the first by its
// process id, until the first lets go (flock is per open file, so a second
// lock in this process stands for a second process).
TEST(DataFolder, LockIsHeldByOneHolderAtATime) {
    CoreTest::ScratchDir dir;
    const DataFolder data(dir.Path());
    DataFolder::LockResult first = data.Lock();
    ASSERT_EQ(first.status, DataFolder::LockStatus::Held) << first.message;
    EXPECT_TRUE(first.lock.Held());
    const DataFolder::LockResult second = data.Lock();
    EXPECT_EQ(second.status, DataFolder::LockStatus::Busy);
    EXPECT_FALSE(second.lock.Held());
    // Both locks are taken in this process, so the holder named in the message is the test's own
    // process id.
    EXPECT_NE(second.message.find("is in use by another tovalen-pour (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.message;
    DataFolderLock moved = std::move(first.lock);
    EXPECT_EQ(data.Lock().status, DataFolder::LockStatus::Busy) << "a moved lock is still held";
    // Assigning an empty lock lets go of the one held so far; the next Lock call then succeeds.
    moved = DataFolderLock();
    EXPECT_EQ(data.Lock().status, DataFolder::LockStatus::Held) << "released when its object goes";
}

}  // namespace
}  // namespace Tovalen::Engine
