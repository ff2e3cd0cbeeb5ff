/*
 * Builds the window framework for one test from a scripted platform, a virtual clock, a fake
 * renderer and a decoder that only reports sizes. The constructor goes from app to assets to
 * UIManager, because each step needs the earlier ones, and then launches the game's windows. Tests
 * show and close windows through ui and move time on with Frames or Seconds, since animations and
 * delayed closing need frames to pass.
 */
#pragma once
// The game's windows over the shipped assets: a virtual-clock app, a scene
// updated after every app frame and the framework with the game launched.

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "../../engine/scene/SceneFakes.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/UILauncher.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI::Testing {

// Pictures at the size their SVG states, with no pixels worth drawing.
class SizeOnlyDecoder : public Engine::Render::IImageDecoder {
public:
    // The requested size is ignored and the first width and height pair in whole digits is used;
    // without one the decode fails with nullopt. A picture stating 120 by 40 becomes 120 * 40 * 4
    // = 19200 zero bytes.
    std::optional<Engine::Render::Image> Decode(std::string_view bytes, int, int) override {
        static const std::regex size(R"re(width="(\d+)"\s+height="(\d+)")re");
        std::match_results<std::string_view::const_iterator> m;
        if (!std::regex_search(bytes.begin(), bytes.end(), m, size)) return std::nullopt;
        Engine::Render::Image img;
        img.width = std::stoi(m[1].str());
        img.height = std::stoi(m[2].str());
        img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 0);
        return img;
    }
};

class GameUIFixture : public testing::Test {
protected:
    GameUIFixture() {
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        app = std::make_unique<Engine::App>(platform, settings);
        Engine::AssetsDef def;
        def.renderer = &renderer;
        def.decoder = &decoder;
        assets = std::make_unique<Engine::Assets>(def);
        ui = std::make_unique<Engine::UIManager>(*app, scene, *assets);
        UILauncher::Launch(*ui);
    }
    // The UIManager was built on the assets, so it goes first, and both go while the scene,
    // renderer and decoder are still alive.
    ~GameUIFixture() override {
        ui.reset();
        assets.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame();
            scene.Update(1.0f / 60);
            // Destroyed nodes are flushed every frame, so they do not linger into the next one.
            scene.FlushDestroyed();
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.5 s is 30 frames and 0.3 s is 18, even if the
    // product lands just below a whole number.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    ::Tovalen::Testing::ScratchDir scratch;
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    Engine::Testing::FakeRenderer renderer;
    SizeOnlyDecoder decoder;
    Engine::Scene scene;
    std::unique_ptr<Engine::Assets> assets;
    std::unique_ptr<Engine::UIManager> ui;
};

}  // namespace Tovalen::GameUI::Testing
