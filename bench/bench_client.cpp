// The client's start-up and saving: booting to ready (every stage of every
// module in the roster, the data tables opened and read, the saved document
// read and decrypted from a data folder on disk) with and without the headless program around it, and a
// full save of a save-sized document (republish, compact text, encrypt,
// crash-safe write, backup timer).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "BenchDocs.h"
#include "Client/Client.h"
#include "Client/Modules/Localization/ModLocalization.h"
#include "Client/Table/TableAccess.h"
#include "Runner.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace Tovalen;
using GameClient::Client;

// A data folder in the build tree (a real disk, as the game's is), holding
// the 64 KB document as the game writes it.
class SavedFolder {
public:
    SavedFolder() {
        std::random_device rd;
        path_ = fs::path(TOVALEN_BENCH_SCRATCH) / ("bench-client-" + std::to_string(rd()));
        fs::create_directories(path_);
        Plugin::Security::AESKey::SetAssetRoot(TOVALEN_ASSETS_DIR);
        text_ = Bench::SaveLikeDocumentText(64 * 1024);
        Plugin::Util::WriteFileAtomic(path_ / "AllModInfo", Plugin::Security::AESUtil::DefaultEncrypt(text_));
    }
    ~SavedFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    const std::string& Text() const { return text_; }

private:
    fs::path path_;
    std::string text_;
};

void Quiet() {
    Client::LogEnable = false;
    Plugin::Util::SetLogSink([](Plugin::Util::LogLevel, std::string_view) {});
}

bool CheckTables(benchmark::State& state) {
    if (fs::exists(TOVALEN_GAME_DB)) return true;
    state.SkipWithError("game.db missing: build the game_db target");
    return false;
}

void BM_ClientBootToReady(benchmark::State& state) {
    Quiet();
    if (!CheckTables(state)) return;
    SavedFolder folder;
    Engine::AppSettings settings;
    settings.clock = Engine::ClockMode::Virtual;
    settings.dataDir = folder.Path();
    int frames = 0;
    for (auto _ : state) {
        Engine::ScriptedPlatform platform;
        Engine::App app(platform, settings);
        auto tables = std::make_shared<GameClient::TableAccess>(TOVALEN_GAME_DB);
        GameClient::ModLocalization::SetTables(tables);
        Client client(app);
        bool ready = false;
        client.PreLoad();
        client.Item->Tables = tables.get();
        client.Icon->Tables = tables.get();
        client.InitStart([&ready] { ready = true; }, {});
        frames = 0;
        while (!ready && frames < 1000) {
            app.Frame();
            ++frames;
        }
        if (!ready || client.AllModInfo->Count() == 0) state.SkipWithError("did not boot with the saved document");
    }
    state.counters["frames"] = frames;
    GameClient::ModLocalization::SetTables(nullptr);
}
BENCHMARK(BM_ClientBootToReady)->Unit(benchmark::kMillisecond);

// tovalen-pour --headless up to the client being ready: SDL's off-screen
// window, the software renderer, text, audio, assets, the showcase scene.
void BM_HeadlessProgramBootToReady(benchmark::State& state) {
    Quiet();
    if (!CheckTables(state)) return;
    SavedFolder folder;
    App::AppOptions options;
    options.headless = true;
    options.dataDir = folder.Path().string();
    std::unique_ptr<App::Runner> runner;
    for (auto _ : state) {
        state.PauseTiming();  // tearing the last one down is not start-up
        runner.reset();
        state.ResumeTiming();
        runner = std::make_unique<App::Runner>(options);
        if (!runner->Start()) {
            state.SkipWithError("no off-screen window");
            break;
        }
        for (int i = 0; i < 1000 && !Client::IsInited(); ++i) runner->RunFrames(1);
        if (!Client::IsInited()) state.SkipWithError("did not boot");
    }
}
BENCHMARK(BM_HeadlessProgramBootToReady)->Unit(benchmark::kMillisecond);

void BM_SaveAllInfo64KB(benchmark::State& state) {
    Quiet();
    SavedFolder folder;
    Engine::ScriptedPlatform platform;
    Engine::AppSettings settings;
    settings.clock = Engine::ClockMode::Virtual;
    settings.dataDir = folder.Path();
    Engine::App app(platform, settings);
    Client client(app);
    client.PreLoad();
    client.InitStart({}, {});
    for (int i = 0; i < 100 && !Client::IsInited(); ++i) app.Frame();
    if (client.AllModInfo->ToString().size() < 60 * 1024) {
        state.SkipWithError("the document did not load");
        return;
    }
    for (auto _ : state) {
        client.SaveAllInfo();
        // A frame between saves, as in the game: it frees the cancelled backup timer.
        state.PauseTiming();
        app.Frame();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Text().size()));
}
BENCHMARK(BM_SaveAllInfo64KB)->Unit(benchmark::kMicrosecond);

// The save's two halves: the text to store (compact JSON, then encrypted)
// and the crash-safe write of it (temporary file, fsync, rename, folder fsync).
void BM_SaveText64KB(benchmark::State& state) {
    Quiet();
    SavedFolder folder;
    const Plugin::Json::JObjectPtr doc = Plugin::Json::JObject::OptParse(folder.Text());
    for (auto _ : state) benchmark::DoNotOptimize(Plugin::Security::AESUtil::DefaultEncrypt(doc->ToString()));
}
BENCHMARK(BM_SaveText64KB)->Unit(benchmark::kMicrosecond);

void BM_SaveWrite64KB(benchmark::State& state) {
    Quiet();
    SavedFolder folder;
    const std::string cipher = Plugin::Security::AESUtil::DefaultEncrypt(folder.Text());
    for (auto _ : state) benchmark::DoNotOptimize(Plugin::Util::WriteFileAtomic(folder.Path() / "AllModInfo", cipher));
}
BENCHMARK(BM_SaveWrite64KB)->Unit(benchmark::kMicrosecond);

}  // namespace
