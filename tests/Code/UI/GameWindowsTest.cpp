// The window catalogue over the shipped layouts, the game's pop-up habits,
// the main screen view and the client's resource stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Client/Client.h"
#include "Client/Modules/Item/ModItem.h"
#include "Client/ResourceDefine.h"
#include "CloseButtons.h"
#include "GameUIFixture.h"
#include "Audio/AudioButton.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/BackgroundScaler.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/ScreenViews/ScreenView_Main.h"
#include "UI/Windows/WindowRoster.h"

namespace Tovalen::GameUI {
namespace {

using Testing::GameUIFixture;
using Tovalen::Testing::LogCapture;

TEST(WindowEnum, NumbersAndPathsFollowTheCatalogue) {
    std::set<int32_t> ids;
    int32_t last = 0;
    for (const WindowEntry& e : kWindows) {
        // The comparison is strict, so it rules out duplicates as well as disorder.
        EXPECT_GT(ToInt(e.id), last) << "declaration order is ascending";
        last = ToInt(e.id);
        ids.insert(last);
        EXPECT_TRUE(e.path.starts_with("Windows/Window_")) << e.path;
    }
    // The numbers 1000 to 1033 would make 34 windows; 1010 is unused, which leaves 33.
    EXPECT_EQ(ids.size(), 33u);
    EXPECT_EQ(*ids.begin(), 1000);
    EXPECT_EQ(*ids.rbegin(), 1033);
    EXPECT_FALSE(ids.count(1010));
    // These two paths are spelled differently from their enum names, so a path has to come from
    // the catalogue and cannot be built from the identifier.
    EXPECT_EQ(WindowPath(WindowEnum::NoAvaliableMoves), "Windows/Window_NoAvailableMoves");
    EXPECT_EQ(WindowPath(WindowEnum::StarTournamentTip), "Windows/Window_StarTournament_Tip");
    // A number outside the catalogue gives an empty path, not a failure.
    EXPECT_EQ(WindowPath(static_cast<WindowEnum>(1010)), "");
}

TEST_F(GameUIFixture, EveryWindowLoadsFromItsShippedLayoutWithEveryBindingInPlace) {
    LogCapture log;
    std::vector<int32_t> loaded;
    bool done = false;
    GameClient::ResourceDefine::LoadWindowsAsync(
        GameClient::ResourceDefine::WindowIds(), [&](int32_t id) { loaded.push_back(id); }, [&] { done = true; });
    // Loading is spread over frames, and 40 of them must be enough for all 33 windows.
    Frames(40);
    ASSERT_TRUE(done);
    // Comparing the whole list checks the order of the reports too, not just their number.
    EXPECT_EQ(loaded, GameClient::ResourceDefine::WindowIds());
    // GoogleTest evaluates the streamed part only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    for (const WindowEntry& e : kWindows) {
        Engine::UIWindow* w = ui->GetWindow(ToInt(e.id));
        ASSERT_NE(w, nullptr) << e.path;
        EXPECT_EQ(w->Report().Count(), 0u) << e.path;
        // The Game window has no Content/Title; the level label in its top bar is checked instead.
        const Engine::Node* title = w->Root()->Find(e.id == WindowEnum::Game ? "Content/Top/Level/Text" : "Content/Title");
        ASSERT_NE(title, nullptr) << e.path;
        EXPECT_FALSE(title->GetComponent<Engine::Text>()->GetText().empty()) << e.path;
        const std::string closePath = Testing::CloseButtonPath(e.id);
        // An empty path means the window should have no close button. The usual place is then
        // searched so that the next check also fails when a layout has one that CloseButtonPath
        // does not list.
        const Engine::Node* close = closePath.empty() ? w->Root()->Find("Content/BtnClose") : w->Root()->Find(closePath);
        EXPECT_EQ(close != nullptr, !closePath.empty()) << e.path;
        if (close) {
            EXPECT_NE(close->GetComponent<Audio::AudioButton>(), nullptr) << e.path;
        }
    }
}

TEST_F(GameUIFixture, APopUpPopsInOverItsBackdropOnceAndPopsOutThroughItsCloseButton) {
    auto* setting = ui->ShowWindow(ToInt(WindowEnum::Setting));
    ASSERT_NE(setting, nullptr);
    Engine::Node* content = setting->Content();
    // No frame has run yet, so the pop-in must set its starting scale inside ShowWindow.
    EXPECT_EQ(content->LocalScale().x, 0);
    // There is one shared backdrop that moves between windows, so this pointer stays valid for the
    // whole test and only its parent, colour and active state change.
    Engine::Node* backdrop = Component_AlphaBG::Panel();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->Parent(), setting->Root());
    EXPECT_EQ(backdrop->SiblingIndex(), 0);
    EXPECT_FLOAT_EQ(backdrop->GetComponent<Engine::Image>()->color.a, 0.75f);
    Seconds(0.5);
    EXPECT_NEAR(content->LocalScale().x, 1, 1e-4);

