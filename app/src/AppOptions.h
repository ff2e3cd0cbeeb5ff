#pragma once
// The command line of tovalen-pour.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Tovalen/Engine/Backend/Sdl/SdlRenderer.h"

namespace Tovalen::App {

// The longest run a length may ask for, on the command line or in one
// script command: a day of virtual time (at 1/60 s a frame). Headless runs
// go faster than real time, but a mistyped 1e12 would keep one busy for ever.
constexpr double kMaxRunSeconds = 86400;
constexpr int kMaxRunFrames = 86400 * 60;

struct AppOptions {
    bool headless = false;
    bool showcase = false;  // the engine showcase instead of the game's screens
    std::string dataDir;                  // empty: the platform's data folder
    std::string assetsDir;                // empty: TOVALEN_ASSETS or the source tree's
    std::string tablesFile;               // empty: the build's game.db
    std::optional<double> seconds;        // virtual run length
    std::optional<int> frames;
    uint64_t seed = 1;
    std::optional<int64_t> deviceTime;    // Unix seconds, from --time
    std::string scriptFile;
    std::string screenshotFile;           // at exit
    int screenshotWidth = 0;              // 0: the output's size
    int screenshotHeight = 0;
    std::string uiDumpFile;               // at exit
    std::string sdkConfigFile;            // desktop SDK behaviour; empty: the defaults
    std::optional<int> autoplay;          // levels the solver plays (Autoplay.h)
    int autoplayFrom = 0;
    std::optional<int> autoplayPet;       // pet levels autoplay plays (AutoplayPet.h)
    std::vector<std::string> sweeps;      // --sweep: table rows played through the board (Sweep.h)
    bool layoutCheck = false;             // --layout-check: every board on the gameplay screen's HUD (LayoutCheck.h)
    bool allowRefused = false;            // autoplay: a refused pour is made in the model, not a failure                 // the ladder level autoplay starts at (0: where the save is)
    bool drawEveryFrame = false;          // headless: paint every frame as a window run does
    int windowWidth = 540;
    int windowHeight = 960;
    Engine::Backend::Sdl::RenderDriver driver = Engine::Backend::Sdl::RenderDriver::Auto;
    std::optional<int> boardLevel;        // --board: the game's board instead of the showcase
    bool colorSymbols = false;
    int specialLevel = 0;                 // --special N with --board
    bool curtain = false;                 // --curtain with --board
    bool help = false;

    // Fixed-step clock: headless runs and runs with a scripted length.
    bool VirtualClock() const {
        return headless || seconds || frames || autoplay || autoplayPet || !sweeps.empty() || layoutCheck ||
               !scriptFile.empty();
    }
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the line was good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

// "2026-03-01T12:30:00Z", "2026-03-01T12:30:00+07:00", "2026-03-01 12:30:00"
// (no zone: UTC), "2026-03-01" (midnight UTC) → Unix seconds.
std::optional<int64_t> ParseIsoTime(std::string_view text);
// "540x960" → {540, 960}; both positive.
std::optional<std::pair<int, int>> ParseSize(std::string_view text);

}  // namespace Tovalen::App
