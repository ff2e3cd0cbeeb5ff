/*
 * Checks how answers and events travel between the game and the platform SDK. The first tests
 * drive a VaskBridge alone, with frames run by hand; the later ones drive ModVask in a client
 * booted over a scripted SDK. A callback is swapped for a number that goes out with the native
 * call, and the answer comes back under that number and runs one frame after its delivery. Events
 * take no number and reach their listeners within the delivering call. The last tests cover text
 * messages from the receiver, calls made while there is no client or bridge, and the back key.
 */
#include <gtest/gtest.h>

#include "Client/Modules/Vask/ModVask.h"
#include "Client/Modules/Vask/VaskBridgeReceiver.h"
#include "VaskTestSupport.h"

using namespace Tovalen::GameClient;
using Tovalen::Engine::PlatformEventKind;
using Tovalen::Plugin::Json::JObject;
using Tovalen::Plugin::Json::JObjectPtr;
using Tovalen::Testing::ClientOverSdk;

namespace {

// A bridge whose "next frame" is a list the test runs by hand.
struct ManualBridge {
    // Declared before the bridge, whose function pushes into it, so the list is built first and
    // destroyed last.
    std::vector<std::function<void()>> nextFrame;
    // The function captures this, so a ManualBridge must stay where it was built and not be copied
    // or moved.
    VaskBridge bridge{[this](std::function<void()> fn) { nextFrame.push_back(std::move(fn)); }};
    // The list is taken out before it is run, so a function that queues another one adds to the
    // following frame and does not disturb the loop.
    void Frame() {
        auto due = std::move(nextFrame);
        nextFrame.clear();
        for (auto& fn : due) fn();
    }
};

// Answers each callback receives: the object's text, or "none".
struct Answers {
    std::vector<std::string> got;
    // The callback refers back to this object, which must therefore outlive the bridge's use of
    // it. A null object is noted as "none", so a callback that ran without data differs from one
    // that never ran.
    VaskCallback Take() {
        return [this](const JObjectPtr& o) { got.push_back(o ? o->ToString() : "none"); };
    }
};

// Whether the configuration from the SDK's "init" answer, {"rate_open": 9},
// is in effect.
bool NativeConfigApplied() { return Client::Inst->Config->rate_open == 9; }

}  // namespace

TEST(VaskBridge, IdsStartAtOneGrowAndAreNeverReused) {
    ManualBridge m;
    Answers a;
    EXPECT_EQ(m.bridge.WrapCallback(a.Take()), 1);
    // An empty callback gets -1 and uses up no number, which is why the next real one is 2.
    EXPECT_EQ(m.bridge.WrapCallback({}), -1);
    EXPECT_EQ(m.bridge.WrapCallback(a.Take()), 2);
    m.bridge.OnCallback(1, "{}");
    m.bridge.OnCallback(2, "{}");
    // 1 and 2 are both answered by now, yet neither comes back. A late or repeated answer can
    // therefore not hit a newer callback.
    EXPECT_EQ(m.bridge.WrapCallback(a.Take()), 3);
    EXPECT_EQ(m.bridge.callbackID, 3);
}

TEST(VaskBridge, AnAnswerRunsOnceOneFrameLaterAndOnlyObjectsArrive) {
    struct Case {
        const char* content;
        const char* seen;
    };
    // Whatever is not a JSON object still answers the callback, with null, so a caller waiting for
    // its answer is not left hanging.
    for (const Case& c : {Case{R"({"Status":true})", R"({"Status":true})"}, Case{"", "none"}, Case{"[1,2]", "none"},
                          Case{"\"text\"", "none"}, Case{"{broken", "none"}, Case{"null", "none"}}) {
        ManualBridge m;
        Answers a;
        const int32_t id = m.bridge.WrapCallback(a.Take());
        m.bridge.OnCallback(id, c.content);
        EXPECT_TRUE(a.got.empty()) << "never inside the delivering call";
        m.bridge.OnCallback(id, c.content);  // repeated: already answered
        m.bridge.OnCallback(99, c.content);  // never issued
        m.Frame();
        // The second frame would bring out an answer that had been queued twice; there must still
        // be just one entry.
        m.Frame();
        EXPECT_EQ(a.got, (std::vector<std::string>{c.seen})) << c.content;
        EXPECT_TRUE(m.bridge.callbackList.empty());
    }
}

