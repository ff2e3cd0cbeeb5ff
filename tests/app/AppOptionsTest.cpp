/*
 * Checks the three parsers that turn text into a run of the app: ParseOptions for the command
 * line, ParseIsoTime for the device time and ParseScript for the command script. Bad input comes
 * back as data, either error text or an empty optional, which the tests compare with tables of
 * cases. Much of the wording is matched literally, so changing a message or a limit means changing
 * it here too. Options and scripts share the limits of 86400 seconds and 5184000 frames, which is
 * one day at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "AppOptions.h"
#include "Script.h"

namespace Tovalen::App {
namespace {

TEST(AppOptionsTest, ReadsEveryOptionAndNamesTheBadOne) {
    const auto good = ParseOptions({"--headless", "--data-dir", "/tmp/d", "--frames", "12", "--seed", "7", "--time",
                                    "2026-03-01T12:00:00Z", "--script", "s.txt", "--screenshot", "a.png",
                                    "--screenshot-size", "270x480", "--ui-dump", "u.json", "--size", "300x600",
                                    "--renderer", "software", "--seconds", "1.5", "--tables", "t.db"});
    ASSERT_EQ(good.error, "");
    const AppOptions& o = good.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.tablesFile, "t.db");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.seed, 7u);
    // The time text is stored as Unix seconds, the same value that ParseIsoTime gives for it
    // below.
    EXPECT_EQ(o.deviceTime, 1772366400);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.screenshotWidth, 270);
    EXPECT_EQ(o.screenshotHeight, 480);
    EXPECT_EQ(o.windowWidth, 300);
    EXPECT_EQ(o.driver, Engine::Backend::Sdl::RenderDriver::Software);
    EXPECT_TRUE(o.VirtualClock());
    EXPECT_FALSE(ParseOptions({}).options.VirtualClock());  // a window in real time

    // Each text is searched for inside the error, so only the part naming the culprit is fixed.
    // 1e308 is a valid number but out of range, while "soon" is no number at all; 5184001 is one
    // frame over the limit.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } bad[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--seconds", "soon"}, "'soon'"},
        {{"--seconds", "1e308"}, "from 0 to 86400, not '1e308'"},
        {{"--frames", "5184001"}, "from 0 to 5184000"},
        {{"--time", "yesterday"}, "'yesterday'"},
        {{"--size", "540"}, "'540'"},
        {{"--renderer", "vulkan"}, "'vulkan'"},
        {{"--seed", "1e3"}, "'1e3'"},
        {{"--fullscreen"}, "'--fullscreen'"},
    };
    for (const auto& c : bad) {
        const auto parsed = ParseOptions(c.args);
        // Arguments wrongly accepted leave the error empty, the search finds nothing and the case
        // fails.
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    }
}

TEST(ParseIsoTimeTest, ZonesAndForms) {
    // An offset is subtracted to reach UTC: 19:00 at +07:00 and 07:30 at -04:30 are both 12:00.
    // Without a zone the time counts as UTC, and a date alone means midnight, 43200 seconds before
    // noon. Failure needs an empty optional because 0 is a valid time.
    const struct {
        const char* text;
        std::optional<int64_t> unix;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-03-01T12:00:00Z", 1772366400},
        {"2026-03-01T19:00:00+07:00", 1772366400},
        {"2026-03-01T07:30:00-04:30", 1772366400},
        {"2026-03-01 12:00:00", 1772366400},
        {"2026-03-01T12:00", 1772366400},
        {"2026-03-01", 1772323200},
        {"2024-02-29T00:00:00Z", 1709164800},
        {"2026-02-29T00:00:00Z", std::nullopt},  // not a leap year
        {"2026-03-01T24:00:00Z", std::nullopt},
        {"2026-03-01T12:00:00+7", std::nullopt},
        {"2026-3-1", std::nullopt},
        {"2026-03-01T12:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIsoTime(c.text), c.unix) << c.text;
}

TEST(ParseScriptTest, CommandsCommentsAndNumberedErrors) {
    const Script good = ParseScript(
        "# a comment\n"
        "tap 540 1570\n"
        "\n"
        "  tap-node Showcase/TapButton   # trailing comment\r\n"
        "wait 0.5\n"
        "frames 3\n"
        "screenshot out.png 270x480\n"
        "screenshot plain.png\n"
        "pause\nresume\nquit",
        "s.txt");
    // The message is evaluated only when the check fails, and then errors[0] exists.
    ASSERT_TRUE(good.errors.empty()) << good.errors[0];
    ASSERT_EQ(good.commands.size(), 9u);
    EXPECT_EQ(good.commands[0].op, ScriptOp::Tap);
    EXPECT_EQ(good.commands[0].line, 2);
    EXPECT_EQ(good.commands[0].x, 540);
    EXPECT_EQ(good.commands[0].y, 1570);
    EXPECT_EQ(good.commands[1].op, ScriptOp::TapNode);
    EXPECT_EQ(good.commands[1].text, "Showcase/TapButton");
    EXPECT_EQ(good.commands[1].line, 4);
    EXPECT_EQ(good.commands[2].seconds, 0.5);
    EXPECT_EQ(good.commands[3].frames, 3);
    EXPECT_EQ(good.commands[4].width, 270);
    // Width 0 marks a screenshot for which the script gave no size.
    EXPECT_EQ(good.commands[5].width, 0);
    EXPECT_EQ(good.commands[8].op, ScriptOp::Quit);

    // Parsing goes on past a bad line, so one pass reports all eight and still keeps the good
    // ninth command under its own line number. The argument count is checked before the values:
    // "tap 1" fails on the count, "tap a b" on the numbers.
    const Script bad = ParseScript(
        "tap 1\n"
        "tap a b\n"
        "wait -1\n"
        "frames 2.5\n"
        "screenshot a.png big\n"
        "pause now\n"
        "jump 3\n"
        "tap-node\n"
        "frames 1\n",
        "bad.txt");
    const std::vector<std::string> want = {
        "bad.txt:1: tap takes 2 arguments",
        "bad.txt:2: tap wants two numbers (canvas units)",
        "bad.txt:3: wait wants a number of seconds from 0 to 86400",
        "bad.txt:4: frames wants a whole number from 0 to 5184000",
        "bad.txt:5: screenshot size wants WIDTHxHEIGHT",
        "bad.txt:6: pause takes 0 arguments",
        "bad.txt:7: unknown command 'jump'",
        "bad.txt:8: tap-node takes 1 argument",
    };
    EXPECT_EQ(bad.errors, want);
    ASSERT_EQ(bad.commands.size(), 1u);
    EXPECT_EQ(bad.commands[0].line, 9);
}

// What a script may hold: each limit refused with its name, before anything
// runs (a huge wait once ran no frames at all; ten thousand commands of a
// day each would keep a run busy for ever).
TEST(ParseScriptTest, LimitsAreRefusedWithTheLimitNamed) {
    std::string many;
    // Zero frames take no time, so only the limit on the number of commands can refuse this
    // script.
    for (int i = 0; i < 10001; ++i) many += "frames 0\n";
    std::string longWaits;
    // Each wait is within the limit for one command; only the sum of 120000 seconds is too long,
    // so the error names no line.
    for (int i = 0; i < 3; ++i) longWaits += "wait 40000\n";
    std::string manyBad;
    for (int i = 0; i < 25; ++i) manyBad += "fly\n";
    // Frames count towards the total at 60 a second: 86000 seconds plus 24000 / 60 = 400 makes
    // exactly 86400, which is still allowed. The oversized text is a single comment, so nothing
    // but its size can be refused.
    const struct {
        std::string text;
        std::vector<std::string> errors;
    } cases[] = {
        {"wait 1e12\n", {"s.txt:1: wait wants a number of seconds from 0 to 86400"}},
        {"wait 86400\n", {}},
        {"frames 5184001\n", {"s.txt:1: frames wants a whole number from 0 to 5184000"}},
        {many, {"s.txt:10001: more than 10000 commands, the limit for a script"}},
        {longWaits, {"s.txt: its waits and frames run 120000 s; the limit for a script is 86400 s (a day) of virtual time"}},
        {"wait 86000\nframes 24000\n", {}},  // 86400 s in all
        {std::string(kMaxScriptBytes + 1, '#'), {"s.txt: larger than 1 MiB, the limit for a script"}},
    };
    // The label is cut to 40 characters so that a failure does not print a whole megabyte.
    for (const auto& c : cases) EXPECT_EQ(ParseScript(c.text, "s.txt").errors, c.errors) << c.text.substr(0, 40);
    const Script bad = ParseScript(manyBad, "s.txt");
    ASSERT_EQ(bad.errors.size(), kMaxScriptErrors + 1);
    EXPECT_EQ(bad.errors.back(), "s.txt: 5 more bad lines");
}

}  // namespace
}  // namespace Tovalen::App
