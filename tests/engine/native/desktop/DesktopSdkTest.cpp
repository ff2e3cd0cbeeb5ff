/*
 * Drives the desktop SDK through calls named by text and checks the answers, events and log lines
 * that come back. A typical test sets up a behaviour (delays, advert lengths, how a video ends),
 * starts the SDK, makes a call with callback ids, runs some seconds and then reads the recording
 * proxy under those ids. Answers arrive through a queue, so a Run has to stand between a call and
 * the check of its answer. Return values and log lines can be checked without one. Tests that
 * switch automatic answers off close dialogs and adverts themselves, by tap or back key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SdkTestSupport.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::Engine::Native::Desktop::Test {
namespace {
namespace fs = std::filesystem;
using Plugin::Json::JObject;

class DesktopSdkTest : public SdkFixture {
protected:
    // A test that rewrites the file passes a larger offset each time (0, 2 and 4 below), so each
    // version carries a later time than the one before.
    void WriteConfig(const std::string& text, int secondsLater = 0) {
        const fs::path file = dir / "remote-config.json";
        std::ofstream(file, std::ios::trunc) << text;
        // File times are coarse on some file systems: make every rewrite visible.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(secondsLater));
    }
    std::vector<Plugin::Json::JObjectPtr> LogLines() const {
        std::ifstream in(dir / "sdk-log.jsonl");
        std::vector<Plugin::Json::JObjectPtr> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(JObject::Parse(line));
        return lines;
    }
    bool Logged(std::string_view call) const {
        for (const auto& l : LogLines())
            if (l->At("call")->OptString() == call) return true;
        return false;
    }
};

TEST_F(DesktopSdkTest, InitAnswersTheConfigurationAfterItsDelayThroughTheQueue) {
    WriteConfig(R"({"is_level": 5, "ADPolicyEnable": true, "TERMS_URL": "https://example.org/terms"})");
    SdkBehaviour b;
    b.initDelay = 0.5;
    // is_level is in both sources and is_time only here, which shows that the two are merged key
    // by key and not swapped as a whole.
    b.configValues = JObject::Parse(R"({"is_level": 2, "is_time": 40})");
    Start(b);
    sdk->CallVoid("init", {int32_t{1}});
    // The delay is 0.5 s: the first run ends at 0.4 s, the second at 0.6 s.
    Run(0.4);
    EXPECT_TRUE(proxy->Answers(1).empty()) << "answered before its delay";
    Run(0.2);
    const auto answer = proxy->Answer(1);
    ASSERT_TRUE(answer);
    const auto config = answer->At("Config")->AsObject();
    EXPECT_EQ(config->At("is_level")->AsInt(), 5) << "the file wins over the inline values";
    EXPECT_EQ(config->At("is_time")->AsInt(), 40);

    // getConfig gives text whatever the type: the number 5 reads "5", true reads "true" and an
    // unknown key reads as empty. The last three keys are in neither source, so the SDK supplies
    // them itself.
    const std::pair<const char*, const char*> values[] = {
        {"is_level", "5"}, {"ADPolicyEnable", "true"}, {"TERMS_URL", "https://example.org/terms"},
        {"missing", ""}, {"BannerAdHeight", "165"}, {"FloatAdHeight", "450"}, {"IsShowBannerAd", "0"}};
    for (const auto& [key, text] : values) EXPECT_EQ(sdk->CallString("getConfig", {std::string(key)}), text) << key;
    EXPECT_EQ(sdk->CallString("getChannelName"), "desktop");
}

TEST_F(DesktopSdkTest, ConfigUpdatePushesWhatChangedInTheFileAndKeepsItOnABrokenSave) {
    WriteConfig(R"({"is_level": 5, "is_time": 30})");
    SdkBehaviour b;
    b.initDelay = 0;
    Start(b);
    sdk->CallVoid("init", {int32_t{1}});
    Run(0.1);
    // is_level changes, unlock_rank is new and is_time stays, so the pushed object must hold the
    // first two and leave is_time out.
    WriteConfig(R"({"is_level": 7, "is_time": 30, "unlock_rank": 4})", 2);
    Run(1.2);  // the file is looked at once a second
    ASSERT_EQ(proxy->Events("Config.Update").size(), 1u);
    EXPECT_EQ(proxy->Events("Config.Update")[0], R"({"is_level":7,"unlock_rank":4})");
    EXPECT_EQ(sdk->CallString("getConfig", {std::string("is_level")}), "7");

    WriteConfig(R"({"is_level": 9,)", 4);
    EXPECT_FALSE(sdk->ReloadConfig());
    EXPECT_TRUE(log.Has("[DesktopSdk] remote configuration", "remote-config.json"));
    EXPECT_EQ(sdk->CallString("getConfig", {std::string("is_level")}), "7") << "a broken file keeps what was in effect";
    EXPECT_FALSE(sdk->ReloadConfig()) << "unchanged";
}

TEST_F(DesktopSdkTest, ScheduledConfigUpdatesArriveAfterInit) {
    SdkBehaviour b;
    b.initDelay = 0.2;
    // With the file watch off, the scheduled entry is the one thing that can push an update.
    b.watchConfig = false;
    // The 1.0 s count from the init answer, not from the start: 0.2 + 1.0 puts the update at 1.2
    // s, between the checks at 1.0 s and 1.3 s.
    b.configUpdates.push_back({1.0, JObject::Parse(R"({"ADPolicyEnable": true})")});
    Start(b);
    sdk->CallVoid("init", {int32_t{1}});
    Run(1.0);
    EXPECT_TRUE(proxy->Events("Config.Update").empty());
    Run(0.3);
    ASSERT_EQ(proxy->Events("Config.Update").size(), 1u);
    EXPECT_EQ(sdk->CallString("getConfig", {std::string("ADPolicyEnable")}), "true");
}

// Rewarded videos and interstitials played to their callbacks by the behaviour.
struct AdCase {
    const char* name;
    const char* method;
    VideoAnswer answer;
    bool click;
    // Counted from the call that shows the advert. A finished video closes at 3.5 s, half a second
    // after its 3 s are up; an aborted one closes at abortAfter and an interstitial at
    // interSeconds.
    double closesAfter;  // seconds
    bool status;         // the finish payload's "Status"
};

class AdPlayTest : public DesktopSdkTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdPlayTest, PlaysToItsCallbacks) {
    const AdCase& c = GetParam();
    SdkBehaviour b;
    b.videoSeconds = 3;
    b.interSeconds = 2;
    b.abortAfter = 1;
    b.video = c.answer;
    b.adClick = c.click;
    Start(b);
    EXPECT_TRUE(sdk->CallBool(std::string(c.method) == "showVideoAds" ? "isVideoAdsReady" : "isInterAdsReady",
                              {std::string("WinCoin")}));
    // The three ids are for start, finish and click, in that order.
    sdk->CallVoid(c.method, {std::string("WinCoin"), int32_t{1}, int32_t{2}, int32_t{3}});
    EXPECT_TRUE(proxy->got.empty()) << "nothing arrives inside the call";
    Run(0.1);
    ASSERT_TRUE(proxy->Answer(1));
    EXPECT_TRUE(proxy->Answer(1)->At("Status")->AsBool());
    EXPECT_TRUE(sdk->Overlay().AdShowing());
    EXPECT_FALSE(sdk->CallBool("isVideoAdsReady", {std::string("WinCoin")})) << "one advert at a time";
    // The time is now 0.1 s. This run ends 0.1 s before the expected close and the next one 0.2 s
    // after it, for example at 3.4 s and 3.7 s for a close at 3.5 s.
    Run(c.closesAfter - 0.2);
    EXPECT_TRUE(proxy->Answers(2).empty()) << "closed early";
    Run(0.3);
    EXPECT_FALSE(sdk->Overlay().AdShowing());
    const auto finish = proxy->Answer(2);
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->At("Status")->AsBool(), c.status);
    EXPECT_EQ(finish->At("Placement")->AsString(), "WinCoin");
    EXPECT_EQ(proxy->Answers(3).size(), c.click ? 1u : 0u);
    const auto order = proxy->Order();
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), "Ad.Start");
    EXPECT_EQ(order.back(), "Ad.End");
}

// The interstitial row says Abort and still finishes with Status true: how a video is answered has
// no bearing on interstitials.
INSTANTIATE_TEST_SUITE_P(Ads, AdPlayTest,
                         ::testing::Values(AdCase{"VideoFinished", "showVideoAds", VideoAnswer::Finish, false, 3.5, true},
                                           AdCase{"VideoAborted", "showVideoAds", VideoAnswer::Abort, true, 1, false},
                                           AdCase{"InterClosed", "showInterAds", VideoAnswer::Abort, true, 2, true}),
                         [](const ::testing::TestParamInfo<AdCase>& p) { return std::string(p.param.name); });

TEST_F(DesktopSdkTest, AnAdvertThatIsNotReadyAnswersStartWithoutPayloadAndNothingElse) {
    SdkBehaviour b;
    b.videoReady = false;
    b.interReady = false;
    Start(b);
    EXPECT_FALSE(sdk->CallBool("isVideoAdsReady", {std::string("ShopCoin")}));
    sdk->CallVoid("showVideoAds", {std::string("ShopCoin"), int32_t{1}, int32_t{2}, int32_t{3}});
    sdk->CallVoid("showInterAds", {std::string("NextLevel"), int32_t{4}, int32_t{5}, int32_t{6}});
    Run(1);
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{""});
    EXPECT_EQ(proxy->Answers(4), std::vector<std::string>{""});
    // The two entries are the empty start answers of ids 1 and 4; ids 2, 3, 5 and 6 stay
    // unanswered.
    EXPECT_EQ(proxy->Order().size(), 2u) << "no finish, no Ad.Start";
    EXPECT_FALSE(sdk->Overlay().AdShowing());
}

// In a window the player closes the video: before the countdown ends there is no reward.
TEST_F(DesktopSdkTest, ClosingAVideoEarlyByTapGivesNoReward) {
    // With automatic answers off the advert stays until something in the test closes it, and the
    // scene provides the buttons to tap.
    Start({}, &scene, /*autoAnswer=*/false);
    sdk->CallVoid("showVideoAds", {std::string("DailyReward"), int32_t{1}, int32_t{2}, int32_t{-1}});
    Run(1);
    Node* play = scene.Find("DesktopSdk/Advert/Card/Play");
    ASSERT_TRUE(play);
    scene.Input().TapNode(*play);
    Node* close = scene.Find("DesktopSdk/Advert/Close");
    ASSERT_TRUE(close);
    scene.Input().TapNode(*close);
    Run(0.1);
    ASSERT_TRUE(proxy->Answer(2));
    EXPECT_FALSE(proxy->Answer(2)->At("Status")->AsBool());
    EXPECT_FALSE(sdk->Overlay().AdShowing());
    // The click callback was given as -1, so the tap is proved by the log and not by an answer.
    EXPECT_TRUE(Logged("adClick"));
}

