// The desktop SDK's overlays drawn by the program (headless, on the software
// renderer and on GLES2 when it starts): each one where a player would see
// it, in the game's colours. With TOVALEN_SCREENSHOT_DIR set, the software
// frames are also written there as PNGs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "../../backend/sdl/SdlTestSupport.h"
#include "Runner.h"

namespace Tovalen::App {
namespace {
using Engine::Backend::Sdl::Test::Near;
using Engine::Backend::Sdl::Test::PixelAt;
using Engine::Backend::Sdl::Test::Rgb;
using Engine::Backend::Sdl::Test::ToString;
using Engine::Backend::Sdl::RenderDriver;
using Engine::Native::Arg;

// Panel and button colours of the overlays, compared with sampled pixels. Their channel sums,
// which matter for the brightness limits below, are 143, 332, 418 and 500.
constexpr Rgb kPanel{38, 28, 77};
constexpr Rgb kGreen{56, 184, 92};
constexpr Rgb kPurple{122, 87, 209};
constexpr Rgb kYellow{255, 194, 51};

int Brightness(Rgb c) { return c.r + c.g + c.b; }

class OverlayScreenshotTest : public ::testing::TestWithParam<RenderDriver> {
protected:
    // before_ is taken one frame in, before a test puts an overlay up, and is what the game's
    // pixels are compared with later. The process id in the folder name keeps runs at the same
    // time apart.
    void SetUp() override {
        data_ = std::filesystem::temp_directory_path() / ("tovalen_sdk_shots_" + std::to_string(getpid()));
        AppOptions o;
        o.headless = true;
        o.showcase = true;  // a still picture under the overlays
        o.driver = GetParam();
        o.dataDir = data_.string();
        runner_ = std::make_unique<Runner>(o);
        if (!runner_->Start()) {
            if (GetParam() == RenderDriver::Gles2) GTEST_SKIP() << "GLES2 does not start on this machine";
            FAIL() << "the software renderer must always start";
        }
        ASSERT_TRUE(runner_->Sdk());
        runner_->RunFrames(1);
        ASSERT_TRUE(runner_->Capture(before_));
    }
    void TearDown() override {
        // The runner goes first so that nothing of it still uses the folder when that is deleted.
        runner_.reset();
        std::filesystem::remove_all(data_);
    }
    // The tests pass -1 as callback ids: they look at pixels, not at answers.
    void Call(std::string_view method, std::initializer_list<Arg> args) { runner_->Sdk()->CallVoid(method, args); }
    // The frame after `seconds`, written out when asked for.
    void Shoot(double seconds, const char* name) {
        runner_->RunSeconds(seconds);
        ASSERT_TRUE(runner_->Capture(frame_));
        const char* out = std::getenv("TOVALEN_SCREENSHOT_DIR");
        // Written for one renderer, as the file name does not tell the two apart and the second
        // would replace the first.
        if (out && GetParam() == RenderDriver::Software)
            runner_->Screenshot((std::filesystem::path(out) / (std::string(name) + ".png")).string());
    }
    // A canvas point of the 540x960 output.
    Rgb At(float x, float y) const { return PixelAt(frame_, static_cast<int>(x / 2), static_cast<int>(y / 2)); }
    // The canvas is 1080x1920 and the frame half that, so the canvas point (838, 144) is pixel
    // (419, 72).
    Rgb Before(float x, float y) const { return PixelAt(before_, static_cast<int>(x / 2), static_cast<int>(y / 2)); }
    void ExpectNear(float x, float y, Rgb want, const char* what) const {
        EXPECT_TRUE(Near(At(x, y), want, 14)) << what << " at " << x << "," << y << ": " << ToString(At(x, y));
    }
    // Light pixels along a row: a label is drawn there.
    int InkAlong(float y, float x0, float x1) const {
        // A step of 2 canvas units is one pixel. The limit of 500 is set so that the fixed colours
        // do not count: the yellow button sums to 255 + 194 + 51 = 500, which is not above it, so
        // a filled button cannot pass for text.
        int n = 0;
        for (float x = x0; x < x1; x += 2) n += Brightness(At(x, y)) > 500;
        return n;
    }

