/*
 * Checks which links UrlOpener hands on and how it starts a program. The first two tests inject
 * their own launcher function, so no browser runs and the argument list can be compared; the last
 * starts a real child process through SpawnDetached. Log lines are read from a LogCapture that is
 * made before the call under test.
 */
#include "Tovalen/Engine/Core/UrlOpener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "CoreTestSupport.h"

namespace Tovalen::Engine {
namespace {

TEST(UrlOpener, OnlyWebAndMailLinksReachTheLauncherAsOneArgument) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/a?b=1&c=$(reboot)", true},
        {"HTTP://example.org", true},
        {"mailto:help@example.org?subject=Hi there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-n https://example.org", false},
        {"https://example.org/\nsecond", false},
        {"", false},
        {"https:", false},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> calls;
        UrlOpener opener([&](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        });
        // Made anew for each case, so a refusal logged for one link is not counted for the next.
        CoreTest::LogCapture log;
        EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
        if (c.opened) {
            // Must stop the test on failure, because calls[0] is read next.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(log.Has("[UrlOpener] refused")) << c.url;
        }
    }
}

TEST(UrlOpener, ALauncherFailureIsLoggedNotThrown) {
    UrlOpener opener([](const std::vector<std::string>&) { return false; });
    CoreTest::LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.org"));
    EXPECT_TRUE(log.Has("[UrlOpener] cannot open"));
}

TEST(UrlOpener, SpawnRunsTheProgramWithoutAShell) {
    CoreTest::ScratchDir dir;
    const auto marker = dir.Path() / "m; touch x";
    // With a shell the ';' would split the command; spawned directly, touch
    // gets the whole text as one file name.
    ASSERT_TRUE(UrlOpener::SpawnDetached({"touch", marker.string()}));
    CoreTest::LogCapture log;
    // A program that cannot be found has to show in the return value.
    EXPECT_FALSE(UrlOpener::SpawnDetached({"tovalen-no-such-program"}));
    // The child runs on its own, so its file is polled for: at most 500 rounds of 2 ms, about one
    // second.
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) {
        UrlOpener::ReapChildren();
        ::usleep(2000);
    }
    EXPECT_TRUE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace Tovalen::Engine
