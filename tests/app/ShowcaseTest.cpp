/*
 * Renders the showcase scene headless and checks it by the colours in a captured frame, by taps
 * that change its counter, and by the files a run leaves behind. Places and most colours come from
 * the layout constants, in canvas units, and are halved to reach the pixels of the frame. The
 * picture tests share a fixture that captures a single frame and run once for each render driver;
 * the others build their own Runner on the software driver. All runners keep their data in a
 * folder named after the process, whose cleanup object has to be declared before the runner so
 * that it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "../engine/backend/sdl/SdlTestSupport.h"
#include "Runner.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::App {
namespace {
namespace L = ShowcaseLayout;
using Engine::Backend::Sdl::RenderDriver;
using Engine::Backend::Sdl::Test::Near;
using Engine::Backend::Sdl::Test::PixelAt;
using Engine::Backend::Sdl::Test::Rgb;
using Engine::Backend::Sdl::Test::ToString;
using Engine::Render::Image;

// The cast cuts off the fraction, so 0.5 is added to round: a channel of 0.5 is 127.5 and becomes
// 128. Alpha is dropped.
Rgb ToRgb(Engine::Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
// The plain sum of the channels, from 0 to 765, so the limit of 300 used for the sky is well under
// half.
int Brightness(Rgb c) { return c.r + c.g + c.b; }

// One folder per process (ctest runs each test in its own process, in
// parallel), removed when the test's last runner is gone.
std::string DataDir() {
    // Gives the same path at each call within a process, which lets the options and the cleanup
    // agree without passing it around.
    return (std::filesystem::temp_directory_path() / ("tovalen_app_" + std::to_string(getpid()))).string();
}
// Declare it before the Runner that uses the folder. Removing a folder that was not created is no
// error.
struct DataDirCleanup {
    ~DataDirCleanup() { std::filesystem::remove_all(DataDir()); }
};

// With showcase set, the tests go straight to Start and load no script first.
AppOptions Headless(RenderDriver driver) {
    AppOptions o;
    o.headless = true;
    o.showcase = true;
    o.driver = driver;
    o.dataDir = DataDir();
    return o;
}

// The 1080x1920 canvas into the default 540x960 output: half scale, no bars.
class ShowcaseScreenshotTest : public ::testing::TestWithParam<RenderDriver> {
protected:
    void SetUp() override {
        runner_ = std::make_unique<Runner>(Headless(GetParam()));
        // A missing GLES2 is a matter of the machine and skips the test, while a software renderer
        // that fails is an error. Either way SetUp returns here and GoogleTest does not run the
        // test body.
        if (!runner_->Start()) {
            if (GetParam() == RenderDriver::Gles2) GTEST_SKIP() << "GLES2 does not start on this machine";
            FAIL() << "the software renderer must always start";
        }
        runner_->RunFrames(1);
        ASSERT_TRUE(runner_->Capture(frame_));
        ASSERT_EQ(frame_.width, 540);
        ASSERT_EQ(frame_.height, 960);
    }
    // A canvas point.
    Rgb At(float x, float y) const { return PixelAt(frame_, static_cast<int>(x / 2), static_cast<int>(y / 2)); }
    Rgb Centre(Engine::Rect r) const { return At(r.x + r.w / 2, r.y + r.h / 2); }
    // Near-white pixels (glyph ink) inside a canvas rectangle.
    int Ink(Engine::Rect r) const {
        int n = 0;
        for (int y = static_cast<int>(r.y / 2); y < static_cast<int>((r.y + r.h) / 2); ++y)
            for (int x = static_cast<int>(r.x / 2); x < static_cast<int>((r.x + r.w) / 2); ++x) {
                const Rgb c = PixelAt(frame_, x, y);
                // The comparison adds 1 or 0. All three channels must be bright, so coloured
                // shapes and the dim edges of glyphs are not counted.
                n += c.r > 190 && c.g > 190 && c.b > 190;
            }
        return n;
    }
    void ExpectNear(Rgb got, Rgb want, const char* what, int tolerance = 8) {
        EXPECT_TRUE(Near(got, want, tolerance)) << what << ": " << ToString(got) << " want " << ToString(want);
    }

    DataDirCleanup cleanup_;  // after the runner
    std::unique_ptr<Runner> runner_;
    Image frame_;
};

TEST_P(ShowcaseScreenshotTest, ShapesAndPicturesAreWhereTheyBelong) {
    ExpectNear(Centre(L::kRoundedRect), ToRgb(L::kRoundedRectColor), "rounded rect");
    // Rounded: the rectangle's very corner shows what is behind it.
    EXPECT_FALSE(Near(At(L::kRoundedRect.x + 4, L::kRoundedRect.y + 4), ToRgb(L::kRoundedRectColor), 40));
    ExpectNear(Centre(L::kHexagon), ToRgb(L::kHexagonColor), "hexagon");
    // The corner of the hexagon's bounding box lies outside the shape. The tolerance is wide here
    // so that the corner must differ clearly and not by a rounding step.
    EXPECT_FALSE(Near(At(L::kHexagon.x + 8, L::kHexagon.y + 8), ToRgb(L::kHexagonColor), 40));

    const Rgb star = Centre(L::kStar);
    // Bounds on the channels check the hue and leave room for shading in the picture.
    EXPECT_TRUE(star.r > 200 && star.g > 140 && star.b < 130) << "gold star: " << ToString(star);
    // The tube's top liquid (yellow) sits behind glass, a third of the way down.
    const Rgb liquid = At(L::kTube.x + L::kTube.w / 2, L::kTube.y + 250);
    EXPECT_TRUE(liquid.r > 200 && liquid.g > 160 && liquid.b < 150) << "tube liquid: " << ToString(liquid);
    // The dusky background: dark, bluer than it is green.
    const Rgb sky = At(1000, 1100);
    EXPECT_LT(Brightness(sky), 300) << ToString(sky);
    EXPECT_GT(sky.b, sky.g) << ToString(sky);
}

TEST_P(ShowcaseScreenshotTest, LabelsInEveryScriptHaveInk) {
    const struct {
        const char* label;
        Engine::Rect rect;
    } labels[] = {{"latin", L::kLatin}, {"chinese", L::kChinese}, {"thai", L::kThai}, {"tap count", L::kTapCount}};
    // Counts ink and does not read the text: it catches a label that came out empty or nearly so,
    // not a wrong glyph.
    for (const auto& l : labels) EXPECT_GT(Ink(l.rect), 150) << l.label;
    // The control for the counts above: a band without text must give next to no ink, or the
    // limits would prove nothing about the labels.
    EXPECT_LT(Ink({300, 1040, 720, 90}), 10) << "the empty band under the labels";
}

TEST_P(ShowcaseScreenshotTest, TheClippedBarEndsAtTheMaskEdge) {
    const Engine::Rect p = L::kClipPanel;
    // The bar's place is relative to its panel, so the panel's origin is added to get a canvas
    // point.
    const float barY = p.y + L::kBar.y + L::kBar.h / 2;
    const Rgb bar = ToRgb(L::kBarColor);
    ExpectNear(At(p.x + L::kBar.x + 60, barY), bar, "bar start");
    // 30 units inside the right edge of the panel; the matching point below lies 16 units outside,
    // which is 8 pixels.
    ExpectNear(At(p.x + p.w - 30, barY), bar, "bar inside the mask edge");
    // The bar runs on to x = 800 unclipped; past the panel the sky shows.
    EXPECT_FALSE(Near(At(p.x + p.w + 16, barY), bar, 60)) << ToString(At(p.x + p.w + 16, barY));
    // Not being the bar's colour is too weak alone, as some other bright thing could be there, so
    // the point must also be as dark as the sky.
    EXPECT_LT(Brightness(At(p.x + p.w + 16, barY)), 300);
}

TEST_P(ShowcaseScreenshotTest, TheFadedGroupIsLighterOverItsBoard) {
    const Rgb board = ToRgb(L::kBoardColor);
    const float x = L::kFadeBoard.x + 20 + 10 + 60;
    for (int i = 0; i < 3; ++i) {
        // The swatches repeat every 140 units. The faded row is read 110 units below the solid
        // one, at the same x.
        const float sx = x + 140.0f * i;
        const Rgb solid = At(sx, L::kFadeBoard.y + 20 + 50);
        const Rgb faded = At(sx, L::kFadeBoard.y + 130 + 50);
        // The board is lighter than the swatches, so letting it through makes them brighter.
        EXPECT_GT(Brightness(faded), Brightness(solid) + 60) << i;
        const float a = L::kFadedAlpha;
        // Ordinary alpha blending over the board, worked out from the solid swatch as it was
        // measured. With a board channel of 200, a swatch of 100 and an alpha of 0.5, the result
        // is 150.
        const Rgb want{static_cast<int>(board.r * (1 - a) + solid.r * a), static_cast<int>(board.g * (1 - a) + solid.g * a),
                       static_cast<int>(board.b * (1 - a) + solid.b * a)};
        ExpectNear(faded, want, "faded swatch", 10);
    }
}

// GoogleTest puts this label in the test's name, where letters, digits and underscores are
// allowed; without it the drivers would appear as numbers.
std::string DriverLabel(const ::testing::TestParamInfo<RenderDriver>& info) {
    return info.param == RenderDriver::Software ? "Software" : "Gles2";
}
INSTANTIATE_TEST_SUITE_P(Drivers, ShowcaseScreenshotTest,
                         ::testing::Values(RenderDriver::Software, RenderDriver::Gles2), DriverLabel);

// The text of the node at `path` in a UI dump ("" when it has none).
std::string DumpText(const Plugin::Json::JTokenPtr& node, std::string_view path) {
    if (!node) return "";
    // A matching node ends the search at once, even when it has no text, and its children are not
    // looked at.
    if (node->At("path") && node->At("path")->AsString() == path) return node->At("text") ? node->At("text")->AsString() : "";
    const auto children = node->At("children");
    // Searches depth first. An empty result counts as not found and the loop goes on to the next
    // child; a node without children skips the loop.
    for (int32_t i = 0; children && i < children->Count(); ++i)
        if (auto t = DumpText(children->At(i), path); !t.empty()) return t;
    return "";
}
// Reads the label from the UI dump, so it checks what the screen would say and not the scene's
// counter. The count is empty if the label cannot be found.
std::string TapCount(const Runner& runner) {
    const auto dump = Plugin::Json::JObject::Parse(runner.UiDump());
    const auto nodes = dump->At("nodes");
    for (int32_t i = 0; i < nodes->Count(); ++i)
        if (auto t = DumpText(nodes->At(i), "Showcase/TapCount"); !t.empty()) return t;
    return "";
}

TEST(ShowcaseTapTest, ScriptedAndWindowTapsReachTheButtonOnly) {
    DataDirCleanup cleanup;
    Runner runner(Headless(RenderDriver::Software));
    ASSERT_TRUE(runner.Start());
    EXPECT_EQ(TapCount(runner), "Taps: 0");
    // Execute gives 0 when the script went through; the script below that names an unknown node
    // gives 1.
    EXPECT_EQ(runner.Execute(ParseScript("frames 1\ntap-node Showcase/TapButton\nframes 1\n", "t")), 0);
    EXPECT_EQ(TapCount(runner), "Taps: 1");
    // Beside the button (canvas units), and a node that is not there.
    EXPECT_EQ(runner.Execute(ParseScript("tap 200 1570\ntap-node Showcase/NoSuchButton\n", "t")), 1);
    EXPECT_EQ(TapCount(runner), "Taps: 1");
    // 540 is the middle of the 1080 canvas units, so at the same height this tap hits where 200
    // missed.
    EXPECT_EQ(runner.Execute(ParseScript("tap 540 1570\n", "t")), 0);
    EXPECT_EQ(TapCount(runner), "Taps: 2");

    // A click in window pixels goes through the platform and the canvas mapping.
    const float x = (L::kButton.x + L::kButton.w - 30) / 2, y = (L::kButton.y + L::kButton.h / 2) / 2;
    // A tap needs both the press and the release. The point is in window pixels, half the canvas
    // units, and 30 units inside the button's right edge, so a wrong scale would miss it.
    for (auto phase : {Engine::PointerPhase::Down, Engine::PointerPhase::Up}) {
        Engine::PlatformEvent e;
        e.pointer = {phase, 0, x, y};
        runner.Platform().Inject(e);
    }
    runner.RunFrames(1);
    EXPECT_EQ(TapCount(runner), "Taps: 3");
    // The counter itself must agree with the label.
    EXPECT_EQ(runner.GetShowcase().Taps(), 3);
}

TEST(ShowcaseRunTest, PauseHoldsTheAppAndExitWritesScreenshotAndDump) {
    // Separate from DataDir, so the screenshot and the dump do not mix with the app's own data.
    const auto dir = std::filesystem::temp_directory_path() / ("tovalen_app_run_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    DataDirCleanup cleanup;
    AppOptions o = Headless(RenderDriver::Software);
    o.frames = 2;
    o.screenshotFile = (dir / "end.png").string();
    // Half the default output in each direction, so a screenshot that ignored these options would
    // have the wrong size.
    o.screenshotWidth = 270;
    o.screenshotHeight = 480;
    o.uiDumpFile = (dir / "end.json").string();
    Runner runner(o);
    ASSERT_TRUE(runner.Start());

    EXPECT_EQ(runner.Execute(ParseScript("pause\nframes 1\n", "t")), 0);
    EXPECT_TRUE(runner.GetApp().IsPaused());
    EXPECT_EQ(runner.Execute(ParseScript("resume\nframes 1\nquit\nframes 50\n", "t")), 0);
    EXPECT_FALSE(runner.GetApp().IsPaused());
    EXPECT_TRUE(runner.GetApp().IsQuitting());
    // The frame asked for while paused does not count, the one after resume does, and the 50 after
    // quit do not run: 0 + 1 + 0 = 1.
    EXPECT_EQ(runner.GetApp().GetTime().FrameCount(), 1);  // quit stopped the script

    // The app has already quit, yet ending the run must still write both files.
    EXPECT_EQ(runner.RunToEnd(), 0);
    const auto shot = Engine::Backend::Sdl::LoadImageFile(o.screenshotFile);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 270);
    EXPECT_EQ(shot->height, 480);
    // The lambda reads the file whole, white space included, and closes it on return, before the
    // folder is removed below.
    const auto dump = Plugin::Json::JObject::Parse(
        [&] {
            std::ifstream in(o.uiDumpFile);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }());
    ASSERT_TRUE(dump->At("windows"));
    // The showcase opens no UI window, but the list must still be present and empty.
    EXPECT_EQ(dump->At("windows")->Count(), 0);
    EXPECT_EQ(dump->At("nodes")->At(0)->At("path")->AsString(), "Showcase");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Tovalen::App
