#pragma once
// A desktop SDK on a virtual-clock App, installed as the App's transport,
// with a proxy that records what reaches the game.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/Desktop/DesktopSdk.h"
#include "Tovalen/Engine/Native/Platform.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine::Native::Desktop::Test {

struct Delivery {
    bool event = false;
    int32_t id = 0;
    std::string name;
    std::string content;
    int64_t frame = 0;  // the App frame it arrived in
};

class RecordingProxy final : public ICallbackProxy {
public:
    explicit RecordingProxy(const App& app) : app_(app) {}
    void onCallback(int32_t id, const std::string& content) override {
        got.push_back({false, id, {}, content, app_.GetTime().FrameCount()});
    }
    void onEvent(const std::string& name, const std::string& content) override {
        got.push_back({true, 0, name, content, app_.GetTime().FrameCount()});
    }

    // The answers to an id, in order.
    std::vector<std::string> Answers(int32_t id) const {
        std::vector<std::string> out;
        for (const Delivery& d : got)
            if (!d.event && d.id == id) out.push_back(d.content);
        return out;
    }
    // The single answer to an id as an object (null for an empty answer); fails the test otherwise.
    Plugin::Json::JObjectPtr Answer(int32_t id) const {
        const auto answers = Answers(id);
        EXPECT_EQ(answers.size(), 1u) << "answers to " << id;
        if (answers.size() != 1 || answers[0].empty()) return nullptr;
        return Plugin::Json::JObject::Parse(answers[0]);
    }
    std::vector<std::string> Events(std::string_view name) const {
        std::vector<std::string> out;
        for (const Delivery& d : got)
            if (d.event && d.name == name) out.push_back(d.content);
        return out;
    }
    std::vector<std::string> Order() const {  // "cb 3", "Ad.Start", ...
        std::vector<std::string> out;
        for (const Delivery& d : got) out.push_back(d.event ? d.name : "cb " + std::to_string(d.id));
        return out;
    }

    std::vector<Delivery> got;

private:
    const App& app_;
};

class SdkFixture : public ::testing::Test {
protected:
    // overlays: a scene (the fixture's) to show them in, waiting for taps unless autoAnswer.
    DesktopSdk& Start(SdkBehaviour behaviour = {}, Scene* overlays = nullptr, bool autoAnswer = true) {
        AppSettings settings;
        settings.clock = ClockMode::Virtual;
        settings.dataDir = dir.Path();
        app = std::make_unique<App>(platform, settings);
        DesktopSdkDef def;
        def.scene = overlays;
        def.autoAnswer = autoAnswer;
        def.behaviour = std::move(behaviour);
        auto owned = std::make_unique<DesktopSdk>(*app, std::move(def));
        sdk = owned.get();
        if (overlays) {  // the program's frame updates its scene; here the test's App does
            app->GetScheduler().AddUpdate([overlays](const Time& t) { overlays->Update(t.DeltaTime()); });
        }
        SetTransport(*app, std::move(owned));
        proxy = std::make_shared<RecordingProxy>(*app);
        sdk->CallVoid("setCallback", {ProxyArg(proxy)});
        return *sdk;
    }
    void TearDown() override {
        if (app) ReleaseTransport(*app);
    }
    void Run(double seconds) { app->RunSeconds(seconds); }

    Testing::ScratchDir dir;
    Testing::LogCapture log;
    Scene scene;  // for tests that pass it: outlives the SDK, which TearDown releases
    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    DesktopSdk* sdk = nullptr;
    std::shared_ptr<RecordingProxy> proxy;
};

}  // namespace Tovalen::Engine::Native::Desktop::Test
