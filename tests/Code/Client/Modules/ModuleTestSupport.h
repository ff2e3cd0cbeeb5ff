#pragma once
// A client on a virtual clock with a recording archive, an assets root of
// the test's own (seeded from the shipped files it names) and a fixed device
// clock in UTC, driven to the ready state the way the start window does.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/FileIO.h"

namespace Tovalen::Testing {

class RecordingArchive final : public GameClient::IArchiveStore {
public:
    std::string primary = "{}";
    std::vector<std::string> writes;
    std::string GetArchive(bool backup) override { return backup ? "{}" : primary; }
    void SaveArchive(const std::string& text, bool) override { writes.push_back(text); }
};

class ClientHarness {
public:
    // Copies the shipped asset files named (resource path + extension) into
    // the test's own root, where a test may overwrite or add files.
    explicit ClientHarness(std::vector<std::string> shippedFiles = {}) {
        Plugin::Util::DeviceClock::SetSource([this] { return now; });
        Plugin::Util::DeviceClock::SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(0));
        const std::filesystem::path shipped = Engine::Assets::DefaultRoot();
        for (const std::string& f : shippedFiles) {
            std::filesystem::create_directories((assetsDir.Path() / f).parent_path());
            std::filesystem::copy_file(shipped / f, assetsDir.Path() / f);
        }
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = dataDir.Path();
        app = std::make_unique<Engine::App>(platform, settings);
        archive = std::make_shared<RecordingArchive>();
        NewClient();
    }
    ~ClientHarness() {
        client.reset();
        assets.reset();
        app.reset();
        Plugin::Util::DeviceClock::Reset();
        GameClient::Client::LogEnable = true;
    }
    ClientHarness(const ClientHarness&) = delete;
    ClientHarness& operator=(const ClientHarness&) = delete;

    // A fresh client (the next start of the game) over the same archive.
    void NewClient() {
        client.reset();
        assets.reset();
        Engine::AssetsDef def;
        def.root = assetsDir.Path().string();
        assets = std::make_unique<Engine::Assets>(def);
        client = std::make_unique<GameClient::Client>(*app, archive);
        client->Host.assets = assets.get();
    }

    void WriteAsset(const std::string& file, const std::string& text) {
        Plugin::Util::WriteFileAtomic(assetsDir.Path() / file, text);
    }

    // PreLoad and InitStart until ready; false when start-up stalls.
    bool Boot() {
        client->PreLoad();
        GameClient::Client::LogEnable = true;
        bool done = false;
        client->InitStart([&] { done = true; }, {});
        for (int i = 0; i < 30 && !done; ++i) app->Frame();
        return done;
    }

    // The module's entry in the last document written.
    std::string LastWritten(const std::string& mod) const {
        if (archive->writes.empty()) return "";
        return Plugin::Json::JObject::OptParse(archive->writes.back())->At(mod)->ToString();
    }

    int64_t now = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
    ScratchDir dataDir;
    ScratchDir assetsDir;
    LogCapture logs;
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    std::shared_ptr<RecordingArchive> archive;
    std::unique_ptr<Engine::Assets> assets;
    std::unique_ptr<GameClient::Client> client;
};

}  // namespace Tovalen::Testing