// The back key closes what is up, as on a phone; with nothing up it is only logged.
TEST_F(DesktopSdkTest, ExitClosesTheDialogOrAdvertThatIsUp) {
    Start({}, &scene, false);
    // Both are up at once: id 1 belongs to the purchase, ids 2 to 4 to the video's start, finish
    // and click. The first two exits must close one of them each, the sheet first.
    sdk->CallVoid("purchases", {std::string(R"({"storeID":"coins_1","type":0})"), int32_t{1}});
    sdk->CallVoid("showVideoAds", {std::string("WinCoin"), int32_t{2}, int32_t{3}, int32_t{4}});
    Run(0.5);
    sdk->CallVoid("exit");
    Run(0.1);
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{""}) << "the sheet first: cancelled";
    EXPECT_TRUE(sdk->Overlay().AdShowing());
    sdk->CallVoid("exit");
    Run(0.1);
    ASSERT_TRUE(proxy->Answer(3));
    EXPECT_FALSE(proxy->Answer(3)->At("Status")->AsBool()) << "a video closed by the back key has no reward";
    sdk->CallVoid("exit");
    EXPECT_TRUE(Logged("exit"));
}

TEST_F(DesktopSdkTest, AnInterstitialCannotBeClosedBeforeItsCountdown) {
    SdkBehaviour b;
    b.interSeconds = 2;
    Start(b, &scene, false);
    sdk->CallVoid("showInterAds", {std::string("GameWin"), int32_t{1}, int32_t{2}, int32_t{3}});
    Run(0.5);
    EXPECT_FALSE(scene.Find("DesktopSdk/Advert/Close")->ActiveSelf()) << "no close button yet";
    // Goes past the hidden button, so the overlay itself has to refuse a close that comes too
    // soon.
    sdk->Overlay().PressAdClose();
    EXPECT_TRUE(sdk->Overlay().AdShowing());
    Run(2);
    scene.Input().TapNode(*scene.Find("DesktopSdk/Advert/Close"));
    Run(0.1);
    ASSERT_TRUE(proxy->Answer(2));
    // An interstitial has no reward to lose, so closing it by hand still finishes with Status
    // true.
    EXPECT_TRUE(proxy->Answer(2)->At("Status")->AsBool());
}

