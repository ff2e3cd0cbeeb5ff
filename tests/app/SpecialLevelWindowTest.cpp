// The special level offer over the whole program, headless: the preview is
// built of real cups from the level's preview row, the title pops, the
// sparkles play, Play deals the special board and Skip the ladder's.
#include <gtest/gtest.h>

#include "../engine/backend/sdl/SdlTestSupport.h"
#include "Client/Client.h"
#include "Game/Tube.h"
#include "BoardTaps.h"
#include "Runner.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_SpecialLevel/Window_SpecialLevel.h"

namespace Tovalen::App {
namespace {

using GameUI::WindowEnum;

// Starts the whole app for a test and brings it to a screen with nothing on top, so that Open and
// Tap act on a game that is ready. Waiting is done by running frames or simulated seconds, not by
// sleeping.
class SpecialLevelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        o.dataDir = (scratch.Path() / "data").string();
        runner = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner->LoadScript());
        ASSERT_TRUE(runner->Start());
        // Loading moves on frame by frame, so frames are run until the client reports it is ready.
        // The cap of 1800 makes a stuck load fail at the next assertion instead of looping for
        // good.
        for (int i = 0; i < 1800 && !GameClient::Client::IsInited(); ++i) runner->RunFrames(1);
        ASSERT_TRUE(GameClient::Client::IsInited());
        // At most 120 steps of 0.25 s, so the start window has 30 simulated seconds to close.
        for (int i = 0; i < 120 && Ui().IsOpen(ToInt(WindowEnum::Start)); ++i) runner->RunSeconds(0.25);
        ASSERT_FALSE(Ui().IsOpen(ToInt(WindowEnum::Start)));
        // The splash advert over everything goes first, as a player waits it out.
        RunUntil(*runner, [this] { return !AdvertShowing(*runner); }, 120);
        Client().Level->UnlockedLevel = Client().Level->NowLevel = 20;
    }
    GameClient::Client& Client() { return runner->GetClient(); }
    GameClient::ModSpecialLevel& Special() { return *Client().SpecialLevel; }
    Engine::UIManager& Ui() { return runner->GetUi(); }
    // The 0.6 s run lets the opening play out: the first test expects the title back at scale 1
    // and the sparkles already emitting straight after this call.
    GameUI::Window_SpecialLevel& Open() {
        auto* w = dynamic_cast<GameUI::Window_SpecialLevel*>(Ui().ShowWindow(ToInt(WindowEnum::SpecialLevel)));
        EXPECT_NE(w, nullptr);
        runner->RunSeconds(0.6);
        return *w;
    }
    // The path is looked up from the window's own root. The run afterwards gives the window time
    // to close, since callers ask IsOpen right after.
    void Tap(GameUI::Window_SpecialLevel& w, const std::string& path) {
        runner->GetScene().Input().TapNode(*w.Root()->Find(path));
        runner->RunSeconds(0.6);
    }

    ::Tovalen::Testing::ScratchDir scratch;
    // Declared after scratch and so destroyed before it: the runner goes while its data folder
    // still exists.
    std::unique_ptr<Runner> runner;
};

