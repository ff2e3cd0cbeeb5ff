// The game's own bridge module over the desktop SDK, booted the way the
// program boots it, with the SDK driven by a behaviour file: start-up waits
// for "init", and adverts play to the game's callbacks.

#include <gtest/gtest.h>

#include <fstream>

#include "Client/Client.h"
#include "Client/Modules/Config/ModConfig.h"
#include "Client/Modules/Vask/ModVask.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/Desktop/DesktopSdk.h"
#include "Tovalen/Engine/Native/Platform.h"

namespace Tovalen::Engine::Native::Desktop {
namespace {
using GameClient::Client;
using Plugin::Json::JObjectPtr;

// Gives an empty archive and drops what is saved, so no test starts from another's progress.
class MemoryArchive final : public GameClient::IArchiveStore {
public:
    std::string GetArchive(bool) override { return "{}"; }
    void SaveArchive(const std::string&, bool) override {}
};

class ClientOverDesktopSdkTest : public ::testing::Test {
protected:
    // Boots with the behaviour file's text; false when start-up did not end in `seconds`.
    bool Boot(const std::string& behaviour, double seconds) {
        std::ofstream(dir / "behaviour.json") << behaviour;
        BehaviourResult loaded = LoadBehaviourFile((dir / "behaviour.json").string());
        EXPECT_TRUE(loaded.behaviour) << loaded.error;
        // An ASSERT cannot be used in a function that returns bool, so the failure is reported
        // above and the function is left here.
        if (!loaded.behaviour) return false;
        // Written before the SDK is built. The start-up test finds is_level 4 from this file in
        // the game's config, although its behaviour file names no config file.
        std::ofstream(dir / "remote-config.json") << R"({"is_level": 4, "ADPolicyEnable": true})";
        AppSettings settings;
        settings.clock = ClockMode::Virtual;
        settings.dataDir = dir.Path();
        app = std::make_unique<App>(platform, settings);
        DesktopSdkDef def;
        def.behaviour = std::move(*loaded.behaviour);
        // Set before the client is built, so the calls its bridge makes from here on go to the
        // desktop SDK.
        SetTransport(*app, std::make_unique<DesktopSdk>(*app, std::move(def)));
        client = std::make_unique<Client>(*app, std::make_shared<MemoryArchive>());
        client->PreLoad();
        client->InitStart([this] { ready = true; }, {});
        // Time is counted in frames at 60 per second: 1.4 s gives 84 frames, 2 s gives 120. The
        // loop ends early once start-up is done.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !ready; ++i) app->Frame();
        return ready;
    }
    // The client goes first, while the App it was built on still exists. The transport is then
    // released before the App, because DesktopSdk was given a reference to it. The App is null if
    // Boot gave up on the behaviour file.
    void TearDown() override {
        client.reset();
        if (app) ReleaseTransport(*app);
    }
    // Goes through Client::Inst, so it is meant for use between Boot and TearDown.
    GameClient::ModVask& Vask() { return *Client::Inst->Vask; }

    Testing::ScratchDir dir;
    Testing::LogCapture log;
    // Declared before app so that it is destroyed after it; the App is built on this object.
    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    std::unique_ptr<Client> client;
    bool ready = false;
};

TEST_F(ClientOverDesktopSdkTest, StartUpWaitsForInitAndTheRemoteFileTunesTheGame) {
    // The answer is due after 1.5 s, about 90 frames, and Boot gives up after 84.
    EXPECT_FALSE(Boot(R"({"config": {"delay": 1.5}})", 1.4)) << "start-up must wait for the init answer";
    // Up to 30 more frames make 114 in all, well past the 90 at which the answer is due.
    for (int i = 0; i < 30 && !ready; ++i) app->Frame();
    ASSERT_TRUE(ready);
    GameClient::ModConfig& config = *Client::Inst->Config;
    EXPECT_EQ(config.is_level, 4);
    EXPECT_TRUE(config.ADPolicyEnable);
    EXPECT_EQ(Vask().GetChannelName(), "desktop");
}

struct Played {
    std::vector<std::string> got;  // "start true", "finish false", "click", "Ad.Start", ...
    // The callback keeps `this`, so the Played object must outlive the advert. A null object is
    // noted as "none", otherwise Status decides: Take("finish") gives "finish true", "finish
    // false" or "finish none".
    GameClient::VaskCallback Take(std::string what) {
        return [this, what](const JObjectPtr& o) {
            got.push_back(what + (o ? (o->At("Status")->OptBool(false) ? " true" : " false") : " none"));
        };
    }
};

struct PlayCase {
    const char* name;
    const char* behaviour;
    bool video;
    std::vector<std::string> expected;
};

// Takes WithParamInterface because the fixture derives from the plain Test class, which has no
// parameters.
class ClientAdPlayTest : public ClientOverDesktopSdkTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ClientAdPlayTest, PlaysToTheGamesCallbacks) {
    const PlayCase& c = GetParam();
    ASSERT_TRUE(Boot(c.behaviour, 2));
    Played played;
    // Events go into the same list as the callbacks, so the test can check the order between the
    // two.
    for (const char* e : {"Ad.Start", "Ad.End"})
        Vask().RegisterEvent(e, GameClient::VaskListener::Of(&played, e, [&played, e](const JObjectPtr&) {
                                 played.got.push_back(e);
                             }));
    // An advert that does not play gives the single entry "start none", so a longer list means the
    // SDK must report ready first.
    const bool shows = c.expected.size() > 1;
    if (c.video) {
        ASSERT_EQ(Vask().IsVideoAdsReady("WinCoin"), shows);
        Vask().ShowVideoAds("WinCoin", played.Take("start"), played.Take("finish"), played.Take("click"));
    } else {
        ASSERT_EQ(Vask().IsInterAdsReady("NextLevel"), shows);
        Vask().ShowInterAds("NextLevel", played.Take("start"), played.Take("finish"), played.Take("click"));
    }
    // Longer than the adverts in the table play, so a late or repeated callback would still land
    // in the list and fail the comparison.
    app->RunSeconds(6);
    EXPECT_EQ(played.got, c.expected);
}

// Events run at once and answers a frame later, so "Ad.End" comes just before the finish.
INSTANTIATE_TEST_SUITE_P(
    BehaviourFile, ClientAdPlayTest,
    ::testing::Values(
        PlayCase{"VideoFinished", R"({"config": {"delay": 0}, "ads": {"video": "finish", "videoSeconds": 2}})", true,
                 {"Ad.Start", "start true", "Ad.End", "finish true"}},
        PlayCase{"VideoAborted",
                 R"({"config": {"delay": 0}, "ads": {"video": "abort", "abortAfter": 1, "click": true}})", true,
                 {"Ad.Start", "start true", "click true", "Ad.End", "finish false"}},
        PlayCase{"Interstitial", R"({"config": {"delay": 0}, "ads": {"interSeconds": 2}})", false,
                 {"Ad.Start", "start true", "Ad.End", "finish true"}},
        PlayCase{"VideoNotReady", R"({"config": {"delay": 0}, "ads": {"videoReady": false}})", true, {"start none"}}),
    [](const ::testing::TestParamInfo<PlayCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Tovalen::Engine::Native::Desktop