    std::filesystem::path data_;
    std::unique_ptr<Runner> runner_;
    Engine::Render::Image before_, frame_;
};

TEST_P(OverlayScreenshotTest, RewardedVideoDarkensTheGameAndShowsTheAdvertCard) {
    Call("showVideoAds", {std::string("WinCoin"), int32_t{-1}, int32_t{-1}, int32_t{-1}});
    Shoot(1, "video");
    // The covered pixel must have less than a third of its former brightness.
    EXPECT_LT(Brightness(At(400, 1560)) * 3, Brightness(Before(400, 1560))) << "the backdrop covers the game";
    ExpectNear(150, 1300, kPanel, "the card");
    ExpectNear(540, 1375, kYellow, "its Play now button");
    ExpectNear(838, 144, kPurple, "the close button before the reward");
    EXPECT_GT(InkAlong(145, 240, 700), 10) << "the countdown";
    EXPECT_GT(InkAlong(415, 300, 800), 10) << "the card's title";
    // 1 + 4.2 = 5.2 s falls between the reward at 5 s and the close at 5.5 s, when the button is
    // green and the advert still up.
    Shoot(4.2, "video_rewarded");  // the reward is earned at 5 s; the run's player closes 0.5 s later
    ExpectNear(838, 144, kGreen, "the close button once the reward is earned");
}

TEST_P(OverlayScreenshotTest, InterstitialHidesItsCloseButtonDuringTheCountdown) {
    Call("showInterAds", {std::string("NextLevel"), int32_t{-1}, int32_t{-1}, int32_t{-1}});
    Shoot(0.5, "interstitial");
    // The purple of a close button would sum to 418 and the green to 332, so a limit of 150 rules
    // both out.
    EXPECT_LT(Brightness(At(838, 144)), 150) << "no close button yet: " << ToString(At(838, 144));
    ExpectNear(150, 1300, kPanel, "the card");
}

TEST_P(OverlayScreenshotTest, BannerAndNativePanelLeaveTheGameVisible) {
    Call("showBannerAds", {std::string("Game"), int32_t{-1}, int32_t{-1}, int32_t{-1}});
    // On the canvas this is x 108 to 972 and y 1056 to 1440, so the sample at (600, 1380) lies
    // inside it, near the bottom edge.
    Call("showNativeAds", {std::string("Shop"), std::string("0.1|0.55|0.8|0.2"), int32_t{-1}, int32_t{-1}, int32_t{-1}});
    Shoot(1, "banner_native");
    EXPECT_TRUE(Near(At(40, 400), Before(40, 400), 4)) << "the game above is not covered";
    ExpectNear(862, 1831, kGreen, "the banner's Play button");
    EXPECT_TRUE(Near(At(600, 1900), {28, 20, 61}, 14)) << "the banner strip: " << ToString(At(600, 1900));
    ExpectNear(600, 1380, kPanel, "the native panel");
}

TEST_P(OverlayScreenshotTest, StoreSheetAndAccountDialogShowTheirButtons) {
    Call("purchases", {std::string(R"({"id":1,"name":"Coin Pack","desc":"1000 coins for the shop","storeID":"coins_1",)"
                                   R"("usPrice":1.99,"cnPrice":12,"type":0,"ext":null})"),
                       int32_t{-1}});
    Shoot(0.5, "store");
    ExpectNear(600, 1700, kGreen, "Buy");
    ExpectNear(120, 1700, kPurple, "Cancel");
    EXPECT_GT(InkAlong(1485, 400, 700), 5) << "the price";
    // Cancels the sheet, so that the next picture shows the account dialog without it.
    runner_->Sdk()->Overlay().PressStore(false);

    Call("signIn", {std::string("Google"), int32_t{-1}});
    Shoot(0.5, "sign_in");
    ExpectNear(590, 1190, kGreen, "Sign in");
    ExpectNear(190, 1190, kPurple, "Cancel");
    EXPECT_GT(InkAlong(990, 300, 800), 10) << "the account name";
}

TEST_P(OverlayScreenshotTest, SplashAdvertAtStart) {
    Call("init", {int32_t{-1}});
    Shoot(0.1, "before_splash");
    // Shown directly and not by way of init, with a length of 2 s: still up at 0.5 s and closed by
    // 2.5 s.
    runner_->Sdk()->Overlay().ShowAd({Engine::Native::Desktop::AdKind::Splash, "Splash", 2, {}, {}, {}, {}});
    Shoot(0.5, "splash");
    ExpectNear(150, 1300, kPanel, "the card");
    Shoot(2, "after_splash");
    EXPECT_FALSE(runner_->Sdk()->Overlay().AdShowing()) << "the splash closes by itself";
}

INSTANTIATE_TEST_SUITE_P(Renderers, OverlayScreenshotTest,
                         ::testing::Values(RenderDriver::Software, RenderDriver::Gles2),
                         [](const ::testing::TestParamInfo<RenderDriver>& p) {
                             // These become part of the test names, so a failure shows which
                             // renderer it was on.
                             return std::string(p.param == RenderDriver::Software ? "Software" : "Gles2");
                         });

}  // namespace
}  // namespace Tovalen::App
