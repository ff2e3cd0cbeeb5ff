// tovalen-pour: the game program: the client on the engine and the game's
// screens; autoplay, row sweeps, the board alone and the showcase on request.

#include <cstdio>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "Autoplay.h"
#include "AutoplayPet.h"
#include "Runner.h"
#include "LayoutCheck.h"
#include "Sweep.h"

int main(int argc, char** argv) {
    using namespace Tovalen::App;
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tovalen-pour: %s\n%s", parsed.error.c_str(), UsageText());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Runner runner(parsed.options);
    if (!runner.LoadScript()) return 2;
    if (!runner.LockDataFolder()) return 4;  // another run holds the data folder
    if (!runner.Start()) return 3;
    if (parsed.options.autoplay) return RunAutoplay(runner);
    if (parsed.options.autoplayPet) return RunAutoplayPet(runner);
    if (!parsed.options.sweeps.empty()) return RunSweeps(runner);
    if (parsed.options.layoutCheck) return RunLayoutCheck(runner);
    return runner.RunToEnd();
}