TEST_F(DesktopSdkTest, SplashAdvertFollowsInit) {
    SdkBehaviour b;
    b.initDelay = 0.1;
    b.splash = true;
    b.splashDelay = 0.2;
    b.splashSeconds = 1;
    Start(b);
    sdk->CallVoid("init", {int32_t{1}});
    // The splash comes at 0.1 + 0.2 = 0.3 s and lasts 1 s, so it is up at 0.4 s and gone by 1.5 s.
    Run(0.4);
    EXPECT_EQ(proxy->Events("Ad.Splash").size(), 1u);
    EXPECT_TRUE(sdk->Overlay().AdShowing());
    Run(1.1);
    EXPECT_FALSE(sdk->Overlay().AdShowing());
    EXPECT_EQ(proxy->Events("Ad.End").size(), 1u);
}

TEST_F(DesktopSdkTest, BannerShowsAndHidesWithItsEventsAndRemovedAdsStopIt) {
    Start();
    sdk->CallVoid("showBannerAds", {std::string("Game"), int32_t{1}, int32_t{2}, int32_t{3}});
    Run(0.1);
    EXPECT_TRUE(proxy->Answer(1)->At("Status")->AsBool());
    ASSERT_EQ(proxy->Events("Ad.Banner").size(), 1u);
    const auto shown = JObject::Parse(proxy->Events("Ad.Banner")[0]);
    EXPECT_TRUE(shown->At("Show")->AsBool());
    EXPECT_EQ(shown->At("Height")->AsDouble(), 165);
    EXPECT_EQ(sdk->CallString("getConfig", {std::string("IsShowBannerAd")}), "1");
    sdk->CallVoid("hideBannerAds");
    Run(0.1);
    EXPECT_TRUE(proxy->Answer(2)->At("Status")->AsBool()) << "the banner's finish";
    EXPECT_EQ(proxy->Events("Ad.Banner").size(), 2u);
    EXPECT_EQ(sdk->CallString("getConfig", {std::string("IsShowBannerAd")}), "0");

    // The banner is asked for and adverts are removed before a frame runs, so neither a waiting
    // nor a shown banner may be left.
    sdk->CallVoid("showBannerAds", {std::string("Game"), int32_t{4}, int32_t{5}, int32_t{6}});
    sdk->CallVoid("updateAdsConfig", {std::string(R"({"IsRemoveAds":true})")});
    Run(0.1);
    EXPECT_FALSE(sdk->Overlay().BannerShowing());
    EXPECT_FALSE(sdk->CallBool("isInterAdsReady", {std::string("GameWin")}));
    EXPECT_TRUE(sdk->CallBool("isVideoAdsReady", {std::string("WinCoin")})) << "rewarded videos stay";
    sdk->CallVoid("showBannerAds", {std::string("Recover"), int32_t{7}, int32_t{8}, int32_t{9}});
    Run(0.2);
    EXPECT_EQ(proxy->Answers(7), std::vector<std::string>{""});
}

