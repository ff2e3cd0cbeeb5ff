/*
 * Checks the tube model of the puzzle: reading tubes from level text, pouring from top or bottom,
 * hidden layers, curtains, added tubes, winning and saving. A tube is a vector of colour ids, top
 * slot first, with 0 for an empty slot, so {0,2,2,1} has one free slot above a run of two 2s. The
 * helpers build tubes in a chosen state and carry out a pour in a fixed order: measure both tubes,
 * take the layers, add them, then reveal what lies beneath.
 */
#include <gtest/gtest.h>

#include "Client/Modules/Game/GameAction.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "Tovalen/Plugin/Json/Json.h"

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Json::JArray;
using Tovalen::Plugin::Json::JObject;

namespace {

const TubeRules kRules;  // 4-slot board, no hint

// The fields are set directly, after the constructor, because SetShowBottomOnHide works out
// hideCount anew and would overwrite the count a test asks for.
TubeInfo Tube(std::vector<int> ids, int hideCount = 0, bool showBottom = false) {
    TubeInfo t(std::move(ids), hideCount > 0);
    t.ShowBottomOnHide = showBottom;
    t.hideCount = hideCount;
    return t;
}

TubeInfo Added(std::vector<int> ids, int addCount) {
    TubeInfo t(std::move(ids), false);
    t.IsAdd = true;
    t.AddCount = addCount;
    return t;
}

// One top pour with the rules' count, as the board carries it out.
int Pour(TubeInfo& from, TubeInfo& to, const TubeRules& rules = kRules) {
    // Both ends are measured before anything moves. The smaller of the run on top and the room in
    // the target is then used for both calls, so no layer is lost or made up.
    const FluidTop s = from.GetFluidTop(rules);
    const int n = std::min(s.TopColorNum, to.GetFluidTop(rules).EmptyNum);
    from.PourTopFluidColor(s.TopColorId, n);
    to.StartAddNewFluid(s.TopColorId, n);
    // Has to follow the removal, since what is revealed depends on the layers that are left.
    from.ResetHideCount(rules);
    return n;
}

}  // namespace

TEST(TubeInfo, LevelEntriesParseBottomFirst) {
    std::vector<int> colors;
    // Level text lists layers bottom first and counts colours from 0, with -1 for an empty slot.
    // Parsing reverses the order and adds one, so "0,0,1,2" becomes 3,2,1,1 and -1 becomes 0.
    EXPECT_EQ(ParseTubeEntry("0,0,1,2", colors), (std::vector<int>{3, 2, 1, 1}));
    EXPECT_EQ(ParseTubeEntry("3,5,-1,-1", colors), (std::vector<int>{0, 0, 6, 4}));
    EXPECT_EQ(colors, (std::vector<int>{1, 2, 3, 4, 6}));  // first appearance order
    EXPECT_EQ(ParseTubeEntry("", colors), std::vector<int>{});
    for (const char* bad : {"1,x,2", "1,,2", "1, 2", "-2,0", "1,"}) {
        std::vector<int> untouched = colors;
        EXPECT_FALSE(ParseTubeEntry(bad, untouched).has_value()) << bad;
        EXPECT_EQ(untouched, colors) << bad;  // a bad entry adds no colours
    }

    TubeInfo t(*ParseTubeEntry("0,0,1,2", colors), false);
    TubeInfo empty(std::vector<int>(4, 0), false);
    EXPECT_EQ(Pour(t, empty), 1);  // one layer of colour 3
    EXPECT_EQ(empty.ColorIds, (std::vector<int>{0, 0, 0, 3}));
}

TEST(TubeInfo, HiddenTubeGivesOneLayerAndRevealsTheNextRun) {
    // Three of the four layers are hidden, so the run counts as one even though a second 5 lies
    // right under the first.
    TubeInfo t = Tube({5, 5, 2, 1}, 3);
    EXPECT_EQ(t.GetFluidTop(kRules).TopColorNum, 1);
    TubeInfo target(std::vector<int>(4, 0), false);
    EXPECT_EQ(Pour(t, target), 1);
    EXPECT_EQ(t.ColorIds, (std::vector<int>{0, 5, 2, 1}));
    EXPECT_EQ(t.hideCount, 2);  // the second 5 shows

    TubeRules hint;
    // With the hint on, hidden layers no longer cut the run short, so the same tube gives both 5s.
    hint.isUseHint = true;
    TubeInfo revealed = Tube({5, 5, 2, 1}, 3);
    EXPECT_EQ(revealed.GetFluidTop(hint).TopColorNum, 2);
    TubeInfo target2(std::vector<int>(4, 0), false);
    EXPECT_EQ(Pour(revealed, target2, hint), 2);
}

