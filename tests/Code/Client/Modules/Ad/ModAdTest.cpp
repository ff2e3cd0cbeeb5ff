// Advertising through the real bridge over the scripted SDK: the
// interstitial rules, the advert flows and their callbacks, silence, the
// remove-ads switch, the saved state and the SDK's bad contents.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "Audio/AudioManager.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Audio/Audio.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Security/MemoryPrefsStore.h"

namespace Tovalen::Testing {
namespace {

using Strings = std::vector<std::string>;

// Adds a helper that replaces the advertising module's links with answers the test controls. The
// tests call it after Boot, and `games_` is the counter behind both game-count links, so a test
// can preset it and see whether an advert reset it.
class ModAdTest : public AdFixture {
protected:
    // Everything an interstitial needs, so each case changes one thing.
    void AllowInter(int32_t games = 0) {
        // Both kinds of advert are reported ready here. The time rule is left alone: a test that
        // needs it to pass sets LastShowInterAdsTime itself.
        env.sdk->bools["isInterAdsReady"] = true;
        env.sdk->bools["isVideoAdsReady"] = true;
        Ad().Links.IsNewPlayer = [] { return false; };
        Ad().Links.IsConsuming = [] { return false; };
        Ad().Links.PlayGameCount = [this] { return games_; };
        // An interstitial that finishes calls this link, so `games_` dropping to 0 is how the
        // tests notice the reset.
        Ad().Links.ResetPlayGameCount = [this] { games_ = 0; };
        games_ = games;
    }
    int32_t games_ = 0;
};

TEST_F(ModAdTest, EveryInterstitialRuleInItsOrder) {
    Boot();
    // The defaults describe a ready advert, an established player and no time or games passed,
    // with a refusal expected. A row therefore names just what differs.
    struct Case {
        const char* name;
        bool block = false, consuming = false, removed = false, ready = true, newPlayer = false, resume = false;
        int64_t sinceAd = 0;     // now - LastShowInterAdsTime
        int64_t sincePause = 0;  // now - PauseStartTime
        int32_t games = 0;
        bool expect = false;
    };
    // Without a resume, 30 s since the last advert or 3 games is enough; 29 s with 2 games is not.
    // On a resume the app must have been away 30 s, and the pause must have begun more than 3 s
    // after the advert: 34 - 31 = 3 is refused, 35 - 31 = 4 passes, and 28 - 31 = -3, a pause
    // begun before the advert ended, is refused.
    const std::vector<Case> cases = {
        {.name = "blocked, though the time rule passes", .block = true, .sinceAd = 100, .expect = false},
        {.name = "a purchase is completing", .consuming = true, .sinceAd = 100},
        {.name = "ads removed", .removed = true, .sinceAd = 100},
        {.name = "none ready", .ready = false, .sinceAd = 100},
        {.name = "new player", .newPlayer = true, .sinceAd = 100, .games = 9},
        {.name = "just after start-up", .sinceAd = 0, .games = 0},
        {.name = "29 s and 2 games", .sinceAd = 29, .games = 2},
        {.name = "30 s", .sinceAd = 30, .expect = true},
        {.name = "3 games", .sinceAd = 1, .games = 3, .expect = true},
        {.name = "resume after 29 s away", .resume = true, .sinceAd = 100, .sincePause = 29},
        {.name = "resume after 30 s away", .resume = true, .sinceAd = 100, .sincePause = 30, .expect = true},
        {.name = "resume: the pause began 3 s after an ad", .resume = true, .sinceAd = 34, .sincePause = 31},
        {.name = "resume: the pause began 4 s after an ad", .resume = true, .sinceAd = 35, .sincePause = 31,
         .expect = true},
        {.name = "resume: the pause began 3 s before an ad ended", .resume = true, .sinceAd = 28, .sincePause = 31},
        {.name = "resume ignores the game count", .resume = true, .sinceAd = 100, .sincePause = 5, .games = 9},
    };
    for (const Case& c : cases) {
        // Reinstalls the permissive links first, since the lines below replace some of them with
        // lambdas that refer to the current row.
        AllowInter(c.games);
        env.sdk->bools["isInterAdsReady"] = c.ready;
        Ad().Links.IsConsuming = [&c] { return c.consuming; };
        Ad().Links.IsNewPlayer = [&c] { return c.newPlayer; };
        Ad().isRemoveAd = c.removed;
        Ad().IsBlockInterAd = c.block;
        // Both times are set backwards from the same clock, so the row's seconds are exact and the
        // order of rows does not matter.
        Ad().LastShowInterAdsTime = env.now - c.sinceAd;
        Ad().PauseStartTime = env.now - c.sincePause;
        EXPECT_EQ(Ad().CanShowInter("NextLevel", c.resume), c.expect) << c.name;
        // The check consumes the block even when it answers no, as the first row shows.
        EXPECT_FALSE(Ad().IsBlockInterAd) << c.name << ": the block lasts one check";
    }
    Ad().isRemoveAd = false;
}

TEST_F(ModAdTest, StartUpProtectsANewPlayerUntilGamesAndTimeHavePassed) {
    // AllowInter is not used here, because it would replace the links under test: the new-player
    // answer and the game count must come from the modules themselves.
    env.sdk->bools["isInterAdsReady"] = true;
    Boot();
    // The game module's level starts reach the advertising module.
    for (int i = 0; i < 4; ++i) Links().AddPlayGameCount();
    // Four games would satisfy the ordinary rule of three, so the refusal comes from the
    // new-player protection, which wants the time to have passed too.
    env.now += 20;
    EXPECT_FALSE(Ad().CanShowInter("NextLevel", false)) << "4 games but 20 s since the first start";
    // 20 + 11 = 31 s, past the 30 s mark.
    env.now += 11;
    EXPECT_TRUE(Ad().CanShowInter("NextLevel", false));
    // The count is back to 0 and the last advert is 60 s old, so the time rule alone decides. If
    // the protection looked at the count afresh, this would be refused.
    Ad().Links.ResetPlayGameCount();
    Ad().LastShowInterAdsTime = env.now - 60;
    EXPECT_TRUE(Ad().CanShowInter("NextLevel", false)) << "protection never returns";
}

TEST_F(ModAdTest, AnInterstitialReportsEveryStepAndRestartsThePacing) {
    Boot();
    // Five games let the checked request through without touching the time of the last advert.
    AllowInter(5);
    Seen start, finish, click;
    Ad().ShowInter("NextLevel", start.Fn(), finish.Fn(), click.Fn());
    // Set while the advert is up, so that returning from it does not count as a resume that may
    // show another.
    EXPECT_TRUE(Ad().IsBlockInterAd);
    Answer("showInterAds", 0, "{}");
    // Moves the clock between start and finish, so that the time checked below can be told from
    // the time the advert began.
    env.now += 7;
    Answer("showInterAds", 2, "");
    // Neither the click nor the finish needs readable contents; for an interstitial the start
    // alone depends on its payload.
    Answer("showInterAds", 1, "not json");
    EXPECT_EQ(start.values, std::vector<bool>{true});
    EXPECT_EQ(finish.values, std::vector<bool>{true});
    EXPECT_EQ(click.values, std::vector<bool>{true});
    EXPECT_EQ(Ad().LastShowInterAdsTime, env.now);
    // The reset goes through the ResetPlayGameCount link. With 0 games and 0 s since the advert,
    // the next check has to refuse.
    EXPECT_EQ(games_, 0);
    EXPECT_EQ(Ad().InterDailyFinishCount, 1);
    EXPECT_EQ(AdReports(), (Strings{"Ad_View:Inter:NextLevel", "Ad_Show:Inter:NextLevel", "Ad_Click:Inter:NextLevel",
                                    "Ad_Finish:Inter:NextLevel"}));
    EXPECT_FALSE(Ad().CanShowInter("NextLevel", false));
    // The block set by ShowInter was used up by the check on the line before.
    EXPECT_FALSE(Ad().IsBlockInterAd);

    // A start without a payload is a failed start; an answer twice does nothing.
    Seen failed;
    // The last argument turns the rules off: pacing would refuse at this moment, yet the SDK is
    // asked.
    Ad().ShowInter("ResetGame", failed.Fn(), {}, {}, false, false);
    const auto ids = CallbackIds("showInterAds");
    // Valid JSON, but an array and not an object, so it counts as no payload.
    Answer("showInterAds", 0, "[1,2]");
    // The start callback's id is spent after its first answer, and an id that was never handed out
    // is ignored as well. `failed` therefore holds a single value.
    env.sdk->PostCallback(ids[0], "{}");
    env.sdk->PostCallback(424242, "{}");
    Pump();
    EXPECT_EQ(failed.values, std::vector<bool>{false});
    // A failed start leaves the view as the sole report; Ad_Show is not sent.
    EXPECT_EQ(AdReports(), Strings{"Ad_View:Inter:ResetGame"});

    // A checked request that may not show only answers start(false).
    Seen refused, neverFinished;
    // The rules still refuse, so the caller hears start(false) and the finish callback is not
    // called. The last check works because AdReports above emptied the call list.
    Ad().ShowInter("NextLevel", refused.Fn(), neverFinished.Fn());
    EXPECT_EQ(refused.values, std::vector<bool>{false});
    EXPECT_TRUE(neverFinished.values.empty());
    EXPECT_TRUE(LastCall("showInterAds").empty());
}

TEST_F(ModAdTest, AVideoPaysOnlyWhenTheSdkSaysItWasWatched) {
    Boot();
    AllowInter(2);
    struct Case {
        const char* finish;
        bool rewarded;
    };
    // The reward needs a JSON object whose Status is the boolean true. The string "yes", a missing
    // Status and plain text all count as not watched.
    const std::vector<Case> cases = {
        {R"({"Status":true})", true}, {R"({"Status":false})", false}, {"{}", false},
        {"closed", false},            {R"({"Status":"yes"})", false},
    };
    // Kept across the rows, as VideoFinishCount is a running total and must stay at 1 through the
    // four unrewarded videos.
    int32_t watched = 0;
    for (const Case& c : cases) {
        tips.clear();
        Seen start, finish;
        Ad().ShowVideo("WinCoin", start.Fn(), finish.Fn());
        EXPECT_TRUE(Ad().IsBlockInterAd);
        Answer("showVideoAds", 0, "{}");
        // Advances before the finish, so each row has a new time to compare with
        // LastShowInterAdsTime, rewarded or not.
        env.now += 3;
        Answer("showVideoAds", 1, c.finish);
        watched += c.rewarded ? 1 : 0;
        EXPECT_EQ(finish.values, std::vector<bool>{c.rewarded}) << c.finish;
        EXPECT_EQ(Ad().VideoFinishCount, watched) << c.finish;
        EXPECT_EQ(tips, c.rewarded ? Strings{} : Strings{"Ad video not finished"}) << c.finish;
        EXPECT_EQ(Ad().LastShowInterAdsTime, env.now) << "a video delays the next interstitial";
        EXPECT_EQ(games_, 2) << "but keeps the game count";
        // A video that was not watched to the end still reports its view and its show, but no
        // Ad_Finish.
        const Strings expected = c.rewarded ? Strings{"Ad_View:Video:WinCoin", "Ad_Show:Video:WinCoin",
                                                      "Ad_Finish:Video:WinCoin"}
                                            : Strings{"Ad_View:Video:WinCoin", "Ad_Show:Video:WinCoin"};
        EXPECT_EQ(AdReports(), expected) << c.finish;
    }
}

TEST_F(ModAdTest, AMissingVideoShowsATipOrTheNetworkWindowAndNeverFinishes) {
    Boot();
    AllowInter();
    env.sdk->bools["isVideoAdsReady"] = false;
    // Online, the player gets a tip; offline, no tip appears. Either way the view is reported
    // before readiness is looked at, and the caller hears start(false) alone.
    for (bool online : {true, false}) {
        tips.clear();
        Ad().Links.CheckNetwork = [online] { return online; };
        Seen start, finish;
        Ad().ShowVideo("ShopCoin", start.Fn(), finish.Fn());
        EXPECT_EQ(start.values, std::vector<bool>{false});
        EXPECT_TRUE(finish.values.empty());
        EXPECT_EQ(tips, online ? Strings{"Ad is not Ready"} : Strings{});
        EXPECT_TRUE(LastCall("showVideoAds").empty());
        EXPECT_EQ(AdReports(), Strings{"Ad_View:Video:ShopCoin"});
    }
}

TEST_F(ModAdTest, ImpressionMilestonesFollowTheRunningCounts) {
    Boot();
    AllowInter();
    // Preset to 4 so that the next rewarded video is the fifth: 4 + 1 gives the name ending in 5.
    // The start is left unanswered, so no Ad_Show appears among the reports.
    Ad().VideoFinishCount = 4;
    Ad().ShowVideo("WinCoin");
    Answer("showVideoAds", 1, R"({"Status":true})");
    EXPECT_EQ(AdReports(), (Strings{"Ad_View:Video:WinCoin", "ad_reward_impression_5", "Ad_Finish:Video:WinCoin"}));

    Engine::Scene scene;
    Engine::Node& rect = scene.CreateNode("Rect");
    // Native adverts count at their start, not at their finish. The second start has no payload,
    // so the count stays at 1 and the milestone sent with it carries the same number.
    Ad().ShowNative(&rect, nullptr, "Main");
    Answer("showNativeAds", 0, "{}");
    Ad().ShowNative(&rect, nullptr, "Main");
    Answer("showNativeAds", 0, "nothing");
    EXPECT_EQ(Ad().NativeFinishCount, 1) << "only a start with a payload counts";
    EXPECT_EQ(AdReports(), (Strings{"Ad_View:Native:Main", "ad_native_impression_1", "Ad_Show:Native:Main",
                                    "Ad_View:Native:Main", "ad_native_impression_1", "Ad_Show:Native:Main"}));
}

TEST_F(ModAdTest, RectangleAdvertsSendTheirScreenFractions) {
    Boot();
    Engine::Scene scene;  // a 1080 x 1920 canvas
    Engine::Node& rect = scene.CreateNode("Rect");
    // With anchors and pivot at the origin, the anchored position is the rectangle's own corner,
    // which keeps the fractions easy to work out by hand.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({270, 480});
    rect.SetSize({540, 960});
    // x and y are 270 / 1080 and 480 / 1920, both 0.25; width and height are 540 / 1080 and 960 /
    // 1920, both 0.5.
    EXPECT_EQ(ModAd::GetCornerInfo(rect, nullptr), "0.25|0.25|0.5|0.5");
    // A window twice as tall: the canvas sits centred between bars.
    AdCamera camera{Engine::Render::CanvasMapping(1080, 1920, 1080, 3840), {1080, 3840}};
    // The canvas keeps its scale and leaves bars of (3840 - 1920) / 2 = 960 above and below. So y
    // becomes (960 + 480) / 3840 = 0.375 and the height 960 / 3840 = 0.25, while the horizontal
    // values stay.
    EXPECT_EQ(ModAd::GetCornerInfo(rect, &camera), "0.25|0.375|0.5|0.25");

    Seen start, finish, click;
    Ad().ShowFloat(&rect, nullptr, "Shop", start.Fn(), finish.Fn(), click.Fn());
    // The first 47 characters end just before the callback ids, which depend on how many were
    // handed out earlier. The fractions travel as JSON under the node's name.
    EXPECT_EQ(LastCall("showFloatAds").substr(0, 47), R"(showFloatAds(Shop,{"Rect":"0.25|0.25|0.5|0.5"},)");
    // Without a payload the caller hears start(false), yet Ad_Show is still among the reports
    // below, unlike for an interstitial.
    Answer("showFloatAds", 0, "");
    Answer("showFloatAds", 2, "{}");
    Answer("showFloatAds", 1, "{}");
    EXPECT_EQ(start.values, std::vector<bool>{false});
    EXPECT_EQ(click.values, std::vector<bool>{true});
    EXPECT_EQ(finish.values, std::vector<bool>{true});
    Ad().ShowBox(&rect, nullptr, "Shop");
    EXPECT_EQ(AdReports(), (Strings{"Ad_View:Float:Shop", "Ad_Show:Float:Shop", "Ad_Click:Float:Shop",
                                    "Ad_Finish:Float:Shop", "Ad_View:Float:Shop"}))
        << "box adverts report as Float";

    // Default arguments do not apply through a pointer to a member function, so the three empty
    // callbacks are spelled out. A null rectangle ends in a log line, before anything is reported.
    for (auto show : {&ModAd::ShowNative, &ModAd::ShowFloat, &ModAd::ShowBox}) (Ad().*show)(nullptr, nullptr, "X", {}, {}, {});
    EXPECT_TRUE(env.logs.Has("[ModAd] ShowNative Rect is NULL"));
    EXPECT_TRUE(env.logs.Has("[ModAd] ShowFloat Rect is NULL"));
    EXPECT_TRUE(env.logs.Has("[ModAd] ShowBox Rect is NULL"));
    EXPECT_TRUE(AdReports().empty());
}

TEST_F(ModAdTest, SdkEventsSilenceTheGameAndRefreshBannerAndSplash) {
    ScratchDir assetsDir;
    Engine::Assets assets(Engine::AssetsDef{.root = assetsDir.Path().string(),
                                            .generatedRoot = (assetsDir / "none").string()});
    Engine::Audio::NullAudio audio;
    Plugin::Security::MemoryPrefsStore prefs;
    Engine::Random random;
    // Declared after the services its component uses, so it is destroyed before them.
    Engine::Scene scene;
    // Nothing passes this manager to the client, so a change in the output's pause state shows
    // that the advertising module reaches it by itself.
    scene.CreateNode("AudioManager")
        .AddComponent<Audio::AudioManager>(Audio::AudioServices{audio, assets, prefs, random, [] { return true; }},
                                           Audio::AudioManagerDef{});
    Boot();
    std::vector<std::pair<EventEnum, bool>> bus;
    // An event without arguments is recorded as false, so a refresh that forgot its flag would
    // fail the comparison at the end.
    auto record = [&](EventEnum type, const EventArgs& args) {
        bus.emplace_back(type, !args.empty() && std::get<bool>(args[0]));
    };
    for (EventEnum e : {EventEnum::BannerAdRefresh, EventEnum::SplashAdRefresh})
        env.client->Event->AddEvent(e, Listener::Of(this, "bus", record));

    Push("Ad.Start", "{}");
    EXPECT_TRUE(audio.IsOutputPaused());
    // Just the event's name matters: broken text, an array and an empty string pause or resume the
    // output as a proper object would.
    Push("Ad.End", "not an object");
    EXPECT_FALSE(audio.IsOutputPaused());
    Push("Ad.Start", "[]");
    EXPECT_TRUE(audio.IsOutputPaused());
    Push("Ad.End", "");
    EXPECT_FALSE(audio.IsOutputPaused());

    // With "1" as the configured value, both refresh events are expected to carry true.
    env.sdk->strings["getConfig"] = "1";
    Push("Ad.Banner", "{}");
    EXPECT_FALSE(Ad().IsShowSplashAd);
    Push("Ad.Splash", "42");
    Push("Ad.Unknown", "{}");
    // Set by the splash event even though its content is a bare number. The unknown event before
    // this check adds nothing to `bus`, which ends with exactly two entries.
    EXPECT_TRUE(Ad().IsShowSplashAd);
    EXPECT_EQ(bus, (std::vector<std::pair<EventEnum, bool>>{{EventEnum::BannerAdRefresh, true},
                                                            {EventEnum::SplashAdRefresh, true}}));
}

TEST_F(ModAdTest, SdkDisplayValuesFallBackWhenTheyDoNotParse) {
    Boot();
    struct Case {
        const char* text;
        bool shown;
        float banner, floating;
    };
    // Adverts are shown for "1" and not for 120.5, which is still a usable height. Text that is
    // not wholly a number falls back to 165 for the banner and 450 for the floating advert; "12px"
    // is not read as 12, and "nan" is refused too.
    const std::vector<Case> cases = {
        {"1", true, 1, 1}, {"120.5", false, 120.5f, 120.5f}, {"", false, 165, 450},
        {"tall", false, 165, 450}, {"12px", false, 165, 450}, {"nan", false, 165, 450},
    };
    for (const Case& c : cases) {
        // The scripted SDK gives this one text for any getConfig request, so all three readings
        // are tried on the same value.
        env.sdk->strings["getConfig"] = c.text;
        EXPECT_EQ(Ad().IsShowBannerAd(), c.shown) << c.text;
        EXPECT_EQ(Ad().BannerAdHeight(), c.banner) << c.text;
        EXPECT_EQ(Ad().FloatAdHeight(), c.floating) << c.text;
    }
}

TEST_F(ModAdTest, RemovedAdsStopEverythingButVideosAndComeBackOnRecover) {
    Boot();
    AllowInter(5);
    // Time and games both allow an interstitial from here on, so the refusals further down can
    // come from the removal alone.
    Ad().LastShowInterAdsTime = env.now - 100;
    Seen bannerStart, bannerFinish, bannerClick;
    Ad().ShowBanner("Game", bannerStart.Fn(), bannerFinish.Fn(), bannerClick.Fn());
    Answer("showBannerAds", 0, "");
    Answer("showBannerAds", 2, "x");
    Answer("showBannerAds", 1, "{}");
    EXPECT_EQ(bannerStart.values, std::vector<bool>{true}) << "a banner's start needs no payload";
    EXPECT_EQ(bannerClick.values, std::vector<bool>{true});
    EXPECT_EQ(bannerFinish.values, std::vector<bool>{true});
    EXPECT_EQ(AdReports(), (Strings{"Ad_View:Banner:Game", "Ad_Show:Banner:Game", "Ad_Click:Banner:Game",
                                    "Ad_Finish:Banner:Game"}));

    // The bag's NoAd grant switches ads off.
    env.client->Bag->AddReward(ItemInfo(ItemEnum::NoAd, 1), "IAP");
    EXPECT_TRUE(Ad().IsRemoveAd());
    // No frame is run between the grant and these checks: hiding the banner, telling the SDK and
    // writing the archive happen within the AddReward call.
    EXPECT_TRUE(env.sdk->Called("hideBannerAds()"));
    EXPECT_TRUE(env.sdk->Called(R"(updateAdsConfig({"IsRemoveAds":true}))"));
    ASSERT_FALSE(env.archive->writes.empty());
    EXPECT_NE(env.archive->writes.back().find(R"("IsRemoveAd":true)"), std::string::npos) << "written at once";
    // Emptied so that the checks below see what is asked for after the removal.
    env.sdk->calls.clear();

    Engine::Scene scene;
    Engine::Node& rect = scene.CreateNode("Rect");
    Seen silent, inter, video;
    // One recorder serves as all the callbacks of three kinds of advert, so a single stray call
    // from any of them would show up.
    Ad().ShowBanner("Game", silent.Fn(), silent.Fn(), silent.Fn());
    Ad().ShowNative(&rect, nullptr, "Main", silent.Fn(), silent.Fn(), silent.Fn());
    Ad().ShowFloat(nullptr, nullptr, "Main", silent.Fn());
    // An interstitial differs from the quiet ones: it answers start(false), because its caller may
    // be waiting to go on. The same recorder is passed as finish, so two values for two requests
    // mean that finish was not called.
    Ad().ShowInter("NextLevel", inter.Fn(), inter.Fn());
    Ad().ShowInter("FirstInter", inter.Fn(), inter.Fn(), {}, false, false);
    // Videos are the player's own choice and still pay out after the removal.
    Ad().ShowVideo("WinCoin", {}, video.Fn());
    Answer("showVideoAds", 1, R"({"Status":true})");
    EXPECT_TRUE(silent.values.empty());
    EXPECT_EQ(inter.values, (std::vector<bool>{false, false})) << "unchecked ones too";
    EXPECT_TRUE(LastCall("showInterAds").empty());
    EXPECT_EQ(video.values, std::vector<bool>{true});
    EXPECT_FALSE(env.logs.Has("ShowFloat Rect is NULL")) << "removed ads are checked first";
    EXPECT_EQ(AdReports(), (Strings{"Ad_View:Video:WinCoin", "Ad_Finish:Video:WinCoin"}));

    Ad().RecoverAd();
    EXPECT_FALSE(Ad().IsRemoveAd());
    EXPECT_TRUE(env.sdk->Called(R"(updateAdsConfig({"IsRemoveAds":false}))"));
    // Must be read before AdReports, which empties the call list. The banner returns under the
    // placement Recover, not under the Game it was first shown for.
    EXPECT_FALSE(LastCall("showBannerAds").empty()) << "the banner the game had comes back";
    EXPECT_EQ(AdReports(), Strings{"Ad_View:Banner:Recover"});
}

TEST_F(ModAdTest, ComingBackFromTheBackgroundFollowsTheResumeRules) {
    Boot();
    AllowInter();
    // No request in this test is answered, so this time stays put and the advert only gets older
    // from row to row.
    Ad().LastShowInterAdsTime = env.now - 100;
    struct Case {
        const char* name;
        bool blockedBefore;
        int64_t away;
        bool shows;
    };
    // The last two rows are away equally long, so the block alone explains why the third shows
    // nothing.
    const std::vector<Case> cases = {
        {"a short trip", false, 10, false},
        {"a long trip", false, 40, true},
        {"an advert or sign-in sent the app away", true, 40, false},
    };
    for (const Case& c : cases) {
        env.sdk->calls.clear();
        Ad().IsBlockInterAd = c.blockedBefore;
        Ad().OnApplicationPause(true);
        env.now += c.away;
        Ad().OnApplicationPause(false);
        EXPECT_EQ(!LastCall("showInterAds").empty(), c.shows) << c.name;
        // When nothing was asked for, LastCall is empty and find gives npos, which differs from
        // the 0 it is compared with. The check therefore bites just in the row that shows an
        // advert.
        EXPECT_NE(LastCall("showInterAds").find("AppResume"), c.shows ? std::string::npos : 0) << c.name;
        // The flag is down after the return in each row, even the one that has just requested an
        // interstitial.
        EXPECT_FALSE(Ad().IsBlockInterAd) << c.name;
    }
}

TEST_F(ModAdTest, TheGameModulesLinksReachAdvertising) {
    Boot();
    AllowInter();
    Ad().LastShowInterAdsTime = env.now - 100;
    const GameLinks& links = Links();
    // Fatal, because the links are called right after this and must be set by then.
    ASSERT_TRUE(links.CanShowInterAd && links.ShowInterAd && links.RequestInterAd && links.RemoveAdsOfferDue);
    EXPECT_TRUE(links.CanShowInterAd("NextLevel"));
    int finished = 0;
    links.ShowInterAd("NextLevel", [&] { ++finished; });
    Answer("showInterAds", 0, "{}");
    // The game continues on the finish, not on the start, so its callback must still be silent
    // here.
    EXPECT_EQ(finished, 0);
    Answer("showInterAds", 1, "{}");
    EXPECT_EQ(finished, 1);

    // The interstitial above left a block and restarted the pacing; both are undone so that the
    // next request can pass.
    Ad().IsBlockInterAd = false;
    Ad().LastShowInterAdsTime = env.now - 100;
    env.sdk->calls.clear();
    links.RequestInterAd("GameWin");
    EXPECT_NE(LastCall("showInterAds").find("GameWin"), std::string::npos);

    // The remove-ads offer: not shown today, still sold, enough interstitials.
    bool shownToday = false, sold = true;
    Ad().Links.HasRemoveAdDailyShow = [&] { return shownToday; };
    Ad().Links.SetRemoveAdDailyShow = [&] { shownToday = true; };
    Ad().Links.HasRemoveAdItem = [&] { return sold; };
    // The offer becomes due at two finished interstitials in a day: 1 is refused, 2 accepted.
    Ad().InterDailyFinishCount = 1;
    EXPECT_FALSE(links.RemoveAdsOfferDue()) << "one interstitial today";
    Ad().InterDailyFinishCount = 2;
    EXPECT_TRUE(links.RemoveAdsOfferDue());
    sold = false;
    EXPECT_FALSE(links.RemoveAdsOfferDue());
    // Back on sale, so the refusal after the mark can come from the shown-today link alone.
    sold = true;
    links.MarkRemoveAdsOfferShown();
    EXPECT_FALSE(links.RemoveAdsOfferDue()) << "once a day";
}

TEST_F(ModAdTest, SavedStateSurvivesAReloadAndTheDailyRefreshClearsTodaysCount) {
    Boot();
    // Written to the field directly, bypassing RemoveAd, so any updateAdsConfig call seen later
    // would have to come from the reload.
    Ad().isRemoveAd = true;
    Ad().VideoFinishCount = 7;
    Ad().NativeFinishCount = 3;
    Ad().InterDailyFinishCount = 2;
    env.client->SaveAllInfo();
    // The document just written becomes the one the reload reads, which takes the state through
    // the whole round trip.
    env.archive->primary = env.archive->writes.back();
    // A large step, so that a LastShowInterAdsTime kept from before the reload could not equal the
    // new time.
    env.now += 500;
    env.ready = false;
    env.sdk->calls.clear();
    env.client->ReloadInfo([&] { env.ready = true; });
    Pump(30);
    ASSERT_TRUE(env.ready);
    EXPECT_TRUE(Ad().IsRemoveAd());
    EXPECT_EQ(Ad().VideoFinishCount, 7);
    EXPECT_EQ(Ad().NativeFinishCount, 3);
    EXPECT_EQ(Ad().LastShowInterAdsTime, env.now) << "the time rule counts from the load";
    for (const char* hide : {"hideBannerAds()", "hideNativeAds()", "hideFloatAds()", "hideBoxAds()"})
        EXPECT_TRUE(env.sdk->Called(hide)) << "a reload takes every advert down: " << hide;
    EXPECT_TRUE(env.sdk->Called(R"(reportEvent(UserProperty,{"if_no_ads":true}))"));
    EXPECT_FALSE(env.sdk->Called(R"(updateAdsConfig({"IsRemoveAds":true}))")) << "only RemoveAd tells the SDK";

    // Past the one-second save limit, so the refresh's save is written at once and is the last
    // entry in `writes`.
    env.now += 5;
    Ad().InterDailyFinishCount = 2;
    env.client->Event->SendEvent(EventEnum::DailyRefresh);
    EXPECT_EQ(Ad().InterDailyFinishCount, 0);
    EXPECT_NE(env.archive->writes.back().find(R"("InterDailyFinishCount":0)"), std::string::npos);
}

TEST_F(ModAdTest, DamagedSavedStateReadsAsDefaults) {
    Boot();
    // Three kinds of damage: the entry is a number, the entry is an array, or the entry is an
    // object whose fields have the wrong types. The string "yes" must not read as true.
    for (const char* saved : {R"({"ModAd":5})", R"({"ModAd":[true]})",
                              R"({"ModAd":{"IsRemoveAd":"yes","VideoFinishCount":"x","NativeFinishCount":null}})"}) {
        env.archive->primary = saved;
        env.ready = false;
        // One client takes all three documents in turn, so a row also shows that a reload recovers
        // after the damaged one before it.
        env.client->ReloadInfo([&] { env.ready = true; });
        Pump(30);
        ASSERT_TRUE(env.ready) << saved;
        EXPECT_FALSE(Ad().IsRemoveAd()) << saved;
        EXPECT_EQ(Ad().VideoFinishCount, 0) << saved;
        EXPECT_EQ(Ad().NativeFinishCount, 0) << saved;
    }
}

}  // namespace
}  // namespace Tovalen::Testing