TEST_F(DesktopSdkTest, RectangleAdvertsTakeTheirScreenFractions) {
    Start({}, &scene, false);
    // The fractions are left, top, width and height of a 1080x1920 canvas: 0.1 x 1080 = 108, 0.5 x
    // 1920 = 960, 0.8 x 1080 = 864 and 0.25 x 1920 = 480.
    sdk->CallVoid("showNativeAds", {std::string("Shop"), std::string("0.1|0.5|0.8|0.25"), int32_t{1}, int32_t{2}, int32_t{3}});
    sdk->CallVoid("showBoxAds", {std::string("Shop"), std::string("0.1|half|0.8|0.2"), int32_t{4}, int32_t{5}, int32_t{6}});
    Run(0.5);
    EXPECT_TRUE(proxy->Answer(1)->At("Status")->AsBool());
    EXPECT_EQ(proxy->Answers(4), std::vector<std::string>{""}) << "a bad rectangle shows nothing";
    EXPECT_TRUE(log.Has("showBoxAds: bad rectangle"));
    const Node* panel = scene.Find("DesktopSdk/Native");
    ASSERT_TRUE(panel);
    const Rect r = CanvasBounds(scene, *panel);
    EXPECT_NEAR(r.x, 108, 0.5);
    EXPECT_NEAR(r.y, 960, 0.5);
    EXPECT_NEAR(r.w, 864, 0.5);
    EXPECT_NEAR(r.h, 480, 0.5);
    // The tap answers the click callback (3) and hiding answers the finish callback (2).
    scene.Input().TapNode(*panel);
    sdk->CallVoid("hideNativeAds");
    Run(0.1);
    EXPECT_EQ(proxy->Answers(3).size(), 1u);
    EXPECT_EQ(proxy->Answers(2).size(), 1u);
    EXPECT_FALSE(sdk->Overlay().PanelShowing(PanelKind::Native));
}