TEST(VaskBridge, AnswersWaitingForTheirFrameGoWithTheBridge) {
    std::vector<std::function<void()>> nextFrame;
    Answers a;
    // On the heap so that it can be destroyed while its queued function lives on in the list.
    auto bridge = std::make_unique<VaskBridge>([&](std::function<void()> fn) { nextFrame.push_back(std::move(fn)); });
    bridge->OnCallback(bridge->WrapCallback(a.Take()), "{}");
    bridge.reset();
    // The queued function outlives the bridge, so it has to notice that the bridge is gone and
    // neither touch it nor run the callback.
    for (auto& fn : nextFrame) fn();
    EXPECT_TRUE(a.got.empty());
}

TEST(VaskBridge, EventsRunAtOnceInRegistrationOrderAndRemoveTakesTheLatestEqual) {
    ManualBridge m;
    std::vector<std::string> got;
    const auto listener = [&](const char* key) {
        // Listeners are matched by owner and key. Each call here builds a new function, yet a
        // second listener("a") counts as equal to the first, which is what makes removal possible.
        return VaskListener::Of(&got, key, [&got, key](const JObjectPtr& o) {
            got.push_back(std::string(key) + (o ? o->ToString() : "none"));
        });
    };
    m.bridge.OnEvent("Ad.End", "{}");  // nobody listens
    m.bridge.RegisterEvent("Ad.End", listener("a"));
    m.bridge.RegisterEvent("Ad.End", listener("b"));
    m.bridge.RegisterEvent("Ad.End", listener("a"));
    m.bridge.OnEvent("Ad.End", R"({"k":1})");
    EXPECT_EQ(got, (std::vector<std::string>{R"(a{"k":1})", R"(b{"k":1})", R"(a{"k":1})"}));
    got.clear();
    // Of a, b, a the last a goes, leaving a, b. Taking the first one would leave b, a, and the
    // order checked below would differ.
    m.bridge.RemoveEvent("Ad.End", listener("a"));
    // Nothing was ever registered under this name; the removal has no effect, and none on the
    // other event.
    m.bridge.RemoveEvent("Ad.Start", listener("a"));
    m.bridge.OnEvent("Ad.End", "not json");
    EXPECT_EQ(got, (std::vector<std::string>{"anone", "bnone"}));
    // Unlike answers, events leave nothing waiting for a later frame.
    EXPECT_TRUE(m.nextFrame.empty());
}

class ModVaskTest : public ::testing::Test {
protected:
    ClientOverSdk env;
    ModVask& Vask() { return *env.client->Vask; }
};

