/*
 * Starts a client on a French device over the text tables built from the project's data files.
 * ShippedTables builds the database on its first call and shares it with every later test in the
 * program. SetUp hands it to the localisation module and preloads the client; tests that need the
 * per-frame tick call StartUp as well. The module's table pointer is static, so TearDown clears it
 * for the next test.
 */
#pragma once
// A headless client whose localisation module reads the shipped text table,
// on a device whose language the test sets.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Client/Client.h"
#include "Client/Table/TableAccess.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Tools/Tables/TableBuild.h"

namespace Tovalen::Testing {

// game.db built once per test program from data/*.jsonl.
inline std::shared_ptr<GameClient::TableAccess> ShippedTables() {
    // Declared before the tables so that it is destroyed after them; the folder then outlasts the
    // fixture's own handle on the database.
    static ScratchDir dir;
    static std::shared_ptr<GameClient::TableAccess> tables = [] {
        std::vector<std::filesystem::path> sources;
        for (const auto& entry : std::filesystem::directory_iterator(TOVALEN_DATA_DIR))
            if (entry.path().extension() == ".jsonl") sources.push_back(entry.path());
        const std::string error = Tools::Tables::BuildTables(dir / "game.db", sources);
        // The builder returns its error as text, empty on success. ASSERT_EQ would not compile
        // here because the lambda returns a value.
        EXPECT_EQ(error, "");
        return std::make_shared<GameClient::TableAccess>(dir / "game.db");
    }();
    return tables;
}

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        platform.language = "fr";
        platform.region = "FR";
        app = std::make_unique<Engine::App>(platform, settings);
        // The tables must be set before PreLoad, which is when the module reads its texts.
        GameClient::ModLocalization::SetTables(ShippedTables());
        client = std::make_unique<GameClient::Client>(*app);
        client->PreLoad();
    }
    void TearDown() override {
        client.reset();
        GameClient::ModLocalization::SetTables(nullptr);
    }

    // Runs the start-up stages to the ready state (the per-frame tick runs
    // only then).
    void StartUp() {
        bool done = false;
        client->InitStart([&done] { done = true; }, {});
        for (int i = 0; i < 20 && !done; ++i) app->Frame();
        ASSERT_TRUE(done);
    }
    void SetDeviceLanguage(const std::string& language, const std::string& region = "") {
        // Both overrides are set each time, so leaving out the region replaces the one from an
        // earlier call.
        app->GetDevice().SetLanguageOverride(language);
        app->GetDevice().SetRegionOverride(region);
    }
    GameClient::ModLocalization& Local() { return *client->Localization; }

    ScratchDir scratch;
    LogCapture logs;
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<GameClient::Client> client;
};

}  // namespace Tovalen::Testing
