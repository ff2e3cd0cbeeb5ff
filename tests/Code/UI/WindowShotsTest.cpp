// Every window drawn by the software renderer over the main screen, as a
// player would see it: the panel where it belongs, its title in ink, the
// close button in its purple. With TOVALEN_UI_SHOTS set to a folder, the
// frames are also written there as PNGs for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "../../engine/backend/sdl/SdlTestSupport.h"
#include "CloseButtons.h"
#include "Runner.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Backend/Sdl/SdlImageDecoder.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_CommonTip.h"
#include "UI/Components/Component_WaitTip.h"
#include "UI/UILauncher.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI {
namespace {

using Engine::Backend::Sdl::Test::PixelAt;
using Engine::Backend::Sdl::Test::Rgb;
using Engine::Backend::Sdl::Test::ToString;

class WindowShotsTest : public testing::Test {
protected:
    void SetUp() override {
        App::AppOptions o;
        o.headless = true;
        o.showcase = true;  // the windows one by one, without the launch
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        o.dataDir = (scratch.Path() / "data").string();
        runner = std::make_unique<App::Runner>(o);
        ASSERT_TRUE(runner->Start());
        if (Engine::Node* showcase = runner->GetScene().Find("Showcase")) showcase->SetActive(false);
        // The program's own window framework, as the player gets it.
        ui = &runner->GetUi();
        ui->ShowScreenView(ToInt(ScreenViewEnum::Main));
    }
    void TearDown() override { runner.reset(); }
    // Pixels of the frame in a canvas rectangle (y down) brighter than `level` in every channel.
    static int Bright(const Engine::Render::Image& img, int x0, int y0, int x1, int y1, int level) {
        int n = 0;
        for (int y = y0 / 2; y < y1 / 2; ++y)
            for (int x = x0 / 2; x < x1 / 2; ++x) {
                const Rgb c = PixelAt(img, x, y);
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        return n;
    }

    ::Tovalen::Testing::ScratchDir scratch;
    std::unique_ptr<App::Runner> runner;
    Engine::UIManager* ui = nullptr;
};

TEST_F(WindowShotsTest, EveryWindowShowsItsTitleOverItsPanel) {
    const char* dir = std::getenv("TOVALEN_UI_SHOTS");
    for (const WindowEntry& e : kWindows) {
        SCOPED_TRACE(std::string(e.path));
        const bool start = e.id == WindowEnum::Start;
        Engine::UIWindow* w = ui->ShowWindow(ToInt(e.id), nullptr, true, start ? Engine::UILayer::Top : Engine::UILayer::Bottom);
        ASSERT_NE(w, nullptr);
        runner->RunFrames(24);  // the pop-in has settled
        Engine::Render::Image frame;
        ASSERT_TRUE(runner->Capture(frame));
        ASSERT_EQ(frame.width, 540);
        if (dir) {
            std::filesystem::create_directories(dir);
            runner->Screenshot((std::filesystem::path(dir) / (std::string(e.path.substr(8)) + ".png")).string());
        }
        if (e.id == WindowEnum::Game) {
            EXPECT_GT(Bright(frame, 340, 80, 740, 190, 200), 100);  // "LEVEL 1" in the top bar
        } else if (start) {
            EXPECT_GT(Bright(frame, 100, 500, 980, 800, 200), 500);  // the game's name
        } else {
            const Engine::Node* title = w->Root()->Find("Content/Title");
            Engine::Vec2 corners[4];
            title->WorldCorners(corners);
            const Engine::Vec2 tl = runner->GetScene().WorldToCanvas(corners[1]);
            const Engine::Vec2 br = runner->GetScene().WorldToCanvas(corners[3]);
            EXPECT_GT(Bright(frame, int(tl.x), int(tl.y), int(br.x), int(br.y), 200), 100);
            if (!Testing::HasOwnContents(e.id)) {
                const Rgb body = PixelAt(frame, 270, 500);
                EXPECT_TRUE(Engine::Backend::Sdl::Test::Near(body, {30, 24, 64}, 12)) << ToString(body);
            }
            const std::string closePath = Testing::CloseButtonPath(e.id);
            if (!closePath.empty()) {
                const Engine::Vec2 close = runner->GetScene().WorldToCanvas(w->Root()->Find(closePath)->WorldPosition());
                const Rgb purple = PixelAt(frame, int(close.x / 2) - 20, int(close.y / 2) + 12);
                EXPECT_GT(purple.b, purple.g + 40) << ToString(purple);
            }
        }
        ui->CloseWindow(ToInt(e.id));
        runner->RunFrames(14);
    }
}

TEST_F(WindowShotsTest, TheOverlaysAreReadableOverTheScreen) {
    ui->ShowWindow(ToInt(WindowEnum::Game));
    Component_WaitTip::Show("Please wait...", true, false);
    Component_CommonTip::Show("Not enough coins");
    runner->RunFrames(6);
    Engine::Render::Image frame;
    ASSERT_TRUE(runner->Capture(frame));
    if (const char* dir = std::getenv("TOVALEN_UI_SHOTS")) {
        std::filesystem::create_directories(dir);
        runner->Screenshot((std::filesystem::path(dir) / "Overlays.png").string());
    }
    // The toast's text (centre - 300 units down) and the wait tip's text and badge.
    EXPECT_GT(Bright(frame, 240, 1200, 840, 1320, 200), 100);
    EXPECT_GT(Bright(frame, 240, 980, 840, 1080, 200), 100);
    const Rgb badge = PixelAt(frame, 540 / 2 - 25, (960 - 90) / 2);
    EXPECT_GT(badge.r, 200) << ToString(badge);  // gold
    EXPECT_GT(badge.g, 150) << ToString(badge);
    Component_WaitTip::Hide(0);
}

}  // namespace
}  // namespace Tovalen::GameUI
