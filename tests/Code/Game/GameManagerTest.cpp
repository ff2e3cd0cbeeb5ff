// The scene controller through real taps on real tube views: pours and
// their reservations, undo, the Hint, Faucet mode, curtains, hidden
// reveals, the stuck check and the win.

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "Game/BottleLayoutManager.h"
#include "Game/FluidFlow.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "UI/Components/Component_Guide.h"

namespace Tovalen::Testing {
namespace {

using GameClient::TubeInfo;
using V = std::vector<int>;

// Ids run from the lip down to the bottom, and 0 is an empty slot: {0, 1, 2, 2} has one free slot,
// a 1 on top and two 2s at the bottom. With hide set, every layer below the top one starts
// covered.
TubeInfo Tube(V ids, bool hide = false) { return TubeInfo(std::move(ids), hide); }

class GameManagerTest : public BoardFixture {};

// Follows one pour through its stages: the tap reserves room on the target, the next frames start
// the move and count it, and only later do the layers change hands in the model. Code that reads
// the model during a pour therefore still sees the old layers.
TEST_F(GameManagerTest, APourMovesTheRunAtTheLipAndIsRecorded) {
    Build({Tube({2, 2, 2, 1}), Tube({0, 0, 1, 1}), Tube({0, 0, 0, 0})});
    const int moves = Game().CurrentOperationNumber;
    Tap(0);
    EXPECT_EQ(gm->selected, &T(0));
    Tap(2);
    EXPECT_EQ(gm->selected, nullptr);
    // The room is reserved by the tap itself, before any frame runs, so a second pour into this
    // tube can be judged against what is already on its way.
    EXPECT_EQ(T(2).pendingAddCount, 3);
    EXPECT_TRUE(T(2).IsPouring() == false);
    Frames(2);
    EXPECT_EQ(Ids(0), (V{2, 2, 2, 1})) << "the model waits for the liquid to reach the lip";
    EXPECT_TRUE(T(0).IsPouring());
    // The move is paid for when the pour starts, while both tubes still hold their old layers.
    EXPECT_EQ(Game().CurrentOperationNumber, moves - 1);
    Settle();
    EXPECT_EQ(Ids(0), (V{0, 0, 0, 1}));
    EXPECT_EQ(Ids(2), (V{0, 2, 2, 2}));
    ASSERT_EQ(Game().GameActions.size(), 1u);
    const auto& a = Game().GameActions.back();
    // The record reads: from tube 0 to tube 2, colour 2, three layers, not a bottom pour.
    EXPECT_EQ(std::vector<int>({a.From, a.To, a.ColorId, a.Num, a.IsBottom}), (V{0, 2, 2, 3, 0}));
    // The views agree with the model again and the source is back at rest.
    EXPECT_EQ(T(2).Fluid->infos.size(), 3u);
    // The view keeps one entry per filled layer, not one per run: {0, 2, 2, 2} gives three entries
    // and {0, 0, 0, 1} gives one.
    EXPECT_EQ(T(0).Fluid->infos.size(), 1u);
    EXPECT_FALSE(T(0).IsPouring());
    EXPECT_EQ(T(0).GetNode().AnchoredPosition().y, T(0).OriginPos.y);
    EXPECT_TRUE(gm->flows.empty()) << "the stream removed itself";
    // Three layers leave one slot: the short splash.
    ASSERT_EQ(voice.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that accepts any ending after the name.
    EXPECT_EQ(voice[0].rfind("Audio/Water_Short", 0), 0u) << voice[0];
}

// The amount moved is the smaller of the run and the room: a run of 3 into 2 free slots moves 2,
// and the third layer of colour 2 stays on top of the 1.
TEST_F(GameManagerTest, IntoTwoEmptySlotsARunOfThreeMovesTwo) {
    Build({Tube({2, 2, 2, 1}), Tube({0, 0, 2, 3}), Tube({3, 3, 1, 1})});
    Tap(0);
    Tap(1);
    Settle();
    EXPECT_EQ(Ids(0), (V{0, 0, 2, 1}));
    EXPECT_EQ(Ids(1), (V{2, 2, 2, 3}));
}

// The first pour takes the single 2 and uncovers the run of two 1s, which the second pour moves:
// {0, 2, 1, 1} becomes {0, 0, 1, 1} and then empty. This needs the source and both targets to be
// fully released after each pour.
TEST_F(GameManagerTest, ATubePoursAgainAfterItsFirstPour) {
    Build({Tube({0, 2, 1, 1}), Tube({0, 0, 0, 2}), Tube({0, 0, 0, 1})});
    Tap(0);
    Tap(1);
    Settle();
    Tap(0);
    Tap(2);
    Settle();
    EXPECT_EQ(Ids(0), (V{0, 0, 0, 0}));
    EXPECT_EQ(Ids(1), (V{0, 0, 2, 2}));
    EXPECT_EQ(Ids(2), (V{0, 1, 1, 1}));
    EXPECT_FALSE(T(2).willFull) << "the second target is not left waiting";
    EXPECT_EQ(Game().GameActions.size(), 2u);
}

TEST_F(GameManagerTest, TwoQuickPoursIntoOneTargetLandAndAThirdIsRefused) {
    // Tubes 0 and 1 each have two layers of colour 1 at the lip, exactly enough to fill the empty
    // tube 3. Tube 2 holds a fifth layer of that colour, for which no room is left.
    Build({Tube({0, 0, 1, 1}), Tube({0, 1, 1, 3}), Tube({0, 0, 0, 1}), Tube({0, 0, 0, 0}), Tube({3, 3, 2, 2})});
    Tap(0);
    Tap(3);
    Frames(3);
    Tap(1);
    Tap(3);  // the first pour is still in flight: reserved 2, room for 2 more
    // The reservations add up, 2 + 2 = 4, while the model of the target may still be empty. Room
    // must be worked out from the layers plus this count, or the two pours would claim the same
    // slots.
    EXPECT_EQ(T(3).pendingAddCount, 4);
    EXPECT_TRUE(T(3).willFull);
    Tap(2);
    Tap(3);  // would overfill: the full-to-be target takes no tap
    // A tube that is going to be full ignores the tap, so the source stays selected. That differs
    // from an illegal colour, which puts the source down.
    EXPECT_EQ(gm->selected, &T(2)) << "the refused tap changes nothing";
    Settle();
    EXPECT_EQ(Ids(3), (V{1, 1, 1, 1}));
    EXPECT_EQ(Ids(0), (V{0, 0, 0, 0}));
    EXPECT_EQ(Ids(1), (V{0, 0, 0, 3}));
    EXPECT_EQ(Ids(2), (V{0, 0, 0, 1}));
    EXPECT_FALSE(T(3).willFull);
    // Each landing pour must give back what it reserved; a remainder here would make the tube look
    // fuller than it is to later pours.
    EXPECT_EQ(T(3).pendingAddCount, 0);
    EXPECT_EQ(Game().GameActions.size(), 2u);
}

TEST_F(GameManagerTest, SelectionPutsDownOnSecondTapAndOnAnIllegalTarget) {
    Build({Tube({0, 0, 1, 1}), Tube({0, 0, 2, 2}), Tube({0, 0, 0, 0})});
    Tap(0);
    Seconds(0.3);
    EXPECT_GT(T(0).GetNode().AnchoredPosition().y, T(0).OriginPos.y) << "lifted";
    Tap(0);
    Seconds(0.3);
    EXPECT_EQ(gm->selected, nullptr);
    // Exact equality with the rest position matters, since a small leftover from the lift would
    // add up over many selections.
    EXPECT_FLOAT_EQ(T(0).GetNode().AnchoredPosition().y, T(0).OriginPos.y);
    Tap(0);
    Tap(1);  // colour 1 onto colour 2
    EXPECT_EQ(gm->selected, nullptr) << "an illegal target puts the source down and selects nothing";
    Settle();
    EXPECT_EQ(Ids(0), (V{0, 0, 1, 1}));
    EXPECT_TRUE(Game().GameActions.empty());
    EXPECT_FALSE(std::find(rec.sounds.begin(), rec.sounds.end(), "Audio/Bottle_Tap") == rec.sounds.end());
}

// Undo works on the newest record, and is refused while the tubes of that record still move,
// because the animation and the restored layers would disagree.
TEST_F(GameManagerTest, UndoPutsTheLayersBackButNotWhilePouring) {
    Build({Tube({0, 2, 2, 1}), Tube({0, 0, 0, 2}), Tube({0, 0, 1, 1})});
    EXPECT_FALSE(gm->CanUndo());
    Tap(0);
    Tap(1);
    Frames(20);
    EXPECT_FALSE(gm->CanUndo()) << "the tubes of the newest pour are still moving";
    Settle();
    ASSERT_TRUE(gm->CanUndo());
    gm->UndoAction();
    EXPECT_EQ(Ids(0), (V{0, 2, 2, 1}));
    EXPECT_EQ(Ids(1), (V{0, 0, 0, 2}));
    // No frame runs between the undo and this check, so the view has to be redrawn inside the undo
    // call and not by a later update.
    EXPECT_EQ(T(1).Fluid->infos.size(), 1u) << "redrawn at once";
    EXPECT_EQ(T(0).Fluid->infos.size(), 3u);
    EXPECT_EQ(Game().UseUndoTimes, 1);
    // The only record has been used up by the undo, so there is nothing left to take back.
    EXPECT_FALSE(gm->CanUndo());
}

TEST_F(GameManagerTest, FaucetPoursTheBottomRunAndAWrongTargetKeepsItArmed) {
    Build({Tube({0, 1, 2, 2}), Tube({0, 0, 0, 1}), Tube({0, 0, 0, 0})});
    // The stock of 2 makes the difference visible: the refused target must leave it alone, and the
    // accepted pour must take exactly one.
    items[3004] = 2;
    gm->UseFaucet(true);
    EXPECT_TRUE(T(0).imgFaucet->GetNode().ActiveSelf());
    Tap(0);
    Tap(1);  // the bottom run (2) cannot go onto colour 1
    EXPECT_EQ(gm->selected, nullptr);
    // The mode outlasts the wrong target, so the player can pick a source again without spending
    // another item.
    EXPECT_TRUE(gm->isUseFaucet);
    Tap(0);
    Tap(2);
    EXPECT_FALSE(gm->isUseFaucet);
    EXPECT_EQ(items[3004], 1);
    // The two 2s leave from below and the 1 above them drops to the bottom slot. No frame has run
    // yet, unlike a pour over the lip, whose model change waits for the liquid.
    EXPECT_EQ(Ids(0), (V{0, 0, 0, 1})) << "a Faucet pour edits the model as the move starts";
    EXPECT_EQ(Ids(2), (V{0, 0, 2, 2}));
    Settle();
    ASSERT_EQ(Game().GameActions.size(), 1u);
    // The record must carry this flag, since an undo has to put the layers back under the others
    // and not on top of them.
    EXPECT_TRUE(Game().GameActions.back().IsBottom);
    EXPECT_FALSE(T(0).inFaucetPouring);
    EXPECT_EQ(T(2).Fluid->infos.size(), 2u);
}

TEST_F(GameManagerTest, AFaucetPourOverTheTopRowStaysUnderTheScreensTop) {
    Build({Tube({0, 1, 2, 2}), Tube({0, 0, 0, 1}), Tube({0, 0, 0, 0})});
    // The target's rim a little under the top edge: the usual hover (60 over
    // the rim) would take the source past it.
    Engine::Vec2 c[4];
    T(2).GetNode().WorldCorners(c);
    const Engine::Vec2 at = gmNode->AnchoredPosition();
    // The highest of the four corners is taken, so the result does not depend on the order in
    // which they are returned.
    const float rim = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // The rim ends up at 1920 - height - 20. A source of that height with its bottom 60 over the
    // rim would have its top at 1960, 40 past the edge, so the hover has to be reduced.
    gmNode->SetAnchoredPosition({at.x, at.y + (1920 - T(0).Height() - 20) - rim});
    items[3004] = 1;
    gm->UseFaucet(true);
    Tap(0);
    Tap(2);
    Seconds(0.45);  // the move over the target is done
    T(0).GetNode().WorldCorners(c);
    EXPECT_LE(std::max({c[0].y, c[1].y, c[2].y, c[3].y}), 1920.5f);
    Settle();
    EXPECT_EQ(Ids(2), (V{0, 0, 2, 2}));
}

TEST_F(GameManagerTest, HintShowsHiddenLayersForTenSecondsAndLetsARunMoveWhole) {
    TubeInfo hidden = Tube({1, 1, 1, 2}, true);  // hides all but its top layer
    // The last tube is never tapped. It shows that the Hint uncovers the whole board and that the
    // cover comes back without a pour.
    Build({hidden, Tube({0, 0, 0, 0}), Tube({0, 0, 2, 2}), Tube({3, 2, 3, 2}, true)});
    // The view's entries and the marks count from the bottom up, the opposite of the ids: entry 0
    // is the 2 in the last slot, and entry 1 is the 1 above it.
    EXPECT_EQ(T(0).Fluid->infos[0].colorId, 4) << "drawn in the hidden colour";
    EXPECT_TRUE(T(0).goHides[0]->ActiveSelf());
    gm->Hint();
    EXPECT_EQ(T(0).Fluid->infos[1].colorId, 1);
    EXPECT_FALSE(T(0).goHides[0]->ActiveSelf());
    Tap(0);
    Tap(1);
    Settle();
    // Without the Hint only the visible top layer would count as the run, and one layer would move
    // instead of three.
    EXPECT_EQ(Ids(1), (V{0, 1, 1, 1})) << "the hidden run moved in one pour";
    EXPECT_EQ(T(3).Fluid->infos[0].colorId, 2);
    // The pour has already used part of the ten seconds, so ten more are certain to pass the end
    // of the Hint.
    Seconds(10);
    EXPECT_FALSE(gm->isUseHint);
    EXPECT_EQ(T(3).Fluid->infos[0].colorId, 4) << "hidden again after 10 s";
    EXPECT_TRUE(T(3).goHides[0]->ActiveSelf());
}

TEST_F(GameManagerTest, APourRevealsAHiddenLayerWithABurstButNotOnTheFirstDraw) {
    Build({Tube({2, 1, 3, 1}, true), Tube({0, 0, 0, 2}), Tube({0, 0, 3, 3})});
    EXPECT_EQ(bursts, 0) << "no burst on the first draw";
    EXPECT_EQ(Game().TubeInfos[0].hideCount, 3);
    Tap(0);
    Tap(1);
    Settle();
    // The top 2 has left, so the 1 below it is the new top and must be visible: three covered
    // layers become two. The mark in question is number 2, the third from the bottom.
    EXPECT_EQ(Game().TubeInfos[0].hideCount, 2);
    EXPECT_EQ(bursts, 1);
    EXPECT_TRUE(T(0).goHides[2]->ActiveSelf()) << "the mark hides when its burst ends";
    // The fixture holds back the bursts' end callbacks, so the test decides when a burst is over
    // and can look at the mark before and after.
    for (auto& done : pendingBursts) done();
    EXPECT_FALSE(T(0).goHides[2]->ActiveSelf());
    EXPECT_TRUE(T(0).goHides[1]->ActiveSelf());
}

TEST_F(GameManagerTest, UndoHidesAgainWhatThePourRevealedSoTheSamePourMovesTheSameRun) {
    // Bottom shown, two hidden above it: only the top 1 shows, the 1 under
    // it is hidden, so the pour moves one layer and reveals the second 1.
    TubeInfo covered = Tube({1, 1, 3, 2}, true);
    covered.SetShowBottomOnHide(true);
    Build({covered, Tube({0, 0, 0, 0}), Tube({0, 0, 0, 0})});
    // Four layers less the visible top and the visible bottom leave two covered.
    ASSERT_EQ(Game().TubeInfos[0].hideCount, 2);
    Tap(0);
    Tap(1);
    Settle();
    EXPECT_EQ(Ids(1), (V{0, 0, 0, 1}));
    EXPECT_EQ(Game().TubeInfos[0].hideCount, 1);
    ASSERT_TRUE(gm->CanUndo());
    gm->UndoAction();
    EXPECT_EQ(Ids(0), (V{1, 1, 3, 2}));
    // Putting the layer back is not enough. With the count left at 1, both 1s would be visible,
    // and the repeated pour would move two layers where the first moved one.
    EXPECT_EQ(Game().TubeInfos[0].hideCount, 2) << "the revealed layer is hidden again";
    ASSERT_EQ(T(0).Fluid->infos.size(), 4u);
    EXPECT_EQ(T(0).Fluid->infos[2].colorId, 4) << "and drawn in the hidden colour";
    EXPECT_TRUE(T(0).goHides[2]->ActiveSelf());
    Tap(0);
    Tap(1);
    Settle();
    EXPECT_EQ(Ids(0), (V{0, 1, 3, 2})) << "the same pour after the undo moves one layer, as before";
    EXPECT_EQ(Ids(1), (V{0, 0, 0, 1}));
}

TEST_F(GameManagerTest, UndoOfAPourFromATubeHiddenBelowItsTopHidesItAgainAfterASave) {
    Build({Tube({2, 1, 3, 1}, true), Tube({0, 0, 0, 0})});
    Tap(0);
    Tap(1);
    Settle();
    // The burst has to end first so that the mark is really off; otherwise finding it on after the
    // undo would prove nothing.
    for (auto& done : pendingBursts) done();
    ASSERT_EQ(Game().TubeInfos[0].hideCount, 2);
    ASSERT_FALSE(T(0).goHides[2]->ActiveSelf());
    // The log as a save holds it, read back.
    auto& log = Game().GameActions;
    ASSERT_EQ(log.size(), 1u);
    // Undo now has only what survived the trip through JSON. Whatever it needs to restore the
    // cover must be written to and read from the record, or an undo after loading would leave the
    // layer visible.
    log.back() = GameClient::GameAction::FromJson(*log.back().ToJson());
    gm->UndoAction();
    EXPECT_EQ(Ids(0), (V{2, 1, 3, 1}));
    EXPECT_EQ(Game().TubeInfos[0].hideCount, 3);
    EXPECT_TRUE(T(0).goHides[2]->ActiveSelf()) << "the mark is back over the layer";
    EXPECT_EQ(T(0).Fluid->infos[2].colorId, 4);
}

TEST_F(GameManagerTest, CompletingATubeOpensTheCurtainOfItsColour) {
    TubeInfo covered = Tube({0, 0, 3, 3});
    // The curtain waits for colour 1, not for a colour of its own tube, so filling tube 0 with
    // four 1s is what opens it.
    covered.SetCurtainTarget(1);
    Build({Tube({0, 1, 1, 1}), Tube({0, 0, 0, 1}), covered, Tube({0, 0, 0, 0})});
    ASSERT_TRUE(scene.IsAlive(T(2).curtainObj));
    Tap(2);
    EXPECT_EQ(gm->selected, nullptr) << "a covered tube takes no tap";
    Tap(1);
    Tap(0);
    Settle();
    EXPECT_EQ(Ids(0), (V{1, 1, 1, 1}));
    // The model opens at once with the completed tube, while the curtain object lives on until its
    // fade is done.
    EXPECT_TRUE(Game().TubeInfos[2].IsCurtainOpen);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "Effect/Eff_BottleComplete"), effects.end());
    Seconds(0.5);
    EXPECT_FALSE(scene.IsAlive(T(2).curtainObj)) << "faded out and gone";
}

TEST_F(GameManagerTest, TheStuckCheckWaitsForThePoursAndOpensItsWindow) {
    // Only one pour is legal here, the 2 onto the 2. It leaves {0, 1, 2, 1} and {2, 2, 1, 2}: the
    // second tube is full, and its 2 cannot go onto the 1, so the board is stuck.
    Build({Tube({2, 1, 2, 1}), Tube({0, 2, 1, 2})});
    Tap(0);
    Tap(1);
    Frames(30);
    EXPECT_TRUE(std::find(rec.windows.begin(), rec.windows.end(), 1031) == rec.windows.end());
    Settle();
    Seconds(0.4);
    // The count must be exactly one; a check that fired on every later frame would open the window
    // again and again.
    EXPECT_EQ(std::count(rec.windows.begin(), rec.windows.end(), 1031), 1);
}

TEST_F(GameManagerTest, WinBlocksInputForTwoSecondsThenHandsOver) {
    Build({Tube({0, 1, 1, 1}), Tube({0, 0, 0, 1}), Tube({0, 0, 0, 0})});
    Tap(1);
    Tap(0);
    // Steps frame by frame and stops as soon as the win is noticed, so that the checks below fall
    // at the start of the blocked time. The limit of 300 frames keeps a missing win from hanging
    // the test.
    for (int i = 0; i < 300 && !gm->IsOver; ++i) Frames(1);
    ASSERT_TRUE(gm->IsOver);
    EXPECT_TRUE(scene.Input().IsBlocked());
    EXPECT_TRUE(rec.windows.empty());
    Seconds(2.1);
    EXPECT_FALSE(scene.Input().IsBlocked());
    EXPECT_FALSE(rec.windows.empty()) << "the game module's win opened its window";
    EXPECT_TRUE(Game().TubeInfos.empty());
    // The win clears the tube models, and each view points into them, so the views have to go as
    // well or the next update would read freed memory.
    EXPECT_TRUE(gm->tubes.empty()) << "the views no longer read the cleared models";
}

TEST_F(GameManagerTest, ThemeChangeRebuildsTheBoardWithoutTouchingTheLevel) {
    Build({Tube({0, 0, 1, 1}), Tube({0, 0, 0, 1}), Tube({0, 0, 0, 0})});
    // The handle is kept because the node itself is destroyed by the rebuild; a handle can still
    // be asked whether its node is alive, where a reference would dangle.
    const Engine::NodeHandle before = T(0).GetNode().Handle();
    gm->OnChangeTheme(7000);
    Frames(1);
    ASSERT_EQ(gm->tubes.size(), 3u);
    EXPECT_FALSE(scene.IsAlive(before));
    EXPECT_NE(T(0).GetNode().Handle().value, before.value);
    EXPECT_EQ(Ids(0), (V{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(T(0).OriginPos.x, -190) << "laid out as three, not among the tubes going away";
    EXPECT_EQ(gmNode->Find("Main")->ChildCount(), 3);
}

// A board built again over a new deal (the level's model replaced, as a new
// start does) first drops the old views: they pointed into the old model.
// Before, Init read them (a use after free under the sanitizers) and left
// them on screen beside the new ones.
TEST_F(GameManagerTest, BuildingOverANewDealDropsTheOldViews) {
    Build({Tube({0, 0, 1, 1}), Tube({1, 1, 0, 0}), Tube({})});
    const Engine::NodeHandle before = T(0).GetNode().Handle();
    // Assigning the list replaces the models under the existing views and leaves two tubes where
    // there were three, so old and new boards can be told apart by count.
    Game().TubeInfos = {Tube({2, 2, 2, 2}), Tube({3, 3, 3, 3})};
    gm->Init();
    Frames(1);
    EXPECT_FALSE(scene.IsAlive(before));
    ASSERT_EQ(gm->tubes.size(), 2u);
    EXPECT_EQ(gmNode->Find("Main")->ChildCount(), 2);
    // The view must point at the game's own element, not at a copy, or pours would change layers
    // the game never sees.
    EXPECT_EQ(gm->tubes[0]->tubeInfo, &Game().TubeInfos[0]);
}

// --- layout -------------------------------------------------------------------

struct LayoutCase {
    int tubes;
    // May list fewer positions than there are tubes; only the ones given are compared, in child
    // order.
    std::vector<Engine::Vec2> positions;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, RowsFromTheTables) {
    Engine::Scene scene;
    Engine::Node& main = scene.CreateNode("Main");
    auto& layout = main.AddComponent<Game::BottleLayoutManager>();
    for (int i = 0; i < GetParam().tubes; ++i) scene.CreateNode(std::to_string(i), &main);
    layout.ApplyLayout(false, 0);
    for (size_t i = 0; i < GetParam().positions.size(); ++i) {
        EXPECT_FLOAT_EQ(main.Child(static_cast<int>(i))->AnchoredPosition().x, GetParam().positions[i].x) << i;
        EXPECT_FLOAT_EQ(main.Child(static_cast<int>(i))->AnchoredPosition().y, GetParam().positions[i].y) << i;
    }
}

// Every row is centred on x = 0. Five tubes split 3 over 2, with the shorter row at -100 and 100;
// eight split 4 over 4 in steps of 190, from -285 to 285; three stay in one row at height 0.
INSTANTIATE_TEST_SUITE_P(Board, LayoutTest,
                         ::testing::Values(LayoutCase{6, {{-190, 282.5f}, {0, 282.5f}, {190, 282.5f},
                                                          {-190, -282.5f}, {0, -282.5f}, {190, -282.5f}}},
                                           LayoutCase{5, {{-190, 282.5f}, {0, 282.5f}, {190, 282.5f},
                                                          {-100, -282.5f}, {100, -282.5f}}},
                                           LayoutCase{3, {{-190, 0}, {0, 0}, {190, 0}}},
                                           LayoutCase{8, {{-285, 282.5f}, {-95, 282.5f}, {95, 282.5f},
                                                          {285, 282.5f}, {-285, -282.5f}}}));

// Tubes 130x404 in a board area: the rows keep their table positions in
// board units, and one scale (never above 1) fits them, lifted, into the area.
TEST(LayoutFit, OneScaleFitsTheRowsIntoTheAreaAndFollowsIt) {
    Engine::Scene scene;
    Engine::Node& area = scene.CreateNode("Area");
    area.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    area.SetSize({1000, 700});
    Engine::Node& main = scene.CreateNode("Main", &area);
    auto& layout = main.AddComponent<Game::BottleLayoutManager>();
    for (int i = 0; i < 16; ++i) scene.CreateNode(std::to_string(i), &main).SetSize({130, 404});
    layout.ApplyLayout(false, 0);
    // Two rows of 8: 565 + 404 + a lift of 80.8 tall, 1075 wide.
    const float tall = 565 + 404 + 404 * Game::BottleLayoutManager::kLiftShare;
    // Height decides here: 700 / 1049.8 is about 0.67, while the width would allow 1000 / 1075,
    // about 0.93. The smaller of the two has to win.
    EXPECT_NEAR(layout.fitScale, 700 / tall, 1e-4);
    EXPECT_FLOAT_EQ(main.LocalScale().x, main.LocalScale().y);
    // The scale sits on the parent, so the children's own positions remain the table's values
    // whatever the fit is.
    EXPECT_FLOAT_EQ(main.Child(1)->AnchoredPosition().x - main.Child(0)->AnchoredPosition().x, 135) << "board units";
    // Measures in world space from the corners of each tube, so the parent's scale is included in
    // the result.
    auto bounds = [&] {
        Engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Engine::Node* t : main.Children()) {
            Engine::Vec2 c[4];
            t->WorldCorners(c);
            for (const Engine::Vec2& p : c) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        return std::pair{lo, hi};
    };
    scene.ApplyLayout();
    auto [lo, hi] = bounds();
    const float lift = 404 * Game::BottleLayoutManager::kLiftShare * layout.fitScale;
    const Engine::Vec2 centre{540, 960};  // the area's centre on the default canvas
    EXPECT_NEAR(lo.y, centre.y - 350, 0.5f);
    EXPECT_NEAR(hi.y + lift, centre.y + 350, 0.5f) << "the lifted top row touches the area's top";
    EXPECT_NEAR((lo.x + hi.x) / 2, centre.x, 0.5f);

    // A wider, taller area (another window shape): the fit follows at the next
    // layout, to the drawn size at most.
    area.SetSize({1400, 2000});
    scene.ApplyLayout();
    // The new area would allow 1400 / 1075, about 1.3, and 2000 / 1049.8, about 1.9, but the scale
    // stops at 1. Only the scene's layout pass ran, so the component refits without being called
    // directly.
    EXPECT_FLOAT_EQ(layout.fitScale, 1);
    std::tie(lo, hi) = bounds();
    EXPECT_NEAR(hi.x - lo.x, 1075, 0.5f);
}

TEST_F(GameManagerTest, TheAddedTubeShowsOnlyItsOpenSlots) {
    TubeInfo added = Tube({0, 0, 0, 0});
    added.IsAdd = true;
    added.AddCount = 2;
    Build({Tube({0, 0, 1, 1}), Tube({0, 0, 0, 1}), added});
    const Game::Tube& t = T(2);
    EXPECT_FLOAT_EQ(t.imgWaterMask->fillAmount, 0.5f * t.HEIGHT_FACTOR);
    ASSERT_NE(t.trmCover, nullptr);
    EXPECT_TRUE(t.trmCover->ActiveSelf());
    // Each open slot is 86.5 high, so two open slots put the cover at 173.
    EXPECT_FLOAT_EQ(t.trmCover->AnchoredPosition().y, 173);
    EXPECT_FALSE(t.imgCupMaskTop->GetNode().ActiveSelf());
    // One more slot: the event redraws the open part.
    SetItem(3003, 1);
    T(2).BtnAddBottle();
    EXPECT_EQ(Game().TubeInfos[2].AddCount, 3);
    EXPECT_FLOAT_EQ(t.imgWaterMask->fillAmount, 0.75f * t.HEIGHT_FACTOR);
    EXPECT_FLOAT_EQ(t.trmCover->AnchoredPosition().y, 3 * 86.5f);
}

TEST_F(GameManagerTest, APourToTheRightTiltsClockwise) {
    Build({Tube({0, 0, 1, 1}), Tube({0, 0, 0, 0}), Tube({0, 0, 2, 2})});
    Tap(0);
    Tap(1);
    Seconds(0.3);
    // Positive rotation is counterclockwise, so a tilt to the right is negative. Tube 0 stands
    // left of tube 1 and leans towards it.
    EXPECT_LT(T(0).GetNode().Rotation(), -1);
    EXPECT_TRUE(T(0).IsPouring());
}

TEST_F(GameManagerTest, APourByTheScreensEdgeTipsOverTowardsTheMiddle) {
    Build({Tube({0, 0, 1, 1}), Tube({0, 0, 0, 0}), Tube({0, 0, 2, 2})});
    // The target 40 units from the left edge: a tube lying to its left
    // would leave the screen, so the source tips over to the right.
    const Engine::Vec2 at = gmNode->AnchoredPosition();
    // Shifts the whole board by the difference between 40 and the target's present x, which keeps
    // the tubes' places relative to each other.
    gmNode->SetAnchoredPosition({at.x + 40 - T(1).GetNode().WorldPosition().x, at.y});
    // Guards the setup: with a tube no longer than 40, one lying to the left would still fit on
    // the screen and the case would not arise.
    ASSERT_GT(T(0).Height(), 40);
    Tap(0);
    Tap(1);
    Seconds(0.3);
    // The same tubes and taps as in the test before give the opposite sign, so the side is chosen
    // from the room on the screen and not only from where the source stands.
    EXPECT_GT(T(0).GetNode().Rotation(), 1);
    EXPECT_TRUE(T(0).IsPouring());
}

}  // namespace
}  // namespace Tovalen::Testing

namespace Tovalen::Testing {
namespace {

TEST_F(GameManagerTest, TheFirstLevelsTeachWithTheHandAndTheMarkers) {
    Build({Tube({0, 1, 1, 1}), Tube({0, 0, 0, 1})}, 1);
    ASSERT_NE(gm->guide, nullptr);
    EXPECT_TRUE(gm->guide->IsShown());
    EXPECT_EQ(gm->guide->CurrentText(), "");
    // The first tap picks the tube with the single 1 as the source, and the text changes with the
    // selection; the second tap starts the pour that completes tube 0.
    Tap(1);
    EXPECT_EQ(gm->guide->CurrentText(), "Tap to pour water");
    Tap(0);
    EXPECT_FALSE(gm->guide->IsShown()) << "the pour started";
}

TEST_F(GameManagerTest, LevelTwoMarksEveryTargetWhileASourceIsLifted) {
    Build({Tube({0, 0, 0, 1}), Tube({0, 2, 2, 2}), Tube({0, 0, 0, 0})}, 2);
    EXPECT_EQ(gm->guide->CurrentText(), "Only liquids of the same color can be poured together");
    Tap(0);
    EXPECT_FALSE(T(0).imgCanFaucet->GetNode().ActiveSelf()) << "not on the source itself";
    // Tube 1 holds colour 2, which cannot take the lifted 1, and is marked all the same. An active
    // marker does not mean that the pour would be accepted.
    EXPECT_TRUE(T(1).imgCanFaucet->GetNode().ActiveSelf());
    EXPECT_TRUE(T(2).imgCanFaucet->GetNode().ActiveSelf());
    Tap(0);
    EXPECT_FALSE(T(1).imgCanFaucet->GetNode().ActiveSelf()) << "put down: the markers go";
}

}  // namespace
}  // namespace Tovalen::Testing
