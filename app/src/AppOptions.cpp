/*
 * Turns the command line into an AppOptions, or into one error text for the first thing wrong with
 * it. ParseOptions walks the words once, handing values to the small parsers above it, which
 * return none rather than guess at a malformed text. Rules between options are checked after the
 * walk, so the order of the words does not matter to them.
 */
#include "AppOptions.h"

#include <charconv>
#include <cmath>

#include "Client/Modules/Level/ModLevel.h"
#include "Sweep.h"
#include "Tovalen/Plugin/Util/DateTime.h"

namespace Tovalen::App {
namespace {

// Taken from the level module so that the check of --autoplay-from and its error text follow the
// game's own highest level.
constexpr int kLadderLevels = GameClient::ModLevel::MaxLevel;

// Reads a number that must fill the whole text, whatever the locale. Being built on from_chars, it
// takes no leading space or '+', and for an unsigned type no '-'.
template <typename T>
std::optional<T> Number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The first test catches an empty text, a non-number and a value too large for T; the second
    // catches leftovers, such as "12x", or "3.5" read as an int.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Exactly `digits` decimal digits at text[pos].
std::optional<int> Digits(std::string_view text, size_t pos, size_t digits) {
    // Keeps the loop within the text, so callers may ask for positions past its end and simply get
    // none. Signs and spaces are refused as well, which a general number parser might let through.
    if (pos + digits > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// Reads a date, then optionally a time, seconds and a zone, all at fixed columns: "2026-03-01",
// "2026-03-01T12:00", "2026-03-01 12:00:30Z". pos marks the first character not yet read. A date
// alone means midnight, and a zone can only follow a time. Fractions of a second are refused.
std::optional<int64_t> ParseIsoTime(std::string_view text) {
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // The digit tests must come first: a day found at columns 8 and 9 proves the text has at least
    // ten characters, so reading columns 4 and 7 stays in range.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    int64_t offset = 0;
    size_t pos = 10;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        const auto h = Digits(text, pos + 1, 2), m = Digits(text, pos + 4, 2);
        // The same order matters here: the minutes found after the colon prove that the colon's
        // column exists.
        if (!h || !m || text[pos + 3] != ':') return std::nullopt;
        hour = *h;
        minute = *m;
        // Steps over the separator, two hour digits, the colon and two minute digits, from column
        // 10 to 16.
        pos += 6;
        if (pos < text.size() && text[pos] == ':') {
            const auto s = Digits(text, pos + 1, 2);
            if (!s) return std::nullopt;
            second = *s;
            pos += 3;
        }
        if (pos < text.size()) {
            // The suffix has to end the text, so "12:00Zx" is refused instead of being cut short.
            if (text[pos] == 'Z' && pos + 1 == text.size()) {
                pos += 1;
            } else if ((text[pos] == '+' || text[pos] == '-') && pos + 6 == text.size() && text[pos + 3] == ':') {
                const auto oh = Digits(text, pos + 1, 2), om = Digits(text, pos + 4, 2);
                // Checked here because the offset never reaches DateTime::Make; the fields of the
                // date and time do, and are left to it.
                if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
                // Zones ahead of UTC count as positive seconds: "+02:00" gives 7200, "-05:30"
                // gives -19800.
                offset = (text[pos] == '+' ? 1 : -1) * (*oh * 3600 + *om * 60);
                pos += 6;
            } else {
                return std::nullopt;
            }
        }
    }
    const auto date = Plugin::Util::DateTime::Make(*year, *month, *day, hour, minute, second);
    if (!date) return std::nullopt;
    // Subtracting the offset brings local time back to UTC: 14:00:00+02:00 is 14:00 less 7200
    // seconds, the same moment as 12:00:00Z. Without a suffix the offset is 0, so the time is read
    // as if it ended in Z.
    return date->WallSeconds() - offset;
}

// Splits at the first small 'x' and wants a whole number on each side: "540x960" gives 540 and
// 960, while "540x", "540X960" and "540x960x2" give none. Each side may be 1 to 16384.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = Number<int>(text.substr(0, x)), h = Number<int>(text.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::pair{*w, *h};
}

// The limits and defaults here are plain text, so a change to a check in ParseOptions or to a
// default has to be repeated here by hand.
const char* UsageText() {
    return "usage: tovalen-pour [options]\n"
           "  --headless            no display: off-screen rendering, virtual clock\n"
           "  --showcase            the engine showcase instead of the game\n"
           "  --data-dir DIR        saved state folder (one run at a time: a second gets status 4)\n"
           "  --assets DIR          the assets folder\n"
           "  --tables FILE         the data tables (default: the build's game.db)\n"
           "  --seconds S           run S seconds of virtual time (at most 86400), then quit\n"
           "  --frames N            run N frames (at most 5184000), then quit\n"
           "  --seed N              random seed\n"
           "  --time ISO8601        virtual device time (e.g. 2026-03-01T12:00:00Z)\n"
           "  --script FILE         run the commands in FILE (tap X Y, tap-node PATH,\n"
           "                        wait SECONDS, frames N, screenshot FILE [WxH],\n"
           "                        pause, resume, quit)\n"
           "  --screenshot FILE     PNG of the last frame at exit\n"
           "  --screenshot-size WxH its size (default: the window's)\n"
           "  --ui-dump FILE        the scene as JSON at exit\n"
           "  --sdk-config FILE     desktop SDK behaviour (adverts, store, sign-in answers)\n"
           "  --autoplay N          the solver plays N ladder levels through the windows;\n"
           "                        each window's first frame goes beside --screenshot\n"
           "  --autoplay-pet N      enter the pet mode from the gameplay screen and play N pet\n"
           "                        levels through their windows, sleeps waited out on the\n"
           "                        virtual clock\n"
           "  --autoplay-from N     with --autoplay: start at ladder level N (1 to 1115)\n"
           "  --sweep ROWS          play table rows to their win on the board by taps, a line\n"
           "                        a row: ladder[:A-B][/STEP], curtain[:A-B][/STEP],\n"
           "                        curtain/family, special[:A-B][/STEP], special/layout;\n"
           "                        may be given more than once\n"
           "  --layout-check        every board the game deals, laid out on the gameplay\n"
           "                        screen's HUD at 9:16, 9:20 and 3:4: fails on a tube that\n"
           "                        meets a HUD widget, the banner or the screen's edge\n"
           "  --allow-refused       with --autoplay or --sweep: a pour the board refuses is\n"
           "                        made in the level's model instead of failing the run\n"
           "  --draw-every-frame    headless: paint every frame, not only the pictures asked for\n"
           "  --size WxH            window pixels (default 540x960)\n"
           "  --renderer NAME       auto (GLES2 in a window, software headless), gles2\n"
           "                        or software\n"
           "  --board [LEVEL]       play the board of LEVEL (default 1) instead of the showcase\n"
           "  --special N           with --board: special cup level N\n"
           "  --curtain             with --board (level 301 on): a curtain level now\n"
           "  --color-symbols       a symbol on every liquid layer (colour-blind aid)\n"
           "  --help\n"
           "exit status: 0 fine, 1 something failed, 2 bad command line, script or --sdk-config,\n"
           "3 no window or renderer, 4 the data folder is in use by another run\n";
}

// Stops at the first error, and the options read before it stay set, so the error has to be looked
// at before the options. A repeated option overwrites its earlier value, except --sweep, which
// adds to a list. --help does not end the walk: a bad word after it is still an error.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    AppOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again as an option. The word is taken even when it starts with '-', which is how
        // "--seconds -1" gets to the range check and its clearer message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--showcase") {
            o.showcase = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir") {
            // When the value is missing the error is already set, and the break leaves the loop
            // over the arguments. The other options that take a value rely on the same pattern.
            if (!value(o.dataDir)) break;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) break;
        } else if (arg == "--tables") {
            if (!value(o.tablesFile)) break;
        } else if (arg == "--script") {
            if (!value(o.scriptFile)) break;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotFile)) break;
        } else if (arg == "--ui-dump") {
            if (!value(o.uiDumpFile)) break;
        } else if (arg == "--sdk-config") {
            if (!value(o.sdkConfigFile)) break;
        } else if (arg == "--seconds") {
            if (!value(v)) break;
            const auto s = Number<double>(v);
            // from_chars also accepts "inf" and "nan". A NaN is neither below 0 nor above the
            // maximum, so without isfinite it would pass the range check.
            if (!s || !std::isfinite(*s) || *s < 0 || *s > kMaxRunSeconds) {
                result.error = "--seconds wants a number of seconds from 0 to 86400, not '" + v + "'";
                break;
            }
            o.seconds = *s;
        } else if (arg == "--frames") {
            if (!value(v)) break;
            const auto n = Number<int>(v);
            if (!n || *n < 0 || *n > kMaxRunFrames) {
                result.error = "--frames wants a whole number from 0 to 5184000, not '" + v + "'";
                break;
            }
            o.frames = *n;
        } else if (arg == "--autoplay") {
            if (!value(v)) break;
            const auto n = Number<int>(v);
            // At least 1, so the checks after the loop can take a plain true value to mean that
            // the option was given.
            if (!n || *n < 1) {
                result.error = "--autoplay wants a number of levels, not '" + v + "'";
                break;
            }
            o.autoplay = *n;
        } else if (arg == "--autoplay-pet") {
            if (!value(v)) break;
            const auto n = Number<int>(v);
            if (!n || *n < 1) {
                result.error = "--autoplay-pet wants a number of pet levels, not '" + v + "'";
                break;
            }
            o.autoplayPet = *n;
        } else if (arg == "--autoplay-from") {
            if (!value(v)) break;
            const auto n = Number<int>(v);
            if (!n || *n < 1 || *n > kLadderLevels) {
                result.error = "--autoplay-from wants a ladder level from 1 to " + std::to_string(kLadderLevels) +
                               ", not '" + v + "'";
                break;
            }
            o.autoplayFrom = *n;
        } else if (arg == "--sweep") {
            if (!value(v)) break;
            std::string why;
            // Parsed here only to refuse a bad text while the command line is read; what is kept
            // is the text itself, in the order given.
            if (!ParseSweep(v, why)) {
                result.error = why;
                break;
            }
            o.sweeps.push_back(v);
        } else if (arg == "--layout-check") {
            o.layoutCheck = true;
        } else if (arg == "--allow-refused") {
            o.allowRefused = true;
        } else if (arg == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (arg == "--seed") {
            if (!value(v)) break;
            // Read as unsigned, so the full 64-bit range is accepted and a minus sign is refused.
            const auto n = Number<uint64_t>(v);
            if (!n) {
                result.error = "--seed wants a whole number, not '" + v + "'";
                break;
            }
            o.seed = *n;
        } else if (arg == "--time") {
            if (!value(v)) break;
            o.deviceTime = ParseIsoTime(v);
            if (!o.deviceTime) {
                result.error = "--time wants an ISO 8601 time such as 2026-03-01T12:00:00Z, not '" + v + "'";
                break;
            }
        } else if (arg == "--size" || arg == "--screenshot-size") {
            if (!value(v)) break;
            // Both sizes share one set of rules; arg then chooses which pair of fields receives
            // the result and which name the error shows.
            const auto size = ParseSize(v);
            if (!size) {
                result.error = arg + " wants WIDTHxHEIGHT, not '" + v + "'";
                break;
            }
            (arg == "--size" ? o.windowWidth : o.screenshotWidth) = size->first;
            (arg == "--size" ? o.windowHeight : o.screenshotHeight) = size->second;
        } else if (arg == "--board") {
            // Set before looking further, so a bare --board, or one followed by another option as
            // in "--board --curtain", plays level 1.
            o.boardLevel = 1;
            // The level is optional: the next word counts only when it is a number.
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                // A following word without a leading '-' is consumed as the level: "--board 12"
                // gives 12, and "--board abc" ends in the error below.
                const auto n = Number<int>(args[++i]);
                if (!n || *n < 1) {
                    result.error = "--board wants a level number of 1 or more, not '" + args[i] + "'";
                    break;
                }
                o.boardLevel = static_cast<int>(*n);
            }
        } else if (arg == "--special") {
            if (!value(v)) break;
            const auto n = Number<int>(v);
            if (!n || *n < 1) {
                result.error = "--special wants a special level number of 1 or more, not '" + v + "'";
                break;
            }
            o.specialLevel = *n;
        } else if (arg == "--curtain") {
            o.curtain = true;
        } else if (arg == "--color-symbols") {
            o.colorSymbols = true;
        } else if (arg == "--renderer") {
            if (!value(v)) break;
            using Engine::Backend::Sdl::RenderDriver;
            if (v == "auto") o.driver = RenderDriver::Auto;
            else if (v == "gles2") o.driver = RenderDriver::Gles2;
            else if (v == "software") o.driver = RenderDriver::Software;
            else {
                result.error = "--renderer wants auto, gles2 or software, not '" + v + "'";
                break;
            }
        } else {
            // Also reached by stray words that belong to no option, since nothing is accepted by
            // position.
            result.error = "unknown option '" + arg + "'";
            break;
        }
    }
    // The checks from here on run only when no error is set, so the first error found is the one
    // reported.
    if (result.error.empty() && o.autoplay && o.autoplayPet)
        result.error = "--autoplay and --autoplay-pet are two runs: give one";
    // Needs a board to lay out, so level 1 is filled in unless --board named one. Levels given are
    // at least 1, so a false value can only mean that none was.
    if (result.error.empty() && o.layoutCheck) {
        if (o.autoplay || o.autoplayPet || !o.sweeps.empty()) result.error = "--layout-check lays the board out alone: not with --autoplay or --sweep";
        else if (!o.boardLevel) o.boardLevel = 1;
    }
    if (result.error.empty() && !o.sweeps.empty()) {
        if (o.autoplay || o.autoplayPet) result.error = "--sweep plays the board alone: not with --autoplay";
        else if (!o.boardLevel) o.boardLevel = 1;  // the sweeps play on the board alone
    }
    return result;
}

}  // namespace Tovalen::App