TEST(CallLogTest, AFullLogMovesAsideAndTheNewestLinesStayInTheCurrentFile) {
    Testing::ScratchDir scratch;
    const CallLog log(scratch.Path() / "sdk-log.jsonl", 200);
    const JObject none;
    for (int i = 0; i < 12; ++i) log.Append(i, "call" + std::to_string(i), none);
    EXPECT_EQ(log.OlderFile(), scratch.Path() / "sdk-log.1.jsonl");
    ASSERT_TRUE(fs::exists(log.OlderFile()));
    // The 40 bytes of slack let a file run slightly past the limit, so the test does not fix
    // whether the size is checked before or after a line is written.
    EXPECT_LT(fs::file_size(log.File()), 200u + 40u);
    EXPECT_LT(fs::file_size(log.OlderFile()), 200u + 40u);
    std::ifstream current(log.File());
    std::string last;
    for (std::string line; std::getline(current, line);) last = line;
    EXPECT_NE(last.find(R"("call":"call11")"), std::string::npos) << last;
}

TEST_F(DesktopSdkTest, CallsWithoutAnswersGoToTheLogAndTheLeaderboardFile) {
    Start();
    sdk->CallVoid("reportEvent", {std::string("Level_Start"), std::string(R"({"level":3})")});
    // The event name UserProperty is a special case: it is logged under "userProperty", while
    // Level_Start is logged as "event".
    sdk->CallVoid("reportEvent", {std::string("UserProperty"), std::string(R"({"acc_pay":1.99})")});
    sdk->CallVoid("vibrator", {int32_t{40}, int32_t{128}});
    sdk->CallVoid("localNotification",
                  {std::string("Daily reward"), std::string("Come back!"), int64_t{1798000000000}, true});
    // 12, then 9, then no number: Best must stay 12, Last must be 9, and "ten" may change neither.
    sdk->CallVoid("reportLeaderboard", {std::string("level"), std::string("12")});
    sdk->CallVoid("reportLeaderboard", {std::string("level"), std::string("9")});
    sdk->CallVoid("reportLeaderboard", {std::string("level"), std::string("ten")});
    for (const char* call : {"review", "exit", "openWifiSetting", "cleanNotification", "initLeaderboard"})
        sdk->CallVoid(call);
    sdk->CallVoid("showLeaderboard", {std::string("level")});

    // Read once, after all the calls; the lambda returns the first line for a call name, or a null
    // pointer when there is none.
    const auto lines = LogLines();
    auto find = [&](std::string_view call) {
        for (const auto& l : lines)
            if (l->At("call")->OptString() == call) return l;
        return Plugin::Json::JObjectPtr{};
    };
    ASSERT_TRUE(find("event"));
    EXPECT_EQ(find("event")->At("params")->At("level")->AsInt(), 3);
    EXPECT_EQ(find("userProperty")->At("params")->At("acc_pay")->AsDouble(), 1.99);
    EXPECT_EQ(find("vibrator")->At("amplitude")->AsInt(), 128);
    // The time does not fit in 32 bits, so it is passed as int64_t and read back with AsLong.
    EXPECT_EQ(find("localNotification")->At("at")->AsLong(), 1798000000000);
    EXPECT_TRUE(find("localNotification")->At("repeatDaily")->AsBool());
    for (const char* call : {"review", "exit", "openWifiSetting", "cleanNotification", "initLeaderboard"})
        EXPECT_TRUE(find(call)) << call;
    EXPECT_EQ(find("showLeaderboard")->At("scores")->At("Best")->AsLong(), 12);
    EXPECT_EQ(sdk->Board().Board("level")->At("Last")->AsLong(), 9);
    EXPECT_TRUE(log.Has("reportLeaderboard level: score 'ten'"));
}

