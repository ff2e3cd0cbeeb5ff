/*
 * Drives a client through its life cycle: start-up in stages, loading the saved document,
 * throttled saving, pause, quit and reload. The fixture puts a client with an in-memory archive on
 * an app whose frames advance by hand, and tests append a recording module to the roster between
 * PreLoad and InitStart. Results are read back from that module's call list, the archive's writes
 * and the captured log. Two clocks are in play: `now` is the wall clock in whole seconds and moves
 * when a test assigns it, while running frames or seconds moves the app's own time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/ResourceDefine.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/FallbackTransport.h"
#include "Tovalen/Engine/Native/Platform.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Utility.h"

using namespace Tovalen::GameClient;
using Tovalen::Engine::App;
using Tovalen::Engine::AppSettings;
using Tovalen::Engine::ClockMode;
using Tovalen::Engine::PlatformEventKind;
using Tovalen::Engine::ScriptedPlatform;
using Tovalen::Plugin::Json::JObject;
using Tovalen::Plugin::Json::JObjectPtr;
using Tovalen::Plugin::Util::DeviceClock;

namespace {

// Archive texts set by the test; every write recorded.
class FakeArchive final : public IArchiveStore {
public:
    std::string primary = "{}";
    std::string backup = "{}";
    std::vector<std::string> writes;
    int backupReads = 0;
    std::string GetArchive(bool useBackup) override {
        // Counted so that the loading test can tell "the backup was not needed" from "the backup
        // was read and rejected".
        if (useBackup) ++backupReads;
        return useBackup ? backup : primary;
    }
    void SaveArchive(const std::string& text, bool) override { writes.push_back(text); }
};

// A saving module appended to the roster by the test: records its calls and
// saves {"n": n} (nothing while n is 0).
class ModProbe final : public IModBase {
public:
    ModProbe() : IModBase("ModProbe") {}
    std::vector<std::string> calls;
    JObjectPtr seenInfo;
    int n = 0;
    bool holdInitData = false;
    Callback held;

    void InitData(Callback onDone) override {
        calls.push_back("InitData");
        if (holdInitData) {
            // Keeping the callback leaves the data stage unfinished, so start-up stalls until the
            // test calls `held` itself.
            held = std::move(onDone);
            return;
        }
        IModBase::InitData(std::move(onDone));
    }
    void InitInfo(const JObjectPtr& info, Callback onDone) override {
        calls.push_back("InitInfo");
        // The module is handed the whole document, not just its own entry, and a test compares its
        // text with what the archive held.
        seenInfo = info;
        IModBase::InitInfo(info, std::move(onDone));
    }
    void InitEnd() override {
        calls.push_back("InitEnd");
        IModBase::InitEnd();
    }
    void ResetInfo() override {
        calls.push_back("ResetInfo");
        IModBase::ResetInfo();
    }
    JObjectPtr ToJson() override {
        auto o = JObject::New();
        // With n at 0 the object stays empty, which the client takes as nothing to publish and
        // leaves the stored entry alone.
        if (n != 0) o->Set("n", n);
        return o;
    }
    // Ticks are counted apart from `calls`, because the tests compare that list exactly and frame
    // ticks would flood it.
    void OnUpdate() override { ++updates; }
    void OnApplicationPause(bool p) override { calls.push_back(p ? "Pause" : "Resume"); }
    int updates = 0;
};

class ClientTest : public ::testing::Test {
protected:
    ClientTest() {
        // The source reads `now` through `this` at the time of asking, so assigning the field
        // moves the clock. It must be removed before the fixture goes away.
        DeviceClock::SetSource([this] { return now; });
        DeviceClock::SetTimeZone(std::make_shared<Tovalen::Plugin::Util::FixedTimeZone>(0));
        AppSettings settings;
        settings.clock = ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        app = std::make_unique<App>(platform, settings);
        // Start-up waits for the SDK: these tests want the one that answers at once.
        Tovalen::Engine::Native::SetTransport(*app, std::make_unique<Tovalen::Engine::Native::FallbackTransport>());
        archive = std::make_shared<FakeArchive>();
        client = std::make_unique<Client>(*app, archive);
    }
    ~ClientTest() override {
        // The client was built on a reference to the app, so it goes first. The clock source
        // captures this fixture, and the log switch is static, so both are put back before the
        // next test runs.
        client.reset();
        app.reset();
        DeviceClock::Reset();
        Client::LogEnable = true;
    }

    // PreLoad, with the log switch on whatever the configuration asset says:
    // these tests read the stage lines.
    void PreLoad() {
        client->PreLoad();
        Client::LogEnable = true;
    }

    // The probe's entry in a written document (other modules save too).
    static std::string ProbeEntry(const std::string& written) {
        return JObject::OptParse(written)->At("ModProbe")->ToString();
    }

    // PreLoad with the probe last in the roster, then InitStart to ready.
    void Boot() {
        PreLoad();
        // The roster receives the address of a fixture member. The destructor's body drops the
        // client before any member is destroyed, so the pointer stays valid for the client's whole
        // life.
        client->mods.push_back(&probe);
        client->InitStart([this] { ++doneCount; }, [this](float f) { progress.push_back(f); });
        // Stops at the first frame that reports ready. A start-up that hangs ends in a failed
        // assertion after 20 frames instead of an endless loop.
        for (int i = 0; i < 20 && doneCount == 0; ++i) app->Frame();
        ASSERT_EQ(doneCount, 1);
    }

    int64_t now = 1'700'000'000;
    Tovalen::Testing::ScratchDir scratch;
    Tovalen::Testing::LogCapture logs;
    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    std::shared_ptr<FakeArchive> archive;
    std::unique_ptr<Client> client;
    ModProbe probe;
    int doneCount = 0;
    std::vector<float> progress;
};

}  // namespace

TEST(ConstDefine, WallpaperColoursAndCoins) {
    EXPECT_EQ(ConstDefine::WallPaperBallColor.front(), "#301048");
    EXPECT_EQ(ConstDefine::WallPaperBallColor[6], "#1a2779");
    EXPECT_EQ(ConstDefine::WallPaperBallColor.back(), "#012135");
    EXPECT_EQ(ConstDefine::LEVEL_AD_COIN, 300);
    EXPECT_EQ(ConstDefine::IAPUpdateEvent, "IAP.Update");
}

TEST_F(ClientTest, StartUpSettingsAndSingleInstance) {
    EXPECT_EQ(Client::Inst, client.get());
    EXPECT_FALSE(Client::IsInited());
    EXPECT_FALSE(platform.vsync);
    EXPECT_FALSE(platform.screenSleep);
    EXPECT_EQ(app->Settings().targetFrameRate, 60);
    {
        // A second client must neither take over `Inst` when built nor clear it when destroyed,
        // hence the same check inside and after the block.
        Client second(*app);
        EXPECT_EQ(Client::Inst, client.get());
    }
    EXPECT_EQ(Client::Inst, client.get());
}

TEST_F(ClientTest, RosterInFixedOrder) {
    PreLoad();
    const std::vector<std::string> names = {
        "ModLocalization", "ModConfig", "ModVask", "ModLogin", "ModArchive", "ModNotification",
        "ModIAP", "ModAd", "ModEvent", "ModSystem", "ModAnalytics", "ModIcon", "ModItem",
        "ModDailyReward", "ModPlayer", "ModBag", "ModTheme", "ModLevel", "ModSpecialLevel",
        "ModPetLevel", "ModGame", "ModTask", "ModBank", "ModShop", "ModStageTask",
        "ModStarReward", "ModStarTournament", "ModAchieve", "ModCDKey"};
    // Fatal on a mismatch, because the loop below indexes the roster by the length of the expected
    // list.
    ASSERT_EQ(client->mods.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(client->mods[i]->ToName(), names[i]) << i;
    // The named members point at the same objects as the roster: 29 modules, so the last one sits
    // at index 28.
    EXPECT_EQ(client->mods[8], client->Event);
    EXPECT_EQ(client->mods[15], client->Bag);
    EXPECT_EQ(client->mods[28], client->CDKey);
    EXPECT_TRUE(logs.Has("[ModLocalization] PreLoad"));
    EXPECT_TRUE(logs.Has("[ModCDKey] PreLoad"));
}

TEST_F(ClientTest, BootRunsEveryStageAndProgressEndsAtOne) {
    archive->primary = R"({"ModProbe":{"n":4}})";
    Boot();
    EXPECT_TRUE(Client::IsInited());
    EXPECT_TRUE(client->IsResourceInited);
    EXPECT_FALSE(platform.multiTouch);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"InitData", "InitInfo", "InitEnd"}));
    EXPECT_TRUE(probe.IsInited);
    EXPECT_TRUE(client->Bag->IsInited);
    ASSERT_NE(probe.seenInfo, nullptr);
    EXPECT_EQ(probe.seenInfo->ToString(), R"({"ModProbe":{"n":4}})");

    // 29 modules plus the probe make 30, each taking one step in each of three stages, and every
    // window adds one more: 90 + WindowCount progress calls.
    const std::size_t steps = 3 * 30 + ResourceDefine::WindowCount;
    EXPECT_EQ(client->TotalProgress, static_cast<float>(steps));
    ASSERT_EQ(progress.size(), steps);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i]);
    EXPECT_EQ(progress.back(), 1.0f);

    for (const char* line : {"[Client] Init Start", "[Client] Init Resource", "[Client] Load Resource Start",
                             "[Client] Load Resource End", "[Client] Init End", "[ModBag] InitData",
                             "[ModBag] InitInfo", "[ModBag] InitEnd"}) {
        EXPECT_TRUE(logs.Has(line)) << line;
    }
    // The tick reaches modules only once ready.
    const int before = probe.updates;
    // The count is taken just before one more frame, so exactly one tick per frame is proved
    // whatever number came earlier.
    app->Frame();
    EXPECT_EQ(probe.updates, before + 1);
}

TEST_F(ClientTest, StagesWaitAFrameAndForAHeldOnDone) {
    probe.holdInitData = true;
    PreLoad();
    client->mods.push_back(&probe);
    client->InitStart([this] { ++doneCount; }, {});
    EXPECT_TRUE(probe.calls.empty());  // the data stage waits one frame
    // Ten frames get no further than the probe's InitData, since its answer is being held; the
    // following stage has not begun.
    app->RunFrames(10);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"InitData"}));
    EXPECT_EQ(doneCount, 0);
    EXPECT_FALSE(Client::IsInited());
    probe.n = 1;
    probe.SaveInfo(true);  // not ready yet: dropped
    probe.held();  // the answer arrives later: start-up resumes
    app->RunFrames(10);
    EXPECT_EQ(doneCount, 1);
    EXPECT_TRUE(Client::IsInited());
    // The early save was dropped, not queued: nothing is written once ready, and the probe has no
    // entry although its n is 1.
    EXPECT_TRUE(archive->writes.empty());
    EXPECT_FALSE(client->AllModInfo->ContainsKey("ModProbe"));
}

TEST_F(ClientTest, LoadPrefersPrimaryThenBackupThenEmpty) {
    struct Case {
        const char* primary;
        const char* backup;
        const char* loaded;
        int backupReads;
    };
    // The backup is read when the primary is not a JSON object. A valid but empty object counts as
    // loaded, so the last row never looks at the backup.
    const Case cases[] = {
        {R"({"a":1})", R"({"b":2})", R"({"a":1})", 0},
        {R"({"a":)", R"({"b":2})", R"({"b":2})", 1},      // torn primary
        {"[1,2]", R"({"b":2})", R"({"b":2})", 1},         // not an object
        {"garbage", "also garbage", "{}", 1},
        {"{}", R"({"b":2})", "{}", 0},                    // missing primary file
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<FakeArchive>();
        store->primary = c.primary;
        store->backup = c.backup;
        client->SetArchive(store);
        // Cleared so that a document left from the previous row cannot pass for this one's.
        probe.seenInfo = nullptr;
        doneCount = 0;
        // The roster is empty only before the first row, which boots the client; later rows reload
        // the same client from the newly set archive.
        if (client->mods.empty()) {
            Boot();
        } else {
            client->ReloadInfo([this] { ++doneCount; });
            app->RunFrames(10);
            ASSERT_EQ(doneCount, 1);
        }
        ASSERT_NE(probe.seenInfo, nullptr);
        EXPECT_EQ(probe.seenInfo->ToString(), c.loaded) << c.primary;
        EXPECT_EQ(store->backupReads, c.backupReads) << c.primary;
    }
}

TEST_F(ClientTest, SavesBeforeReadyAreDropped) {
    PreLoad();
    client->mods.push_back(&probe);
    probe.n = 1;
    probe.SaveInfo(true);
    client->SaveAllInfo();
    EXPECT_TRUE(archive->writes.empty());
    // The refusal covers the document in memory as well as the archive.
    EXPECT_EQ(client->AllModInfo->Count(), 0);
}

TEST_F(ClientTest, SaveThrottlingAtOneWholeSecond) {
    Boot();
    // Difference since the last write: 2 writes at once, 1 and 0 defer.
    struct Case {
        int64_t gap;
        bool immediate;
    };
    for (const Case c : {Case{2, true}, Case{1, false}, Case{0, false}, Case{5, true}}) {
        // A deferred save comes about 1.5 s after the request, so two seconds flush it. This must
        // precede reading LastSaveInfoTime, which that write moves.
        app->RunSeconds(2);  // any pending deferred save runs first
        archive->writes.clear();
        now = client->LastSaveInfoTime + c.gap;
        // The offset keeps n above 0 even for a gap of 0, so the probe always has something to
        // save.
        probe.n = static_cast<int>(c.gap) + 10;
        probe.SaveInfo(true);
        EXPECT_EQ(archive->writes.size(), c.immediate ? 1u : 0u) << c.gap;
    }
}

TEST_F(ClientTest, BurstCollapsesIntoOneDeferredFullSave) {
    Boot();
    // Well past the one-second limit, so the first save below is written at once.
    now += 10;
    probe.n = 1;
    probe.SaveInfo(true);
    ASSERT_EQ(archive->writes.size(), 1u);
    EXPECT_EQ(ProbeEntry(archive->writes[0]), R"({"n":1})");

    probe.n = 2;
    probe.SaveInfo(true);  // same second: deferred
    // Counted after the first deferral, so an equal count later shows that the third request
    // scheduled no timer of its own.
    const std::size_t timers = app->GetScheduler().TimerCount();
    probe.n = 3;
    probe.SaveInfo(true);  // the pending save will include it
    EXPECT_EQ(app->GetScheduler().TimerCount(), timers);
    EXPECT_EQ(archive->writes.size(), 1u);

    app->GetTime().SetTimeScale(0);  // real time: unaffected by the game's scale
    app->RunSeconds(1.4);
    // Nothing after 1.4 s, written by 1.6 s: this brackets the delay.
    EXPECT_EQ(archive->writes.size(), 1u);
    now += 1;
    app->RunSeconds(0.2);
    ASSERT_EQ(archive->writes.size(), 2u);
    // The deferred save reads the state when it runs, so it holds 3 and not the 2 that scheduled
    // it. LastSaveInfoTime likewise takes the clock of the write, which moved by one second
    // meanwhile.
    EXPECT_EQ(ProbeEntry(archive->writes[1]), R"({"n":3})");
    EXPECT_EQ(client->LastSaveInfoTime, now);
    EXPECT_FALSE(client->TweenSaveInfo);
}

TEST_F(ClientTest, EntryIsReplacedAndAnEmptyStateKeepsIt) {
    archive->primary = R"({"ModProbe":{"n":5,"old":true},"ModOther":{"x":1}})";
    Boot();
    probe.n = 0;  // empty state: publishes nothing
    // With false the entry changes in memory only, which is why no write is expected at the end.
    probe.SaveInfo(false);
    EXPECT_EQ(client->AllModInfo->At("ModProbe")->ToString(), R"({"n":5,"old":true})");
    probe.n = 6;  // replaced as a whole: "old" goes
    probe.SaveInfo(false);
    EXPECT_EQ(client->AllModInfo->At("ModProbe")->ToString(), R"({"n":6})");
    // No module in the roster is called ModOther, yet its entry survives the probe's saves.
    EXPECT_EQ(client->AllModInfo->At("ModOther")->ToString(), R"({"x":1})");
    EXPECT_TRUE(archive->writes.empty());
    EXPECT_TRUE(logs.Has(R"([ModProbe] SaveInfo: {"n":6})"));
}

TEST_F(ClientTest, PauseSavesResumeOnlyForwardsQuitSaves) {
    Boot();
    probe.n = 7;
    platform.PushKind(PlatformEventKind::Pause);
    app->Frame();
    ASSERT_EQ(archive->writes.size(), 1u);
    EXPECT_EQ(ProbeEntry(archive->writes[0]), R"({"n":7})");

    platform.PushKind(PlatformEventKind::Resume);
    app->Frame();
    EXPECT_EQ(archive->writes.size(), 1u);
    EXPECT_EQ(probe.calls.back(), "Resume");
    EXPECT_EQ(probe.calls[probe.calls.size() - 2], "Pause");

    probe.n = 8;
    // `now` has not moved since the write made on pause, yet this one lands inside the call, with
    // no frame run and no throttling.
    app->RequestQuit();
    ASSERT_EQ(archive->writes.size(), 2u);
    EXPECT_EQ(ProbeEntry(archive->writes[1]), R"({"n":8})");
}

TEST_F(ClientTest, ReloadSeesTheNewDocumentWithoutReloadingResources) {
    Boot();
    archive->primary = R"({"ModProbe":{"n":9}})";
    probe.calls.clear();
    const std::size_t resourceLines = logs.Count("[Client] Init Resource");
    bool reloaded = false;
    client->ReloadInfo([&] { reloaded = true; });
    // Readiness is withdrawn inside the ReloadInfo call, before any frame runs, so the save below
    // is refused.
    EXPECT_FALSE(Client::IsInited());
    probe.n = 1;
    probe.SaveInfo(true);  // ignored while reloading
    app->RunFrames(10);
    EXPECT_TRUE(reloaded);
    EXPECT_TRUE(Client::IsInited());
    // A reload replaces InitData with ResetInfo and then runs the two later stages as a boot does.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"ResetInfo", "InitInfo", "InitEnd"}));
    EXPECT_EQ(probe.seenInfo->ToString(), R"({"ModProbe":{"n":9}})");
    EXPECT_EQ(logs.Count("[Client] Init Resource"), resourceLines);
    EXPECT_TRUE(archive->writes.empty());
}

TEST_F(ClientTest, LogSwitch) {
    Client::LogEnable = false;
    Client::Log("[Client] hidden");
    // The switch silences Log but not LogError.
    Client::LogError("[Client] shown");
    Client::LogEnable = true;
    Client::Log("[Client] visible");
    EXPECT_FALSE(logs.Has("hidden"));
    EXPECT_TRUE(logs.Has("shown"));
    EXPECT_TRUE(logs.Has("visible"));
}