TEST(TubeInfo, HiddenTubeWithBottomShown) {
    // The 4 on top and the 1 at the bottom are visible, the two 3s between them hidden. Taking the
    // 4 reveals the upper 3, which leaves one layer hidden.
    TubeInfo t = Tube({4, 3, 3, 1}, 2, true);
    EXPECT_EQ(t.GetFluidTop(kRules).TopColorNum, 1);
    EXPECT_EQ(t.GetFluidBottom(kRules).BottomColorNum, 1);
    TubeInfo target(std::vector<int>(4, 0), false);
    Pour(t, target);
    EXPECT_EQ(t.hideCount, 1);

    // The clip keeps a visible bottom run to one layer while layers are hidden.
    TubeInfo deep = Tube({2, 3, 1, 1}, 1, true);
    EXPECT_EQ(deep.GetFluidBottom(kRules).BottomColorNum, 1);

    TubeInfo flags({1, 2, 3, 4}, true);
    // Four layers with just the top visible hide three; showing the bottom as well hides two.
    flags.SetShowBottomOnHide(true);
    EXPECT_EQ(flags.hideCount, 2);
    flags.SetShowBottomOnHide(false);
    EXPECT_EQ(flags.hideCount, 3);
}

TEST(TubeInfo, AddedTubeUsesOnlyItsOpenSlots) {
    TubeInfo closed = Added({0, 0, 0, 0}, 0);
    TubeInfo source({0, 0, 7, 7}, false);
    // With AddCount 0 no slot is open, so four zeros still offer no room.
    EXPECT_EQ(closed.GetFluidTop(kRules).EmptyNum, 0);
    EXPECT_FALSE(CheckPour(source, closed, kRules));
    EXPECT_FALSE(CheckPour(closed, source, kRules));

    // Both open slots are full of one colour, but that is short of the four layers a finished tube
    // needs.
    EXPECT_FALSE(CheckIsFinished(Added({0, 0, 7, 7}, 2), kRules));
    EXPECT_TRUE(CheckIsFinished(Added({7, 7, 7, 7}, 4), kRules));

    TubeInfo half = Added({0, 0, 0, 0}, 2);
    // Slots open from the bottom. With two open, four offered layers shrink to two, and the return
    // value tells what was really added.
    EXPECT_EQ(half.StartAddNewFluid(7, 4), 2);  // never into a closed slot
    EXPECT_EQ(half.ColorIds, (std::vector<int>{0, 0, 7, 7}));

    TubeInfo damaged = Added({0, 0, 0, 0}, 9);  // a save with a bad AddCount
    // The count is held to the slots the tube has, so 9 gives 4.
    EXPECT_EQ(damaged.GetFluidTop(kRules).EmptyNum, 4);
}

TEST(TubeInfo, CompletionNeedsTheLargestCapacity) {
    TubeRules special;
    // With six as the largest capacity, four equal layers fill the small tube without finishing
    // the colour. A full small tube therefore blocks the win, while an empty one does not.
    special.MaxColorCount = 6;
    TubeInfo small({3, 3, 3, 3}, false);
    TubeInfo big({3, 3, 3, 3, 3, 3}, false);
    TubeInfo emptySmall({0, 0, 0, 0}, false);
    EXPECT_FALSE(CheckIsFinished(small, special));
    EXPECT_TRUE(CheckIsFinished(big, special));
    EXPECT_FALSE(IsWin({small, big}, special));
    EXPECT_TRUE(IsWin({emptySmall, big}, special));
    EXPECT_TRUE(CheckIsEmpty(TubeInfo({}, false)));
    EXPECT_FALSE(CheckIsFinished(TubeInfo({}, false), TubeRules{false, 0, {}}));
}

TEST(TubeInfo, CurtainsLockUntilTheirColourCompletes) {
    TubeInfo covered({1, 1, 1, 1}, false);
    // The four equal layers would count as finished, but a locked tube can neither give nor
    // receive, and it holds back the win until colour 4 opens it.
    covered.SetCurtainTarget(4);
    TubeInfo other({0, 0, 0, 1}, false);
    EXPECT_TRUE(covered.IsCurtainLocked());
    EXPECT_FALSE(CheckPour(covered, other, kRules));
    EXPECT_FALSE(CheckPour(other, covered, kRules));
    EXPECT_FALSE(IsWin({covered}, kRules));
    EXPECT_FALSE(covered.OpenCurtain(3));
    EXPECT_TRUE(covered.OpenCurtain(4));
    EXPECT_FALSE(covered.OpenCurtain(4));  // one way
    EXPECT_TRUE(IsWin({covered}, kRules));
    TubeInfo none({0, 0, 0, 0}, false);
    // Target 0 means no curtain, so the tube stays open.
    none.SetCurtainTarget(0);
    EXPECT_TRUE(none.IsCurtainOpen);
}