TEST_F(SpecialLevelWindowTest, ThePreviewIsMadeOfRealCupsOfEachEntrysSize) {
    // Level 4 plays the first family's row 3, a set with 3-slot cups.
    Special().NowLevel = 4;
    // The level is chosen before Open because the cups are built by the time Open returns.
    Special().Level3Index = 3;
    GameUI::Window_SpecialLevel& w = Open();
    const auto row = Special().GetLevelData();
    ASSERT_TRUE(row);
    // The row gives a layout, the layout gives a preview, and the preview holds Tube and Pos, two
    // lists that share one index per cup.
    const auto preview = Special().GetSpecialLevelPreview(Special().GetSpecialLevelPos(row->Layout)->Preview);
    ASSERT_TRUE(preview);
    ASSERT_NE(w.trmCups, nullptr);
    // This has to stop the test on a mismatch, as the loop below uses the child index to read
    // preview->Tube.
    ASSERT_EQ(w.trmCups->ChildCount(), static_cast<int>(preview->Tube.size()));
    bool sawThree = false;
    for (int i = 0; i < w.trmCups->ChildCount(); ++i) {
        SCOPED_TRACE(i);
        Engine::Node& cup = *w.trmCups->Child(i);
        EXPECT_EQ(cup.Name(), std::to_string(i));
        const auto* view = cup.GetComponent<Game::Tube>();
        ASSERT_NE(view, nullptr);
        // "0,0,5,5": palette indexes, top first, as colour ids.
        std::vector<int> ids;
        // For "0,0,5,5" the numbers start at 0, 2, 4 and 6. After the last one find gives npos,
        // min turns that into the length 7, and at becomes 8, which ends the loop.
        for (std::size_t at = 0; at < preview->Tube[i].size();) {
            const std::size_t comma = std::min(preview->Tube[i].find(',', at), preview->Tube[i].size());
            // Colour ids are one above palette indexes, so "0,0,5,5" becomes 1, 1, 6, 6.
            ids.push_back(std::stoi(preview->Tube[i].substr(at, comma - at)) + 1);
            at = comma + 1;
        }
        EXPECT_EQ(view->tubeInfo->ColorIds, ids);
        // The cup asset of that capacity, at its preview place.
        Engine::Node* same = Ui().GetAssets().Instantiate("Prefab/SpecialCup/Cup_" + std::to_string(ids.size()),
                                                          runner->GetScene(), nullptr);
        ASSERT_NE(same, nullptr);
        // The expected height comes from a fresh instance of the asset, so resizing the cup asset
        // does not break the test.
        EXPECT_EQ(cup.Size().y, same->Size().y);
        same->Destroy();
        // Makes sure the chosen level really covers the 3-slot size; without it the loop could
        // pass on 4-slot cups alone.
        sawThree = sawThree || ids.size() == 3;
        EXPECT_TRUE(view->goShadow && view->goShadow->ActiveSelf());
        const auto comma = preview->Pos[i].find(',');
        EXPECT_FLOAT_EQ(cup.AnchoredPosition().x, std::stof(preview->Pos[i].substr(0, comma)));
        EXPECT_FLOAT_EQ(cup.AnchoredPosition().y, std::stof(preview->Pos[i].substr(comma + 1)));
    }
    EXPECT_TRUE(sawThree);
    EXPECT_NEAR(w.trmTitle->LocalScale().x, 1, 1e-4) << "the title has popped";
    EXPECT_GT(w.trmEffect->Find("Twinkles")->GetComponent<Engine::ParticleEmitter>()->ParticleCount(), 0);
    // Shown again, the preview is rebuilt, not added to.
    Tap(w, "Content/BtnSkip");
    ASSERT_FALSE(Ui().IsOpen(ToInt(WindowEnum::SpecialLevel)));
    GameUI::Window_SpecialLevel& again = Open();
    EXPECT_EQ(again.trmCups->ChildCount(), static_cast<int>(preview->Tube.size()));
}

TEST_F(SpecialLevelWindowTest, PlayDealsTheSpecialBoardAndSkipTheLadderWithTheSameLevelKept) {
    GameUI::Window_SpecialLevel& w = Open();
    // A value other than 0, so that the reset by Skip can be seen.
    Special().GapLevel = 5;
    Tap(w, "Content/BtnSkip");
    EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::SpecialLevel)));
    EXPECT_FALSE(Client().Game->IsSpecial);
    // Skip leaves the special level where it was, which is why Play further down still deals row
    // 1.
    EXPECT_EQ(Special().NowLevel, 1);
    EXPECT_EQ(Special().GapLevel, 0);
    EXPECT_FALSE(Client().Game->TubeInfos.empty());

    GameUI::Window_SpecialLevel& again = Open();
    Tap(again, "Content/BtnPlay");
    EXPECT_FALSE(Ui().IsOpen(ToInt(WindowEnum::SpecialLevel)));
    ASSERT_TRUE(Client().Game->IsSpecial);
    // Special level 1 is the first family's first row: its cups and sizes.
    const auto row = Special().GetLevelData();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Id, 1);
    int filled = 0;
    // Adds 1 for a line with content and 0 for an empty one, giving the index of the first empty
    // tube.
    for (const auto& line : row->LevelInfo) filled += !line.empty();
    const auto& tubes = Client().Game->TubeInfos;
    ASSERT_EQ(tubes.size(), row->LevelInfo.size() + 1);
    // Empty tubes come after the filled ones: with 5 filled lines, EmptyColor[0] is the capacity
    // of tubes[5]. The second bound stops the loop if the row lists more empties than the board
    // has.
    for (std::size_t k = 0; k < row->EmptyColor.size() && filled + k < tubes.size(); ++k)
        EXPECT_EQ(tubes[filled + k].Capacity(), row->EmptyColor[k]) << k;
}

}  // namespace
}  // namespace Tovalen::App