    ui->ShowWindow(ToInt(WindowEnum::Setting));  // open again: no second entry animation
    // One frame is enough: a restarted entry animation would still be close to scale 0 here.
    Frames(1);
    EXPECT_NEAR(content->LocalScale().x, 1, 1e-4);

    // A level-complete window on top takes the backdrop with alpha 0; closing
    // it gives the backdrop back to the window below.
    auto* win = ui->ShowWindow(ToInt(WindowEnum::GameWin));
    EXPECT_EQ(backdrop->Parent(), win->Root());
    EXPECT_FLOAT_EQ(backdrop->GetComponent<Engine::Image>()->color.a, 0.0f);
    Seconds(0.5);
    ui->CloseWindow(ToInt(WindowEnum::GameWin));
    Seconds(0.3);
    EXPECT_FALSE(ui->IsOpen(ToInt(WindowEnum::GameWin)));
    EXPECT_EQ(backdrop->Parent(), setting->Root());
    EXPECT_FLOAT_EQ(backdrop->GetComponent<Engine::Image>()->color.a, 0.75f);

    scene.Input().TapNode(*setting->Root()->Find("Content/BtnClose"));
    EXPECT_TRUE(scene.Input().IsBlocked());
    // The pop-out must outlast 6 frames and be over by the 13th, so it takes between about 0.1 and
    // 0.22 seconds. Input stays blocked for that time. Changing the animation's length means
    // changing these two counts.
    Frames(6);
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::Setting)));  // still popping out
    Frames(7);
    EXPECT_FALSE(ui->IsOpen(ToInt(WindowEnum::Setting)));
    EXPECT_FALSE(scene.Input().IsBlocked());
    EXPECT_FALSE(backdrop->ActiveSelf());
}

TEST_F(GameUIFixture, APopUpReopenedWhilePoppingOutGivesInputBackAtOnce) {
    auto* shop = ui->ShowWindow(ToInt(WindowEnum::Shop));
    Seconds(0.5);
    ui->CloseWindow(ToInt(WindowEnum::Shop));
    // Three frames are well inside the pop-out, so the window is closing but still open when it is
    // shown again.
    Frames(3);
    ASSERT_TRUE(scene.Input().IsBlocked());
    ui->ShowWindow(ToInt(WindowEnum::Shop));
    // No frame runs in between, so ShowWindow itself has to lift the block.
    EXPECT_FALSE(scene.Input().IsBlocked());
    Seconds(0.5);
    // The wait is longer than a pop-out. If the interrupted close were still pending, it would
    // shut the window by now.
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::Shop)));
    EXPECT_NEAR(shop->Content()->LocalScale().x, 1, 1e-4);
    EXPECT_TRUE(Component_AlphaBG::Panel()->ActiveSelf());
}

