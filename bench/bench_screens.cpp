// The game's own screens, headless with the software renderer: booting the
// program to the gameplay screen (the client's every stage, every window
// loaded, the start window and the board built; the start window's
// deliberate waits are left out: the half second before loading is not
// timed and the splash wait is cut short by the splash advert's end),
// and one frame of the gameplay screen while a pour runs (scene update,
// draw-list building, software drawing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "Client/Client.h"
#include "Runner.h"
#include "Tovalen/Plugin/Util/Log.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Game/Window_Game.h"

namespace {
namespace fs = std::filesystem;
using namespace Tovalen;

constexpr int kFrames = 40;  // the tilt, the stream and the rising liquid
constexpr const char* kTube = "UIRoot/Bottom/Window_Game/Content/Board/Main/";

fs::path Scratch() {
    std::random_device rd;
    return fs::path(TOVALEN_BENCH_SCRATCH) / ("bench-screens-" + std::to_string(rd()));
}

App::AppOptions Options(const fs::path& data) {
    App::AppOptions o;
    o.headless = true;
    o.driver = Engine::Backend::Sdl::RenderDriver::Software;
    o.dataDir = data.string();
    o.assetsDir = TOVALEN_ASSETS_DIR;
    o.tablesFile = TOVALEN_GAME_DB;
    return o;
}

struct Boot {
    int frames = 0;      // until the gameplay screen shows; 0 when it never does
    int waitFrames = 0;  // of those, the start window's deliberate wait before loading
};

// With a state, the deliberate wait before loading begins is left out of
// the timing (the splash wait after it is cut by the splash advert's end).
Boot BootToGame(App::Runner& runner, benchmark::State* state = nullptr) {
    Boot boot;
    if (!runner.Start()) return boot;
    bool advertEnded = false;
    for (int i = 1; i <= 2000; ++i) {
        GameClient::Client* client = GameClient::Client::Inst;
        const bool waiting = client && client->InitProgress == 0 && !GameClient::Client::IsInited();
        if (waiting) {
            ++boot.waitFrames;
            if (state) state->PauseTiming();
        }
        runner.RunFrames(1);
        if (waiting && state) state->ResumeTiming();
        if (!advertEnded && GameClient::Client::IsInited()) {
            advertEnded = true;
            runner.GetClient().Event->SendEvent(GameClient::EventEnum::SplashAdRefresh, {true});
        }
        if (runner.GetUi().IsOpen(GameUI::ToInt(GameUI::WindowEnum::Game))) {
            boot.frames = i;
            return boot;
        }
    }
    return boot;
}

void Quiet() {
    GameClient::Client::LogEnable = false;
    Plugin::Util::SetLogSink([](Plugin::Util::LogLevel, std::string_view) {});
}

void BM_BootToGameplayScreen(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        const fs::path data = Scratch();
        auto runner = std::make_unique<App::Runner>(Options(data));
        const Boot boot = BootToGame(*runner, &state);
        if (boot.frames == 0) state.SkipWithError("the gameplay screen did not open");
        state.counters["frames"] = boot.frames;
        state.counters["waitFrames"] = boot.waitFrames;
        state.PauseTiming();
        runner.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToGameplayScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GameplayFrameDuringAPour(benchmark::State& state) {
    Quiet();
    const fs::path data = Scratch();
    {
        App::Runner runner(Options(data));
        if (BootToGame(runner).frames == 0) {
            state.SkipWithError("the gameplay screen did not open");
            return;
        }
        runner.RunSeconds(4);  // the first entry's interstitial closes by itself headless
        GameClient::ModGame* game = runner.GetClient().Game;
        int frames = 0;
        for (auto _ : state) {
            // A fresh level 1, then the pour that wins it; its first 40 frames are timed.
            state.PauseTiming();
            game->RestartGame(true, "Bench", false);
            runner.RunFrames(2);
            runner.TapNode(std::string(kTube) + "1");
            runner.RunFrames(1);
            runner.TapNode(std::string(kTube) + "0");
            state.ResumeTiming();
            runner.RunFrames(kFrames);
            frames += kFrames;
        }
        state.SetItemsProcessed(frames);  // frames per second of CPU time
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_GameplayFrameDuringAPour)->Unit(benchmark::kMillisecond);

}  // namespace