TEST_F(ModVaskTest, PreLoadHandsOverTheProxyAndInitHoldsStartUpForTheAnswer) {
    // Must be set before init is called, since the SDK otherwise answers inside that call and
    // there would be no waiting to observe.
    env.sdk->holdInit = true;
    env.client->PreLoad();
    ASSERT_FALSE(env.sdk->calls.empty());
    EXPECT_EQ(env.sdk->calls.front(), "setCallback(proxy)");
    ASSERT_NE(Vask().mBridge, nullptr);

    // A probe after the roster tells when the information stage starts.
    struct Probe final : IModBase {
        Probe() : IModBase("ModProbe") {}
        int infos = 0;
        bool configBeforeInfo = false;
        // Notes the state at the moment the stage arrives, because after start-up the
        // configuration is in place either way. onDone is handed on to the base so that the stage
        // can finish.
        void InitInfo(const JObjectPtr& info, Callback onDone) override {
            ++infos;
            configBeforeInfo = NativeConfigApplied();
            IModBase::InitInfo(info, std::move(onDone));
        }
    } probe;
    env.client->mods.push_back(&probe);

    env.client->InitStart([&] { env.ready = true; }, {});
    env.app->RunFrames(3);
    ASSERT_TRUE(env.sdk->Called("init(1)"));
    // The SDK answers two seconds later, from its own side.
    env.app->GetScheduler().After(2.0, [&] {
        // The number is read when the timer fires, after init has stored it.
        env.sdk->PostCallback(env.sdk->lastInitId, R"({"Config":{"rate_open":9}})");
    });
    // Stops just short of the answer at 2.0 seconds. The further second below ends at 2.9, which
    // leaves frames for the delivery, the callback and the remaining stages.
    env.app->RunSeconds(1.9);
    EXPECT_FALSE(env.ready);
    EXPECT_EQ(probe.infos, 0) << "the data stage is held";
    EXPECT_FALSE(NativeConfigApplied());
    env.app->RunSeconds(1.0);
    EXPECT_TRUE(env.ready);
    EXPECT_EQ(probe.infos, 1);
    EXPECT_TRUE(probe.configBeforeInfo);
}

TEST_F(ModVaskTest, RemoteKeysAndLaterConfigPushesReachTheConfiguration) {
    ASSERT_TRUE(env.Boot());
    ASSERT_NE(Client::Inst->Config->Remote(), nullptr) << "installed before the data stage";
    env.sdk->strings["getConfig"] = "7";
    EXPECT_EQ(Client::Inst->Config->Remote()->GetConfig("rate_open"), "7");
    env.sdk->strings["getConfig"] = "";  // no server value: the pushed one shows
    env.sdk->PostEvent("Config.Update", R"({"rate_open":11})");
    env.app->RunFrames(2);
    EXPECT_EQ(Client::Inst->Config->rate_open, 11);
}

TEST_F(ModVaskTest, AnInitAnswerThatIsNoObjectStillLetsStartUpGoOn) {
    // Not JSON at all, so the init callback receives null. Start-up must take that as an answer
    // and go on, with a line in the log.
    env.sdk->initAnswer = "oops";
    EXPECT_TRUE(env.Boot());
    EXPECT_TRUE(env.logs.Has("[ModVask] init answered without an object"));
}