TEST_F(GameUIFixture, TheMainScreenShowsTheWallpaperAndClosesItsWindowsWhenLeft) {
    // Gives the test a second screen to switch to, with no windows of its own.
    ui->AddScreenView(std::make_unique<Engine::UIScreenView>(ToInt(ScreenViewEnum::Game), std::vector<int32_t>{}));
    ASSERT_TRUE(ui->ShowScreenView(ToInt(ScreenViewEnum::Main)));
    auto* main = static_cast<ScreenView_Main*>(ui->CurrentScreenView());
    Engine::Node* wallpaper = main->WallpaperNode();
    ASSERT_NE(wallpaper, nullptr);
    ASSERT_NE(wallpaper->Parent(), nullptr);
    EXPECT_EQ(wallpaper->Parent()->Parent(), &ui->BackdropNode());
    const Engine::Image* image = wallpaper->GetComponent<Engine::Image>();
    EXPECT_EQ(image->sprite.name, "WallPaper_Bg_1");  // the default wallpaper without a theme module
    // Covers the canvas: both sides at least as large as the canvas's.
    const Engine::Vec2 size = wallpaper->Size();
    // The node's size is multiplied by its scale, because the wallpaper may reach the 1080 by 1920
    // canvas through either; half a unit is allowed for rounding.
    EXPECT_GE(size.x * wallpaper->LocalScale().x, 1080 - 0.5f);
    EXPECT_GE(size.y * wallpaper->LocalScale().y, 1920 - 0.5f);

    ui->ShowWindow(ToInt(WindowEnum::Start), nullptr, true, Engine::UILayer::Top);
    ui->ShowWindow(ToInt(WindowEnum::Shop));
    ui->ShowWindow(ToInt(WindowEnum::DailyReward));  // not the main screen's own
    ASSERT_TRUE(ui->ShowScreenView(ToInt(ScreenViewEnum::Game)));
    // Leaving the screen starts the closing, and the windows count as open until they have popped
    // out.
    Seconds(0.5);
    EXPECT_FALSE(ui->IsOpen(ToInt(WindowEnum::Start)));
    EXPECT_FALSE(ui->IsOpen(ToInt(WindowEnum::Shop)));
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::DailyReward)));
}

TEST_F(GameUIFixture, TheClientsStartUpLoadsEveryWindowWithOneProgressStepEach) {
    GameClient::Client client(*app);
    client.Host.scene = &scene;
    client.PreLoad();
    std::vector<float> progress;
    bool ready = false;
    client.InitStart([&] { ready = true; }, [&](float f) { progress.push_back(f); });
    // Start-up needs frames to advance; the limit of 200 turns a stalled load into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 200 && !ready; ++i) Frames(1);
    ASSERT_TRUE(ready);
    // Each module accounts for three progress steps and each window for one. Ten modules, for
    // example, would give 3 * 10 + 33 = 63 calls.
    EXPECT_EQ(progress.size(), 3 * client.mods.size() + kWindows.size());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    for (const WindowEntry& e : kWindows) EXPECT_NE(ui->GetWindow(ToInt(e.id)), nullptr) << e.path;

    // The economy's toast is the real one now.
    const int before = ui->LayerNode(Engine::UILayer::Top).ChildCount();
    client.Item->Links.ShowTip("Not enough coins");
    // The toast must be added under the Top layer within the call itself, as no frame runs before
    // the count.
    EXPECT_EQ(ui->LayerNode(Engine::UILayer::Top).ChildCount(), before + 1);
}

// This is a plain TEST because the fixture would create a UIManager. With none present, the
// callbacks run before LoadWindowsAsync returns, so the results can be read without running
// frames. The assertion also catches a manager left registered by an earlier test.
TEST(ResourceDefine, WithoutAFrameworkEveryWindowIsReportedAtOnce) {
    ASSERT_EQ(Engine::UIManager::Current(), nullptr);
    int reported = 0;
    bool done = false;
    GameClient::ResourceDefine::LoadWindowsAsync(
        GameClient::ResourceDefine::WindowIds(), [&](int32_t) { ++reported; }, [&] { done = true; });
    EXPECT_EQ(reported, 33);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace Tovalen::GameUI