TEST(TubeInfo, PourLegalityAndMeaning) {
    TubeInfo a({0, 2, 2, 1}, false), b({0, 0, 2, 3}, false), c({0, 0, 0, 0}, false), full({4, 4, 3, 3}, false);
    EXPECT_TRUE(CheckPour(a, b, kRules));
    EXPECT_TRUE(CheckPour(a, c, kRules));
    EXPECT_FALSE(CheckPour(a, full, kRules));  // no room
    EXPECT_FALSE(CheckPour(c, a, kRules));     // nothing to give
    EXPECT_FALSE(CheckPour(full, a, kRules));  // colours differ
    EXPECT_TRUE(IsMeaningfulMove(a, b, kRules));  // the run of two fits in two slots
    TubeInfo narrow({0, 2, 3, 3}, false);
    EXPECT_FALSE(IsMeaningfulMove(a, narrow, kRules));  // only part of the run would move
    EXPECT_TRUE(IsMeaningfulMove(a, c, kRules));
}

TEST(TubeInfo, FaucetPourAndUndoRestoreTheTubes) {
    TubeInfo source({0, 2, 6, 6}, false), target({0, 0, 0, 0}, false);
    ASSERT_TRUE(CheckPourBottom(source, target, kRules));
    const FluidBottom b = source.GetFluidBottom(kRules);
    EXPECT_EQ(b.BottomColorNum, 2);
    // The returned count goes on to the target and into the undo record. Once the 6s have left the
    // bottom, the 2 drops to the lowest slot.
    const int n = source.PourBottomFluidColor(b.BottomColorId, b.BottomColorNum);
    target.StartAddNewFluid(b.BottomColorId, n);
    EXPECT_EQ(source.ColorIds, (std::vector<int>{0, 0, 0, 2}));
    EXPECT_EQ(target.ColorIds, (std::vector<int>{0, 0, 6, 6}));

    // Undo puts everything back.
    const GameAction act{0, 1, 6, n, true};
    // The undo mirrors the pour: the layers come off the target's top, and IsBottom makes the
    // source take them in underneath, which lifts the 2 back to index 1.
    target.RemoveTopFluidColor(act.Num);
    source.AddFluidColorImmediately(act.ColorId, act.Num, act.IsBottom);
    EXPECT_EQ(source.ColorIds, (std::vector<int>{0, 2, 6, 6}));
    EXPECT_TRUE(CheckIsEmpty(target));

    TubeInfo top({0, 0, 5, 1}, false), into({0, 0, 0, 5}, false);
    EXPECT_EQ(Pour(top, into), 1);
    into.RemoveTopFluidColor(1);
    top.AddFluidColorImmediately(5, 1, false);
    EXPECT_EQ(top.ColorIds, (std::vector<int>{0, 0, 5, 1}));
    EXPECT_EQ(into.ColorIds, (std::vector<int>{0, 0, 0, 5}));
}

TEST(TubeInfo, SavedFormsRoundTripAndTolerateMissingKeys) {
    TubeInfo t = Tube({0, 5, 2, 1}, 2, true);
    t.IsAdd = true;
    t.AddCount = 3;
    t.SetCurtainTarget(7);
    TubeInfo back(*JObject::Parse(t.ToJson()->ToString()));
    // This comparison alone would still pass if a field were never written, hence the full text
    // below, which also fixes key names and order.
    EXPECT_EQ(back.ToJson()->ToString(), t.ToJson()->ToString());
    EXPECT_EQ(t.ToJson()->ToString(),
              R"({"ColorIds":[0,5,2,1],"IsAdd":true,"AddCount":3,"IsHide":true,"CurtainTarget":7,)"
              R"("IsCurtainOpen":false,"ShowBottomOnHide":true,"HideCount":2})");

    TubeInfo blank(*JObject::Parse("{}"));
    EXPECT_TRUE(blank.ColorIds.empty());
    EXPECT_EQ(blank.hideCount, 0);

    auto old = GameAction::FromJson(*JArray::Parse("[1,2,3,4]"));
    EXPECT_FALSE(old.IsBottom);
    EXPECT_EQ(old.Num, 4);
    auto bottom = GameAction::FromJson(*JArray::Parse("[1,2,3,4,true]"));
    EXPECT_TRUE(bottom.IsBottom);
    EXPECT_EQ(bottom.ToJson()->ToString(), "[1,2,3,4,true]");
    EXPECT_EQ(bottom.HideCount, -1) << "an older save does not know the hidden layers";
    // The sixth value is the hidden-layer count. When it is absent, HideCount reads as -1, which
    // keeps "not known" apart from a real 0.
    auto known = GameAction::FromJson(*JArray::Parse("[1,2,3,1,false,2]"));
    EXPECT_EQ(known.HideCount, 2);
    EXPECT_EQ(known.ToJson()->ToString(), "[1,2,3,1,false,2]");
    EXPECT_EQ(GameAction::FromJson(*JArray::Parse("[]")).From, 0);
}
