// The launch as the player sees it: the start window's bar and its minimum
// splash time against the splash advert, and the wallpaper backdrop's
// cross-fade. The loading is replaced by one that finishes when told.
#include <gtest/gtest.h>

#include <optional>

#include "../GameUIFixture.h"
#include "Client/Client.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "UI/Windows/Window_Loading/Window_Loading.h"
#include "UI/Windows/Window_Start/Window_Start.h"

namespace Tovalen::GameUI {
namespace {

struct SplashCase {
    const char* what;
    bool splashShown, adsRemoved;
    double loadSeconds;    // from the start of loading to done
    double advertEndsAt;   // seconds after loading is done; < 0: never
    double finishesAfter;  // seconds after loading is done
};

class StartWindowTest : public Testing::GameUIFixture, public testing::WithParamInterface<SplashCase> {
protected:
    StartWindowTest() : client(*app) { client.PreLoad(); }

    // Opens the start window with a loading that the test finishes.
    Window_Start& Open(bool splashShown, bool adsRemoved) {
        auto* w = static_cast<Window_Start*>(ui->Load(ToInt(WindowEnum::Start)));
        w->isShowSplashAd = [splashShown] { return splashShown; };
        w->isRemoveAd = [adsRemoved] { return adsRemoved; };
        w->load = [this](std::function<void()> onDone, std::function<void(float)> onProgress) {
            finish = std::move(onDone);
            report = std::move(onProgress);
        };
        Msg_Window_Start msg;
        msg.OnDone = [this] { ++done; };
        ui->ShowWindow(ToInt(WindowEnum::Start), &msg, true, Engine::UILayer::Top);
        return *w;
    }

    GameClient::Client client;
    std::function<void()> finish;
    std::function<void(float)> report;
    int done = 0;
};

TEST_F(StartWindowTest, LoadingBeginsHalfASecondAfterOpeningAndTheBarTrailsTheProgress) {
    Window_Start& w = Open(false, false);
    Seconds(0.4);
    EXPECT_FALSE(finish) << "loading starts only after half a second";
    Seconds(0.2);
    ASSERT_TRUE(finish);
    // 0.05 leaves the bar at 0, never below; later reports take it to p - 0.1 in half a second.
    for (auto [p, bar] : {std::pair{0.05f, 0.0f}, std::pair{0.6f, 0.5f}, std::pair{1.0f, 0.9f}}) {
        report(p);
        Seconds(0.55);
        EXPECT_NEAR(w.Bar(), bar, 1e-3) << "progress " << p;
    }
}

TEST_P(StartWindowTest, FinishesAfterTheSplashTimeOrWhenTheAdvertEnds) {
    const SplashCase& c = GetParam();
    Window_Start& w = Open(c.splashShown, c.adsRemoved);
    Seconds(0.5);
    ASSERT_TRUE(finish);
    Seconds(c.loadSeconds);
    finish();
    EXPECT_TRUE(w.IsTryClose());
    if (c.advertEndsAt >= 0) {
        Seconds(c.advertEndsAt);
        client.Event->SendEvent(GameClient::EventEnum::SplashAdRefresh, {true});
    } else {
        Seconds(c.finishesAfter - 0.2);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::Start)));
        Seconds(0.3);
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(w.IsDoClose());
    EXPECT_FALSE(ui->IsOpen(ToInt(WindowEnum::Start)));
    EXPECT_FLOAT_EQ(w.Bar(), 1.0f);
    // The advert's end after the finish changes nothing.
    client.Event->SendEvent(GameClient::EventEnum::SplashAdRefresh, {true});
    Seconds(1);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Splash, StartWindowTest,
    testing::Values(SplashCase{"NoAdvertYet8sFromTheStartOfLoading", false, false, 2, -1, 6},
                    SplashCase{"AdvertShown3s", true, false, 1, -1, 2},
                    SplashCase{"SlowLoadingAdsRemovedFillsIn1s", false, true, 10, -1, 1},
                    SplashCase{"TheAdvertEndingClosesAtOnce", false, false, 2, 1.5, 0}),
    [](const testing::TestParamInfo<SplashCase>& p) { return std::string(p.param.what); });

TEST_F(StartWindowTest, SplashAdvertBeforeLoadingIsDoneDoesNotCutTheLoadingShort) {
    Open(false, false);
    Seconds(0.6);
    client.Event->SendEvent(GameClient::EventEnum::SplashAdRefresh, {true});
    Seconds(1);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::Start)));
}

class BackdropTest : public Testing::GameUIFixture {
protected:
    BackdropTest() : backdrop(*ui, ui->BackdropNode()) {
        backdrop.currentWallpaper = [this] { return wallpaper; };
    }
    // A wallpaper change: with `current` the backdrop is told which one to show at once.
    void Theme(std::optional<bool> current = std::nullopt) {
        GameClient::EventArgs args{GameClient::ToInt(GameClient::ItemType::WallPaper)};
        if (current) args.emplace_back(*current);
        backdrop.UpdateBackdrop(GameClient::EventEnum::ChangeTheme, args);
    }
    int32_t wallpaper = 6001;
    Window_Loading backdrop;
};

TEST_F(BackdropTest, ANewWallpaperCrossFadesOverTwoSecondsAndTheSameOneDoesNothing) {
    backdrop.InitBackdrop();
    EXPECT_EQ(backdrop.BackdropWallpaper(), 6001);
    wallpaper = 6003;
    Theme();
    ASSERT_TRUE(backdrop.IsFading());
    Seconds(1);
    EXPECT_GT(backdrop.imgShow()->color.a, 0.3f);  // part way in (eased)
    EXPECT_LT(backdrop.imgShow()->color.a, 0.95f);
    EXPECT_EQ(backdrop.BackdropWallpaper(), 6001) << "the old one stays under the fade";
    Seconds(1.05);
    EXPECT_FALSE(backdrop.IsFading());
    EXPECT_EQ(backdrop.BackdropWallpaper(), 6003);
    EXPECT_FALSE(backdrop.imgShow()->GetNode().ActiveSelf());
    Theme();
    EXPECT_FALSE(backdrop.IsFading()) << "the same wallpaper again";
}

TEST_F(BackdropTest, LevelCompleteAsksForTheDefaultAndTheGameForTheCurrentAtOnce) {
    wallpaper = 6005;
    Theme(false);
    EXPECT_EQ(backdrop.BackdropWallpaper(), 6001);
    EXPECT_FALSE(backdrop.IsFading());
    Theme(true);
    EXPECT_EQ(backdrop.BackdropWallpaper(), 6005);
    // Other item types and argument-less sends are not wallpaper changes.
    wallpaper = 6002;
    backdrop.UpdateBackdrop(GameClient::EventEnum::ChangeTheme, {GameClient::ToInt(GameClient::ItemType::WallPaper) + 1000});
    backdrop.UpdateBackdrop(GameClient::EventEnum::ChangeTheme, {});
    EXPECT_FALSE(backdrop.IsFading());
    EXPECT_EQ(backdrop.BackdropWallpaper(), 6005);
}

}  // namespace
}  // namespace Tovalen::GameUI