TEST_F(ModVaskTest, EveryOperationCallsItsNativeMethodWithItsArguments) {
    ASSERT_TRUE(env.Boot());
    // Start-up makes native calls of its own, which would otherwise stand in front of the expected
    // list.
    env.sdk->calls.clear();
    const VaskCallback cb = [](const JObjectPtr&) {};
    auto info = JObject::New();
    info->Set("a", 1);
    ModVask& v = Vask();
    // Start-up has also used some numbers. callbackID is the last one given out, so the first
    // callback below gets base + 1 and the test does not depend on how many came before.
    const int32_t base = v.mBridge->callbackID;
    const auto id = [&](int n) { return std::to_string(base + n); };

    // Null parameters go out as an empty object, and a missing callback, as in the next call, as
    // -1.
    v.RunFunction("f", nullptr, cb);
    v.RunFunction("g", info, {});
    v.Exit();
    v.ReportEvent("Level_Start", info);
    v.Review();
    v.UpdateAdsConfig(info);
    // Only callbacks that are present take a number: the three places here become 2, -1 and 3
    // after base. The next one, in ShowBannerAds, is 4.
    v.ShowVideoAds("Hint", cb, {}, cb);
    v.ShowInterAds("Next", {}, {}, {});
    v.ShowBannerAds("Game", {}, cb, {});
    v.ShowNativeAds("Win", info, {}, {}, {});
    v.ShowFloatAds("Main", info, {}, {}, {});
    v.ShowBoxAds("Box", info, {}, {}, {});
    v.HideBannerAds();
    v.HideNativeAds();
    v.HideFloatAds();
    v.HideBoxAds();
    v.InitLeaderboard();
    v.ShowLeaderboard("level");
    v.ReportLeaderboard("level", "42");
    v.Vibrator(15, -1);
    // The time does not fit in 32 bits; the expected text shows that it arrives whole.
    v.LocalNotification("T", "M", 1'700'000'000'000, true);
    v.CleanNotification();
    v.OpenWifiSetting();
    v.SignIn("Google", cb);
    v.SignOut(cb);
    v.GetCloudFileMetadata("AllModInfo", cb);
    v.UploadCloudFile("AllModInfo", "/data/AllModInfo", info, cb);
    v.GetCloudFileUrl("AllModInfo", cb);
    v.DeleteCloudFile("AllModInfo", cb);
    v.Purchases(info, cb);
    v.QueryPurchases(info, cb);
    v.Consumable(info, cb);
    v.UpdatePrice(info);
    const std::vector<std::string> expected = {
        "runFunction(f,{}," + id(1) + ")", "runFunction(g,{\"a\":1},-1)", "exit()",
        "reportEvent(Level_Start,{\"a\":1})", "review()", "updateAdsConfig({\"a\":1})",
        "showVideoAds(Hint," + id(2) + ",-1," + id(3) + ")", "showInterAds(Next,-1,-1,-1)",
        "showBannerAds(Game,-1," + id(4) + ",-1)", "showNativeAds(Win,{\"a\":1},-1,-1,-1)",
        "showFloatAds(Main,{\"a\":1},-1,-1,-1)", "showBoxAds(Box,{\"a\":1},-1,-1,-1)", "hideBannerAds()",
        "hideNativeAds()", "hideFloatAds()", "hideBoxAds()", "initLeaderboard()", "showLeaderboard(level)",
        "reportLeaderboard(level,42)", "vibrator(15,-1)", "localNotification(T,M,1700000000000,true)",
        "cleanNotification()", "openWifiSetting()", "signIn(Google," + id(5) + ")", "signOut(" + id(6) + ")",
        "getCloudFileMetadata(AllModInfo," + id(7) + ")",
        "uploadCloudFile(AllModInfo,/data/AllModInfo,{\"a\":1}," + id(8) + ")",
        "getCloudFileUrl(AllModInfo," + id(9) + ")", "deleteCloudFile(AllModInfo," + id(10) + ")",
        "purchases({\"a\":1}," + id(11) + ")", "queryPurchases({\"a\":1}," + id(12) + ")",
        "consumable({\"a\":1}," + id(13) + ")", "updatePrice({\"a\":1})"};
    // Compares the complete list, so a missing, extra or reordered call fails as well as a wrong
    // argument.
    EXPECT_EQ(env.sdk->calls, expected);

    env.sdk->strings["getChannelName"] = "GooglePlay";
    env.sdk->strings["getConfig"] = "7";
    env.sdk->bools["isVideoAdsReady"] = true;
    EXPECT_EQ(v.GetChannelName(), "GooglePlay");
    EXPECT_EQ(v.GetConfig("is_safe_level"), "7");
    EXPECT_TRUE(v.IsVideoAdsReady("Hint"));
    // Has no entry in the table, so the SDK says false.
    EXPECT_FALSE(v.IsInterAdsReady("Next"));
    EXPECT_TRUE(env.sdk->Called("getConfig(is_safe_level)"));
}

