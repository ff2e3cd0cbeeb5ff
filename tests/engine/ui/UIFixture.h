/*
 * Gives UI tests a working UIManager and a way to advance time by whole frames. The constructor
 * builds app, assets and manager in that order, and Frames then drives app and scene together.
 */
#pragma once
// A window framework over a scratch assets root, a virtual-clock app and a
// scene that is updated after every app frame, as the game does.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::Engine::Testing {

class UIFixture : public testing::Test {
protected:
    UIFixture() {
        AppSettings settings;
        settings.clock = ClockMode::Virtual;
        settings.dataDir = scratch.Path() / "data";
        app = std::make_unique<App>(platform, settings);
        AssetsDef def;
        def.root = (scratch.Path() / "assets").string();
        // The root folder is made before Assets is built on it.
        std::filesystem::create_directories(def.root);
        assets = std::make_unique<Assets>(def);
        ui = std::make_unique<UIManager>(*app, scene, *assets);
    }
    ~UIFixture() override {
        // ui was built on the app, scene and assets, so it goes first, while they still exist.
        ui.reset();
        assets.reset();
    }

    void WriteAsset(const std::string& rel, const std::string& text) {
        const auto path = scratch.Path() / "assets" / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame();
            scene.Update(1.0f / 60);
            // Clears nodes destroyed outside Update too, before the next frame starts.
            scene.FlushDestroyed();
        }
    }
    // Rounds to the nearest frame: 0.26 s is 15.6 and runs 16.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    ::Tovalen::Testing::ScratchDir scratch;
    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    Scene scene;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<UIManager> ui;
};

}  // namespace Tovalen::Engine::Testing