// A score that cannot be written (a full disk, a folder gone) says so, not
// that the score was no number.
TEST_F(DesktopSdkTest, ALeaderboardWriteThatFailsIsReportedAsSuch) {
    Start();
    const fs::path moved = dir.Path().string() + ".moved";
    fs::rename(dir.Path(), moved);
    // With a plain file in the folder's place, nothing can be created below that path, whatever
    // rights the test runs with. Taking write permission away would not stop a run as root.
    std::ofstream(dir.Path()) << "a file where the data folder was";
    sdk->CallVoid("reportLeaderboard", {std::string("level"), std::string("7")});
    EXPECT_TRUE(log.Has("reportLeaderboard level: score '7' not saved"));
    EXPECT_TRUE(log.Has("cannot write"));
    EXPECT_FALSE(log.Has("is not a whole number"));
    // The file has to go first: a folder cannot be renamed onto a file. The fixture's cleanup then
    // finds the folder back in its place.
    fs::remove(dir.Path());
    fs::rename(moved, dir.Path());
}

// Bad input from the game's side is logged and never crashes or hangs a waiting callback.
TEST_F(DesktopSdkTest, BadCallsAreLoggedAndAnsweredWithNothing) {
    Start();
    EXPECT_EQ(sdk->CallString("fly"), "");
    EXPECT_TRUE(log.Has("unknown method fly"));
    EXPECT_FALSE(sdk->CallBool("isVideoAdsReady", {int32_t{3}}));
    // The letters give the argument types: i for the int32_t passed, s for the string wanted.
    EXPECT_TRUE(log.Has("isVideoAdsReady: arguments (i) where (s) are expected"));
    sdk->CallVoid("showVideoAds", {std::string("WinCoin"), int32_t{1}});
    EXPECT_FALSE(sdk->Overlay().AdShowing());
    // The three calls share id 10, so the proxy must hold three empty answers under it: a caller
    // that waits on a callback is released even when its input cannot be parsed.
    for (const char* method : {"purchases", "consumable", "queryPurchases"})
        sdk->CallVoid(method, {std::string("{not json"), int32_t{10}});
    // Valid JSON but an array and not an object, so it must not lead to an IAP.Update event.
    sdk->CallVoid("updatePrice", {std::string("[1]")});
    sdk->CallVoid("updateAdsConfig", {std::string("")});
    sdk->CallVoid("runFunction", {std::string("Anything"), std::string("{}"), int32_t{11}});
    Run(0.5);
    EXPECT_EQ(proxy->Answers(10), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(proxy->Answers(11), std::vector<std::string>{""});
    EXPECT_TRUE(proxy->Events("IAP.Update").empty());
}

}  // namespace
}  // namespace Tovalen::Engine::Native::Desktop::Test

namespace Tovalen::Engine::Native::Desktop::Test {
namespace {

// Tests and tools that install no transport get this SDK, windowless and prompt.
TEST(DesktopSdkDefaultTest, AnAppWithoutATransportGetsTheWindowlessSdkWithoutDelays) {
    Testing::ScratchDir dir;
    ScriptedPlatform platform;
    AppSettings settings;
    settings.clock = ClockMode::Virtual;
    settings.dataDir = dir.Path();
    App app(platform, settings);
    Transport& transport = TransportOf(app);
    ASSERT_NE(dynamic_cast<DesktopSdk*>(&transport), nullptr);
    auto proxy = std::make_shared<RecordingProxy>(app);
    transport.CallVoid("setCallback", {ProxyArg(proxy)});
    transport.CallVoid("init", {int32_t{1}});
    transport.CallVoid("purchases", {std::string(R"({"storeID":"coins_1","type":0})"), int32_t{2}});
    // Three frames with no waiting are enough because the default behaviour has no delays.
    app.RunFrames(3);
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{R"({"Config":{}})"});
    ASSERT_EQ(proxy->Answers(2).size(), 1u) << "the sheet answers by the behaviour at once";
    EXPECT_NE(proxy->Answers(2)[0].find("\"Status\":true"), std::string::npos);
    ReleaseTransport(app);
}

}  // namespace
}  // namespace Tovalen::Engine::Native::Desktop::Test