TEST_F(ModVaskTest, ReceiverMessagesReachTheBridgeOnTheNextFrame) {
    ASSERT_TRUE(env.Boot());
    Answers a;
    ModVask& v = Vask();
    const int32_t id = v.mBridge->callbackID;
    // Uses up numbers until 7 is the last one given out, so the messages below can name it
    // literally. With 2 used at start-up, five calls give 3 to 7. Start-up must not use more than
    // 7.
    for (int i = 0; i < 7 - id; ++i) v.mBridge->WrapCallback(a.Take());  // ids up to 7
    // Numbers start at 1, so 0 is free. It is planted to catch a message whose number cannot be
    // read.
    v.mBridge->callbackList[0] = a.Take();
    ASSERT_TRUE(v.mBridge->callbackList.count(7));
    std::vector<std::string> events;
    v.RegisterEvent("Ad.End", VaskListener::Of(this, "end", [&](const JObjectPtr& o) {
        events.push_back(o ? o->ToString() : "none");
    }));

    a.got.clear();
    env.sdk->PostReceiverCallback(R"(7|{"Status":true})");
    // The same number again before any frame has run; the single entry in got shows that it is
    // ignored.
    env.sdk->PostReceiverCallback(R"(7|{"Status":true})");
    env.sdk->PostReceiverCallback("");
    // Fields are split at the bar: name, content, and anything further is dropped.
    env.sdk->PostReceiverEvent(R"(Ad.End|{"n":2}|dropped)");
    env.sdk->PostReceiverEvent("Nobody|{}");
    env.app->Frame();  // delivered: the event runs, the answer waits a frame
    EXPECT_EQ(events, (std::vector<std::string>{R"({"n":2})"}));
    EXPECT_TRUE(a.got.empty());
    env.app->Frame();
    EXPECT_EQ(a.got, (std::vector<std::string>{R"({"Status":true})"}));

    // The id alone: the answer is none. Not a number: id 0.
    v.mBridge->callbackList[7] = a.Take();
    env.sdk->PostReceiverCallback("7");
    env.sdk->PostReceiverCallback("x7|{}");
    env.app->RunFrames(2);
    // got was not cleared, so the first entry is the earlier answer. The other two come in the
    // order they were sent.
    EXPECT_EQ(a.got, (std::vector<std::string>{R"({"Status":true})", "none", "{}"}));
    // The empty function does not matter, as owner and key alone identify the listener to remove.
    v.RemoveEvent("Ad.End", VaskListener::Of(this, "end", {}));
    env.sdk->PostEvent("Ad.End", "{}");
    env.app->RunFrames(2);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ModVaskTest, NativeCallsWithoutAClientOrBridgeAreDroppedWithALogLine) {
    ModVask::AndroidBridge proxy;
    // Put back before the last call, because the fixture's client is still alive and in use after
    // the part that runs without one.
    Client* saved = Client::Inst;
    Client::Inst = nullptr;
    proxy.onCallback(1, "{}");
    proxy.onEvent("Ad.End", "{}");
    VaskBridgeReceiver::Instance().OnSendCallback("1|{}");
    VaskBridgeReceiver::Instance().OnSendEvent("Ad.End|{}");
    Client::Inst = saved;
    proxy.onCallback(1, "{}");  // client without a bridge: PreLoad has not run
    // Two callbacks without a client and one without a bridge make three. Events were sent only in
    // the first situation, hence two.
    EXPECT_EQ(env.logs.Count("[Client] Callback Bridge is null"), 3u);
    EXPECT_EQ(env.logs.Count("[Client] Event Bridge is null"), 2u);
}

TEST_F(ModVaskTest, BackKeyTrackingAndUrls) {
    ASSERT_TRUE(env.Boot());
    env.platform.PushKind(PlatformEventKind::Back);
    env.app->Frame();
    EXPECT_TRUE(env.sdk->Called("exit()"));

    Answers a;
    // No frame is run before the check, so the answer comes within the call. The empty callback on
    // the next line must be tolerated.
    Vask().RequestTracking(a.Take());
    Vask().RequestTracking({});
    EXPECT_EQ(a.got, (std::vector<std::string>{R"({"Status":true})"}));

    Vask().OpenURL("mailto:help@example.com?subject=Hi");
    Vask().OpenURL("file:///etc/passwd");
    // The file address was never handed to the launcher.
    EXPECT_EQ(env.opened, (std::vector<std::string>{"mailto:help@example.com?subject=Hi"}));
}
