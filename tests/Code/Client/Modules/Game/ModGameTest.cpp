/*
 * Boots a whole game client on generated level tables and drives its game module through starts,
 * restarts, reloads, wins and props, then checks the resulting state. The tests write the tables
 * before Boot, because booting loads them, and touch the game only afterwards. Results are read
 * from the tubes and counters, and from what the fixture gathers: events, scores, logs, opened
 * windows and restarts of the scene. Where the game draws at random, a test repeats the draw and
 * checks bounds or the set of outcomes instead of one value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Client/Modules/Game/ModGame.h"
#include "Client/Table/SpecialLevelData4.h"
#include "Util/HtmlColor.h"
#include "PuzzleFixture.h"

namespace {

using namespace Tovalen::GameClient;
using Tovalen::Testing::MakeLevel;

// An array compares and prints as a whole, so one EXPECT_EQ covers all four channels. The
// comparison is exact, with no tolerance.
std::array<float, 4> Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

class GameTest : public Tovalen::Testing::PuzzleFixture {
protected:
    // Moves the current and the unlocked level together, so the level counts as the newest one
    // reached. Nothing is built until a start or restart follows.
    void At(int32_t level) { Level().NowLevel = Level().UnlockedLevel = level; }
    // A new level at `level`, as the next-level button builds it.
    void StartAt(int32_t level) {
        // The level has to be set first, since the restart builds whatever level is current.
        At(level);
        // The first argument tells a fresh start from a repeat: false reports start_type "New" and
        // builds the level anew, true reports "Restart" and keeps the layout.
        Game().RestartGame(false, "NextLevel", false);
    }
    // Returns a copy, so a board taken before a reload or restart can be compared afterwards. It
    // holds colours only; curtains, added slots and hidden layers need checks of their own.
    std::vector<std::vector<int>> Board() const {
        std::vector<std::vector<int>> board;
        for (const auto& tube : client->Game->TubeInfos) board.push_back(tube.ColorIds);
        return board;
    }
    // Builds a small valid curtain row: two full tubes and one empty. Target -1 leaves the first
    // tube uncovered and 0 covers the second with table colour 0, which is colour id 1 on the
    // board before any shuffle.
    CurtainLevelData Curtain(int32_t id, int32_t difficulty, std::string path) {
        CurtainLevelData row;
        row.Id = id;
        row.Level = id;
        row.Difficulty = difficulty;
        row.StepNumber = 5;
        row.LevelInfo = {"0,0,1,1", "1,1,0,0", ""};
        row.CurtainTarget = {-1, 0};
        row.ConfigPath = std::move(path);
        return row;
    }
};

// Table strings run from bottom to top and count colours from 0, with -1 for an empty slot. Tubes
// run from top to bottom and count from 1, with 0 for empty. So "0,0,1,2" becomes {3,2,1,1} and
// "3,5,-1,-1" becomes {0,0,6,4}.
TEST_F(GameTest, StartBuildsTubesThenEmptyTubesThenTheAddedTube) {
    WriteLevels(20, [](auto& rows) {
        rows[2].LevelInfo = {"0,0,1,2", "", "3,5,-1,-1"};
        // Targets follow the table's order, so the third entry belongs to the third string. That
        // tube lands at index 1 because the empty one moves behind it, and its colour 4 is stored
        // as 5.
        rows[2].CurtainTarget = {-1, -1, 4};
        rows[2].StepNumber = 7;
    });
    Boot();
    StartAt(3);
    ASSERT_EQ(Board(), (std::vector<std::vector<int>>{{3, 2, 1, 1}, {0, 0, 6, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    const auto& tubes = Game().TubeInfos;
    EXPECT_EQ(tubes[0].CurtainTarget, 0);
    EXPECT_EQ(tubes[1].CurtainTarget, 5);
    EXPECT_TRUE(tubes[1].IsCurtainLocked());
    EXPECT_TRUE(Game().HasCurtainTubeInCurrentLevel());
    EXPECT_FALSE(tubes[2].IsAdd);
    EXPECT_TRUE(tubes[3].IsAdd);
    EXPECT_EQ(tubes[3].AddCount, 0);
    // The move budget is the row's StepNumber plus a random extra of 12 to 15, so only a range can
    // be checked.
    EXPECT_GE(Game().OperationNumber, 7 + 12);
    EXPECT_LE(Game().OperationNumber, 7 + 15);
    EXPECT_EQ(Game().CurrentOperationNumber, Game().OperationNumber);
    EXPECT_EQ(Scores().back(), "3");
    EXPECT_EQ(Events().back(), R"(Level_Start,{"u_level":3,"start_type":"New"})");
    EXPECT_EQ(rec.playCount, 1);

    // The first two levels get no added tube, which leaves the two filled tubes and the empty one.
    for (int32_t level : {1, 2}) {
        StartAt(level);
        EXPECT_FALSE(Game().TubeInfos.back().IsAdd) << level;
        EXPECT_EQ(Game().TubeInfos.size(), 3u) << level;
    }
}

TEST_F(GameTest, SavedLevelResumesUntouched) {
    WriteLevels(20);
    Boot();
    StartAt(4);
    auto& tubes = Game().TubeInfos;
    // One pour of the top 2s into the empty tube, as the scene makes it.
    tubes[0].PourTopFluidColor(2, 2);
    // Index 0 is the top of a tube, so the two 2s leave {2,2,1,1} and arrive in tube 2, the
    // table's empty one. Tube 3 is the added tube.
    tubes[2].StartAddNewFluid(2, 2);
    Game().AddAction({0, 2, 2, 2, false});
    Game().CurrentOperationNumber -= 1;
    tubes.back().AddCount = 2;
    // Taken by value before the reload, so the comparison is against the state that was saved.
    const auto board = Board();
    const int32_t movesLeft = Game().CurrentOperationNumber;

    Reload();
    // StartGame finds the saved tubes and resumes them. Building the level again would undo the
    // pour, empty the action list and reset the moves and the added slots.
    Game().StartGame(false, 0);
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Game().CurrentOperationNumber, movesLeft);
    ASSERT_EQ(Game().GameActions.size(), 1u);
    EXPECT_EQ(Game().GameActions[0].Num, 2);
    EXPECT_EQ(Game().TubeInfos.back().AddCount, 2);
}

TEST_F(GameTest, RestartKeepsLayoutCurtainsAndAddedSlotsAboveTheTable) {
    WriteLevels(ModLevel::MaxLevel, [](auto& rows) {
        for (auto& row : rows) {
            // Each row holds the same layout, so the result does not depend on which row is dealt
            // to a level above the table.
            row.LevelInfo = {"0,1,2,3", "3,2,1,0", "4,4,5,5", "5,5,4,4", "0,1,2,3", ""};
            // Colour 3 becomes id 4 when the tube is built, and the shuffle for levels above the
            // table moves it on to 5.
            row.CurtainTarget = {-1, -1, 3};
        }
    });
    Boot();
    At(ModLevel::MaxLevel + 1);
    Level().RefreshFollowLevels();  // deals the package
    StartAt(ModLevel::MaxLevel + 1);
    ASSERT_EQ(Game().ShuffledTubes->Count(), 5);  // empty and added tubes are not part of it
    const auto board = Board();
    const int32_t budget = Game().OperationNumber;
    // The covered tube is searched for, so the test does not rely on its position after the
    // shuffle. A target of 0 means no curtain.
    auto curtain = std::find_if(Game().TubeInfos.begin(), Game().TubeInfos.end(),
                                [](const TubeInfo& t) { return t.CurtainTarget > 0; });
    ASSERT_NE(curtain, Game().TubeInfos.end());
    EXPECT_EQ(curtain->CurtainTarget, 5) << "curtain colours move on with the shuffle";
    // Kept as an index because the restart below may replace the tubes, which would leave the
    // iterator dangling.
    const auto curtainAt = curtain - Game().TubeInfos.begin();
    // The result tells whether a curtain was opened, so a second call with the same colour finds
    // nothing left and returns false.
    EXPECT_TRUE(Game().OpenCurtains(5));
    EXPECT_FALSE(Game().OpenCurtains(5));
    // Makes the level look played: three added slots and two moves left. The restart must keep the
    // first and refill the second.
    Game().TubeInfos.back().AddCount = 3;
    Game().CurrentOperationNumber = 2;

    Game().RestartGame(true, "RefreshProp", true);
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Game().OperationNumber, budget);
    EXPECT_EQ(Game().CurrentOperationNumber, budget);
    EXPECT_TRUE(Game().TubeInfos[static_cast<std::size_t>(curtainAt)].IsCurtainOpen);
    EXPECT_EQ(Game().TubeInfos.back().AddCount, 3);
    // One restart came from StartAt and one from the repeat just above.
    EXPECT_EQ(rec.sceneRestarts, 2);
    EXPECT_EQ(Events().back(), R"(Level_Start,{"u_level":1116,"start_type":"Restart"})");

    // Every colour of the row moved on by one: ids 1..6 became 2..7.
    std::set<int> seen;
    for (const auto& tube : board)
        for (int id : tube) seen.insert(id);
    // The 0 comes from the empty and the added tube. Id 1 is missing because the highest id here
    // is 6, so nothing wraps round.
    EXPECT_EQ(seen, (std::set<int>{0, 2, 3, 4, 5, 6, 7}));

    // A fresh start gives up what a repeat keeps: the added slots return to 0 and the curtains are
    // closed again.
    Game().RestartGame(false, "NextLevel", false);
    EXPECT_EQ(Game().TubeInfos.back().AddCount, 0);
    EXPECT_TRUE(std::none_of(Game().TubeInfos.begin(), Game().TubeInfos.end(),
                             [](const TubeInfo& t) { return t.CurtainTarget > 0 && t.IsCurtainOpen; }));
}

// Ids run from 1 to 12, so 12 moves on to 1, while 0 stays 0 because it marks an empty slot.
// {12,11,1,0} thus becomes {1,12,2,0}. The curtain target must wrap in the same way, or it would
// wait for the wrong colour.
TEST_F(GameTest, LevelShuffleWrapsTheLastColour) {
    WriteLevels(3);
    Boot();
    std::vector<TubeInfo> tubes{TubeInfo({12, 11, 1, 0}, false)};
    tubes[0].SetCurtainTarget(12);
    Game().LevelShuffle(tubes);
    EXPECT_EQ(tubes[0].ColorIds, (std::vector<int>{1, 12, 2, 0}));
    EXPECT_EQ(tubes[0].CurtainTarget, 1);
}

TEST_F(GameTest, CurtainColourShuffleIsOneConsistentPermutation) {
    WriteLevels(3);
    Boot();
    std::vector<TubeInfo> tubes{TubeInfo({1, 2, 2, 3}, false), TubeInfo({3, 1, 4, 0}, false),
                                TubeInfo({4, 4, 1, 2}, false)};
    tubes[2].SetCurtainTarget(3);
    // The permutation is random, so several rounds are checked, each on its own copy because the
    // shuffle works in place.
    for (int round = 0; round < 20; ++round) {
        auto shuffled = tubes;
        Game().CurtainColorShuffle(shuffled);
        std::map<int, int> map;
        for (std::size_t t = 0; t < tubes.size(); ++t) {
            for (std::size_t s = 0; s < 4; ++s) {
                const int from = tubes[t].ColorIds[s], to = shuffled[t].ColorIds[s];
                if (from == 0) {
                    EXPECT_EQ(to, 0);
                    continue;
                }
                // emplace stores only the first target seen for a colour. For later slots of that
                // colour it returns the stored one, so a second, different target fails the next
                // check.
                auto [it, fresh] = map.emplace(from, to);
                EXPECT_EQ(it->second, to) << "colour " << from << " mapped twice";
            }
        }
        // The curtain has to follow its colour through the same mapping, or the level could ask
        // for the wrong one.
        EXPECT_EQ(shuffled[2].CurtainTarget, map[3]);
        std::set<int> targets;
        for (const auto& [from, to] : map) targets.insert(to);
        // Four source colours reaching four different targets shows that no two colours were
        // merged, which would change the puzzle.
        EXPECT_EQ(targets, (std::set<int>{1, 2, 3, 4}));
    }
}

TEST_F(GameTest, CurtainLevelsComeInRunsAfterFourToEightOrdinaryLevels) {
    WriteLevels(700);
    // One row for each of the difficulties 1 to 3.
    curtains = {Curtain(1, 1, "a_b_1"), Curtain(2, 2, "a_b_2"), Curtain(3, 3, "c_d")};
    Boot();
    for (int32_t level = 290; level <= 300; ++level) {
        StartAt(level);
        EXPECT_EQ(Game().CurrentCurtainLevelId, 0);
    }
    // -1 means that no run has been drawn yet, which differs from 0, a run that is used up.
    EXPECT_EQ(Game().CurtainNormalRemain, -1) << "the schedule starts at level 301";
    std::string pattern;  // o: ordinary, c: curtain
    // The levels must be started in order, because the remaining run length is carried from one
    // start to the next.
    for (int32_t level = 301; level <= 650; ++level) {
        StartAt(level);
        const bool curtain = Game().CurrentCurtainLevelId > 0;
        pattern += curtain ? 'c' : 'o';
        if (curtain) {
            EXPECT_TRUE(Game().HasCurtainTubeInCurrentLevel());
            // Only the two filled tubes are kept for restarts; the empty and the added tube are
            // left out.
            EXPECT_EQ(Game().ShuffledTubes->Count(), 2);
        }
    }
    // Runs: o{4..8} then c{1..3}, over and over.
    std::size_t i = 0;
    int runs = 0;
    while (i < pattern.size()) {
        const char kind = pattern[i];
        std::size_t j = i;
        while (j < pattern.size() && pattern[j] == kind) ++j;
        const auto length = j - i;
        // The last run may be cut short by the end of the loop, so its length proves nothing.
        if (j < pattern.size()) {
            if (kind == 'o') {
                EXPECT_GE(length, 4u) << pattern;
                EXPECT_LE(length, 8u) << pattern;
            } else {
                EXPECT_GE(length, 1u) << pattern;
                EXPECT_LE(length, 3u) << pattern;
            }
        }
        ++runs;
        i = j;
    }
    EXPECT_EQ(pattern[0], 'o');
    // A full cycle takes at most 8 + 3 = 11 levels, so 350 levels give more than 60 runs. The
    // bound of 40 leaves a wide margin.
    EXPECT_GT(runs, 40);
}

TEST_F(GameTest, CurtainPickerAvoidsRecentRowsAndPrefixes) {
    WriteLevels(3);
    curtains = {Curtain(1, 1, "a_b_1"), Curtain(2, 1, "a_b_2"), Curtain(3, 1, "c_d_1"), Curtain(4, 1, "e")};
    Boot();
    // Collects each row that can be drawn. Two hundred draws among at most four rows make it very
    // unlikely that one is missed. Picking leaves the recent lists alone, otherwise later draws
    // would widen the set.
    auto picks = [&] {
        std::set<int32_t> ids;
        for (int i = 0; i < 200; ++i) ids.insert(Game().PickCurtainRow(1)->Id);
        return ids;
    };
    Game().RecentCurtainLevelIds = {1};
    Game().RecentCurtainConfigPrefixes = {"c_d"};
    // Row 1 is out by its id and row 3 by its prefix "c_d". Row 2 stays although it shares "a_b"
    // with row 1, since only listed prefixes count.
    EXPECT_EQ(picks(), (std::set<int32_t>{2, 4}));
    Game().RecentCurtainLevelIds = {1, 2, 4};
    // Row 3 still has a recent prefix, but it is the only row whose id is not recent. The prefix
    // rule gives way first.
    EXPECT_EQ(picks(), (std::set<int32_t>{3}));
    Game().RecentCurtainLevelIds = {1, 2, 3, 4};
    // With each id recent the id rule gives way too, so a difficulty that has rows still yields
    // one.
    EXPECT_EQ(picks(), (std::set<int32_t>{1, 2, 3, 4}));
    // Difficulty is not relaxed: with no row for it the result is empty, and callers must check
    // before using it.
    EXPECT_FALSE(Game().PickCurtainRow(2));

    // The prefix is the text before the second underscore, or the whole path when there are fewer
    // than two. "a_b_c_d" gives "a_b", while "_x" stays whole.
    const std::pair<const char*, const char*> prefixes[] = {
        {"", ""}, {"e", "e"}, {"a_b", "a_b"}, {"a_b_c_d", "a_b"}, {"_x", "_x"}};
    for (const auto& [path, prefix] : prefixes) EXPECT_EQ(ModGame::ConfigPrefix(path), prefix) << path;

    Game().RecentCurtainLevelIds.clear();
    Game().RecentCurtainConfigPrefixes.clear();
    // Ids 100 to 124 pass through a list of 20, so 105 becomes the oldest. The 13 even rounds
    // carry a prefix, enough to overfill the list of 10.
    for (int i = 0; i < 25; ++i) Game().RecordCurtainRow(Curtain(100 + i, 1, i % 2 ? "" : "p_" + std::to_string(i)));
    EXPECT_EQ(Game().RecentCurtainLevelIds.size(), 20u);
    EXPECT_EQ(Game().RecentCurtainLevelIds.front(), 105);
    EXPECT_EQ(Game().RecentCurtainConfigPrefixes.size(), 10u);
    EXPECT_EQ(Game().RecentCurtainConfigPrefixes.back(), "p_24");

    // A running level's copy shares nothing with the table.
    LevelData copy = ToLevelData(Game().CurtainLevelDatas[0]);
    copy.CurtainTarget[1] = 7;
    copy.LevelInfo[0] = "x";
    EXPECT_EQ(Game().CurtainLevelDatas[0].CurtainTarget[1], 0);
    EXPECT_EQ(Game().CurtainLevelDatas[0].LevelInfo[0], "0,0,1,1");
}

TEST_F(GameTest, RestartOfACurtainLevelKeepsItsRowOrFallsBackWhenItIsGone) {
    WriteLevels(400);
    curtains = {Curtain(9, 1, "a_b")};
    Boot();
    Game().CurtainContinuousRemain = 1;  // the next level is a curtain level
    StartAt(350);
    ASSERT_EQ(Game().CurrentCurtainLevelId, 9);
    // The colours of a curtain level are shuffled at random, so an equal board after the restart
    // shows that the layout was kept and not drawn again.
    const auto board = Board();
    Game().RestartGame(true, "RefreshProp", true);
    EXPECT_EQ(Game().CurrentCurtainLevelId, 9);
    EXPECT_EQ(Board(), board);

    // Stands for a table that no longer holds the saved row. The restart then clears the curtain
    // id, builds an ordinary level and logs the missing id.
    Game().CurtainLevelDatas.clear();
    Game().RestartGame(true, "RefreshProp", true);
    EXPECT_EQ(Game().CurrentCurtainLevelId, 0);
    EXPECT_EQ(Game().TubeInfos[0].CurtainTarget, 0);
    EXPECT_TRUE(logs.Has("[ModGame] curtain level 9 is gone"));
}

TEST_F(GameTest, ThreeDLookRunsFromLevelTwenty) {
    WriteLevels(3);
    Boot();
    std::string look;
    for (int32_t level = 1; level <= 400; ++level) {
        // Levels are taken in order because each decision uses up part of the current run.
        // Resolving a level twice must not use up a second step.
        At(level);
        Game().ResolveAuto3DTheme();
        const bool first = Game().Auto3DThemeCurrentLevel;
        Game().ResolveAuto3DTheme();  // a restart or resume keeps the decision
        EXPECT_EQ(Game().Auto3DThemeCurrentLevel, first) << level;
        EXPECT_EQ(Game().UseAuto3DThemeForCurrentLevel(), first) << level;
        look += first ? '3' : 'o';
    }
    // Index 0 is level 1, so levels 1 to 9 look ordinary and levels 10 to 19 are fixed as 3D. The
    // drawn runs begin at level 20.
    EXPECT_EQ(look.substr(0, 19), "ooooooooo3333333333");
    // The first ordinary run may be empty, which gives 0. If no '3' followed, find would return
    // npos and the bound below would fail.
    const std::size_t firstOrdinaryRun = look.find('3', 19) - 19;
    EXPECT_LE(firstOrdinaryRun, 4u);
    for (std::size_t i = 19; i < look.size();) {
        std::size_t j = i;
        while (j < look.size() && look[j] == look[i]) ++j;
        // The first drawn run touches the fixed 3D levels and the last may be cut off, so neither
        // has a reliable length.
        if (j < look.size() && i > 19) {
            if (look[i] == 'o') EXPECT_LE(j - i, 4u) << look;
            else EXPECT_GE(j - i, 4u) << look;
        }
        i = j;
    }
    // Pet mode turns the look off when it is asked for, without a new decision being resolved.
    Game().IsPet = true;
    EXPECT_FALSE(Game().UseAuto3DThemeForCurrentLevel());
    Game().IsPet = false;
    // For a special level the resolved decision itself is false.
    Game().IsSpecial = true;
    Game().ResolveAuto3DTheme();
    EXPECT_FALSE(Game().Auto3DThemeCurrentLevel);
}

TEST_F(GameTest, RainbowIsDrawnOnFreshStartsDuringAWaterTask) {
    WriteLevels(60);
    Boot();
    struct Case {
        bool water;
        int32_t gap;
        bool drawn;
    };
    // The gap is the distance from the last rainbow level. Without a water task even 10 is not
    // enough; with one, 2 does not draw and 4 always does.
    const Case cases[] = {{false, 10, false}, {true, 2, false}, {true, 4, true}};
    for (const auto& c : cases) {
        for (int round = 0; round < 10; ++round) {
            rec.waterTask = c.water;
            // Both values are reset in each round, because a draw moves LastRainbowLevel to 30 and
            // would leave the next round with a gap of 0.
            Game().Rainbow = 0;
            Game().LastRainbowLevel = 30 - c.gap;
            StartAt(30);
            EXPECT_EQ(Game().Rainbow != 0, c.drawn) << c.water << " " << c.gap;
            if (c.drawn) {
                EXPECT_TRUE(Game().Rainbow == 1 || Game().Rainbow == 2);
                EXPECT_EQ(Game().LastRainbowLevel, 30);
            }
        }
    }
    // The water task is still on from the last case above, which these draws need. The set
    // receives 0 or 1, so size 2 means that both outcomes occurred.
    std::set<int32_t> gapThree;
    for (int round = 0; round < 60; ++round) {
        Game().Rainbow = 0;
        Game().LastRainbowLevel = 27;
        StartAt(30);
        gapThree.insert(Game().Rainbow != 0);
    }
    EXPECT_EQ(gapThree.size(), 2u) << "a gap of three draws only sometimes";

    Game().Rainbow = 0;
    // A gap of 30 would be certain to draw on a fresh start, so the 0 below comes from the restart
    // alone.
    Game().LastRainbowLevel = 0;
    Game().RestartGame(true, "RefreshProp", true);
    EXPECT_EQ(Game().Rainbow, 0) << "restarts never draw";
    Game().Rainbow = 2;
    Game().OnGameWin();
    EXPECT_EQ(Game().Rainbow, 0);
}

TEST_F(GameTest, HiddenLayerLevelsHideEveryTubeAndLaterShowMostBottoms) {
    const std::vector<std::string> six = {"0,0,1,1", "1,1,0,0", "2,2,3,3", "3,3,2,2", "4,4,5,5", "5,5,4,4", ""};
    WriteLevels(30, [&](auto& rows) {
        for (auto& row : rows) row.LevelInfo = six;
    });
    Boot();
    StartAt(5);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(Game().TubeInfos[i].IsHide);
        EXPECT_FALSE(Game().TubeInfos[i].ShowBottomOnHide);
        // With four slots, a count of 3 leaves only the top one visible.
        EXPECT_EQ(Game().TubeInfos[i].hideCount, 3);
    }
    EXPECT_FALSE(Game().TubeInfos[6].IsHide);
    std::set<int> shownCounts;
    for (int round = 0; round < 40; ++round) {
        StartAt(23);
        int shown = 0;
        for (const auto& tube : Game().TubeInfos) {
            if (!tube.IsHide) continue;
            // Showing the bottom as well takes one slot out of the hidden ones, hence 2 instead of
            // 3.
            EXPECT_EQ(tube.hideCount, tube.ShowBottomOnHide ? 2 : 3);
            shown += tube.ShowBottomOnHide;
        }
        shownCounts.insert(shown);
    }
    // The set is sorted, so its ends are the smallest and largest counts seen. Of six filled tubes
    // at least four show their bottom, and over 40 rounds both extremes should turn up.
    EXPECT_EQ(*shownCounts.begin(), 4);
    EXPECT_EQ(*shownCounts.rbegin(), 6);
}

TEST_F(GameTest, SpecialCupsTakeTheirEmptyCapacities) {
    WriteLevels(10);
    Boot();
    SpecialLevelData4 row;
    row.Id = 4;
    row.Level = 4;
    row.LevelInfo = {"0,0,1", "", "1,1,0,0", ""};
    // One capacity for each empty string, in order. The filled cups take theirs from the length of
    // their own strings.
    row.EmptyColor = {3, 4};
    row.Layout = 3;
    // The row comes from the link and not from the level table, so the links must be set before
    // the restart.
    Links().SpecialLevelRow = [&] { return std::optional<SpecialLevelData>(ToSpecialLevelData(row)); };
    Links().SpecialLevelNumber = [] { return 12; };
    int specialWins = 0, gaps = 0;
    Links().SpecialOnGameWin = [&] { ++specialWins; };
    Links().AddSpecialGapLevel = [&] { ++gaps; };
    At(6);
    // Set before the restart, which otherwise would build ordinary level 6.
    Game().IsSpecial = true;
    Game().RestartGame(false, "Special", false);
    std::vector<int> capacities;
    for (const auto& tube : Game().TubeInfos) capacities.push_back(tube.Capacity());
    // Filled cups of 3 and 4, the empties of 3 and 4, then the added cup of 3.
    EXPECT_EQ(capacities, (std::vector<int>{3, 4, 3, 4, 3}));
    EXPECT_TRUE(Game().TubeInfos.back().IsAdd);
    EXPECT_FALSE(Game().UseAuto3DThemeForCurrentLevel());
    // The event carries the special level's own number, 12, and not ladder level 6.
    EXPECT_EQ(Events().back(), R"(Special_Start,{"u_level":12,"start_type":"New"})");

    Game().WinStreak = 4;
    // Level 20 is past the streak's unlock level, so an ordinary win here would raise it. The
    // unchanged 4 is therefore due to the special level.
    At(20);
    Game().OnGameWin();
    EXPECT_EQ(specialWins, 1);
    EXPECT_EQ(gaps, 0);
    EXPECT_FALSE(Game().IsSpecial);
    EXPECT_EQ(Game().WinStreak, 4) << "special wins leave the streak alone";
    EXPECT_EQ(Level().UnlockedLevel, 20) << "special wins leave the ladder alone";
}

TEST_F(GameTest, WinStreakCountsUnlockedOrdinaryWinsAndTheRefreshPropEndsIt) {
    WriteLevels(30);
    Boot();
    At(10);
    Game().OnGameWin();
    EXPECT_EQ(Game().WinStreak, 0) << "locked below level 13";
    At(14);
    Game().OnGameWin();
    Game().OnGameWin();
    EXPECT_EQ(Game().WinStreak, 2);
    EXPECT_EQ(Game().WinStreakRecord, 2);
    Game().IsPet = true;
    // A pet win at an unlocked level leaves the streak where it was.
    Game().OnGameWin();
    EXPECT_EQ(Game().WinStreak, 2);
    Game().IsPet = false;

    StartAt(Level().UnlockedLevel);
    int done = 0;
    Game().RefreshProp([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Game().WinStreak, 0);
    // Using the prop ends the running streak but keeps the record.
    EXPECT_EQ(Game().WinStreakRecord, 2);
    EXPECT_EQ(Game().RefreshCount, 1);
    EXPECT_EQ(Game().UseRefreshTimes, 1);
    EXPECT_FALSE(Game().TubeInfos.empty());
    Game().OnGameWin();
    // RefreshCount belongs to the level and is cleared by the win.
    EXPECT_EQ(Game().RefreshCount, 0);
}

TEST_F(GameTest, PropsSpendAnItemOrOpenTheBuyWindow) {
    WriteLevels(10);
    Boot();
    StartAt(5);
    std::vector<std::string> sent;
    for (auto kind : {EventEnum::OnAddBottle, EventEnum::RefreshAchieve}) {
        client->Event->AddEvent(kind, Listener::Of(this, std::to_string(static_cast<int>(kind)),
                                                   [&](EventEnum k, const EventArgs&) {
                                                       sent.push_back(k == EventEnum::OnAddBottle ? "add" : "ach");
                                                   }));
    }
    struct Case {
        int32_t item;
        int64_t owned;
    };
    // Each prop is tried without and with its item. Without one, nothing happens except that the
    // buy window opens for that item.
    for (const Case c : {Case{3001, 0}, Case{3001, 2}, Case{3002, 0}, Case{3002, 1}, Case{3003, 0}, Case{3003, 1}}) {
        SetItem(c.item, static_cast<int32_t>(c.owned));
        rec.buyProp.clear();
        sent.clear();
        int paid = 0;
        // Fetched again for each case, so it refers to the current added tube even if an earlier
        // prop changed the tubes.
        TubeInfo& added = Game().TubeInfos.back();
        const int before = added.AddCount;
        if (c.item == 3001) Game().HintProp([&] { ++paid; });
        if (c.item == 3002) Game().UndoProp([&](bool ok) { paid += ok; });
        if (c.item == 3003) {
            // AddBottle takes no callback, so the growth of AddCount shows whether it was paid
            // for.
            Game().AddBottle(added);
            paid = added.AddCount - before;
        }
        EXPECT_EQ(paid, c.owned > 0 ? 1 : 0) << c.item;
        EXPECT_EQ(ItemAmount(c.item), std::max<int64_t>(0, c.owned - 1)) << c.item;
        EXPECT_EQ(rec.buyProp, c.owned > 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.item}) << c.item;
        if (c.item == 3003) {
            EXPECT_EQ(sent, c.owned > 0 ? (std::vector<std::string>{"add", "ach"}) : std::vector<std::string>{});
        }
    }
    // Only the paid use is counted, not the attempt that led to the buy window.
    EXPECT_EQ(Game().AddBottleTimes, 1);

    SetItem(3003, 5);
    rec.sceneIsOver = true;
    Game().AddBottle(Game().TubeInfos.back());
    rec.sceneIsOver = false;
    TubeInfo locked({0, 0, 0, 0}, false);
    // Marked as an added tube so that the curtain is the only reason left to refuse it. The scene
    // flag was switched back for the same reason.
    locked.IsAdd = true;
    locked.SetCurtainTarget(2);
    Game().AddBottle(locked);
    EXPECT_EQ(ItemAmount(3003), 5) << "nothing is spent while the board is won or the tube is covered";
    EXPECT_EQ(locked.AddCount, 0);
}

TEST_F(GameTest, UndoLogKeepsTheNewestTen) {
    WriteLevels(3);
    Boot();
    // Eleven actions go in, numbered 0 to 10. Action 0 drops out, and popping takes the newest
    // from the other end, so undo walks backwards.
    for (int i = 0; i < 11; ++i) Game().AddAction({i, i + 1, 1, 1, false});
    ASSERT_EQ(Game().GameActions.size(), 10u);
    EXPECT_EQ(Game().GameActions.front().From, 1);
    EXPECT_EQ(Game().PopAction().From, 10);
    EXPECT_EQ(Game().GameActions.size(), 9u);
}

TEST_F(GameTest, AfterALevelChangeTheFirstDueOfferApplies) {
    WriteLevels(3);
    Boot();
    struct Case {
        // d: daily reward, s: stage-task intro, t: tournament tip, c: chest,
        // p: praise, a: ad allowed, r: remove-ads offer
        const char* due;
        bool isShow;
        std::vector<int32_t> windows;
        int ads;
    };
    // Each string starts with the offer expected to win. For "sta" the stage-task intro opens, and
    // the tip and the ad behind it are skipped. A chest or praise also ends the search, but opens
    // no window here.
    const Case cases[] = {
        {"dsta", true, {GameWindowId::DailyReward}, 0},  {"sta", true, {GameWindowId::StageTaskIntro}, 0},
        {"ta", true, {GameWindowId::StarTournamentTip}, 0}, {"ca", true, {}, 0},
        {"pa", true, {}, 0},                              {"a", true, {}, 1},
        {"a", false, {}, 0},                              {"ar", true, {GameWindowId::RemoveAds}, 1},
        {"", true, {}, 0},
    };
    for (const auto& c : cases) {
        const std::string due = c.due;
        // Holds its own copy of the string, because the links keep these lambdas after the loop
        // step that made them.
        auto has = [due](char k) { return due.find(k) != std::string::npos; };
        auto& l = Links();
        l.DailyRewardDue = [has] { return has('d'); };
        l.StageTaskIntroDue = [has] { return has('s'); };
        l.TournamentTipDue = [has] { return has('t'); };
        l.StarChestCanOpen = [has] { return has('c'); };
        l.Praise = [has] { return has('p'); };
        l.CanShowInterAd = [has](const std::string& placement) { return placement == "NextLevel" && has('a'); };
        int ads = 0, marked = 0;
        l.ShowInterAd = [&](const std::string&, std::function<void()> onFinish) {
            ++ads;
            // Finishing at once lets whatever follows the ad happen before the checks below.
            onFinish();
        };
        l.RemoveAdsOfferDue = [has] { return has('r'); };
        l.MarkRemoveAdsOfferShown = [&] { ++marked; };
        rec.windows.clear();
        Game().ShowGameInterAd("NextLevel", c.isShow);
        EXPECT_EQ(rec.windows, c.windows) << c.due;
        EXPECT_EQ(ads, c.ads) << c.due;
        // The offer is marked as shown only in the case where an ad ran and the offer was due.
        EXPECT_EQ(marked, has('r') && c.ads ? 1 : 0) << c.due;
    }
}

TEST_F(GameTest, ColoursComeFromThePaletteAndTheWallpaper) {
    WriteLevels(3);
    Boot();
    using Tovalen::Engine::Render::Color;
    // The link captures this by reference, so assigning 14 later changes the wallpaper without a
    // new link.
    int32_t wallpaper = 3;
    Links().CurrentWallpaper = [&] { return wallpaper; };
    const auto white = Rgba(Color{1, 1, 1, 1});
    EXPECT_EQ(Rgba(Game().GetColor(7001, 1)), Rgba(Color{1, 0, 0, 1}));
    EXPECT_EQ(Rgba(Game().GetColor(7001, 3)), Rgba(Color{0, 0, 1, 1}));
    // Colour 4 depends on the wallpaper: a dark tone for 3 and white for 14.
    EXPECT_EQ(Rgba(Game().GetColor(7001, 4)), Rgba(ParseHtmlColor("#021d3e").value()));
    // Ids count from 1, so 0, -1 and 5, which is past the end, all fall back to white. An unknown
    // palette does the same.
    for (int32_t id : {0, 5, -1}) EXPECT_EQ(Rgba(Game().GetColor(7001, id)), white) << id;
    EXPECT_EQ(Rgba(Game().GetColor(9999, 1)), white);
    wallpaper = 14;
    EXPECT_EQ(Rgba(Game().GetColor(7001, 4)), white);
}

TEST_F(GameTest, MalformedLevelStringIsRefusedWithTheLevelId) {
    // Index 3 is level 4. "x" is not a number, and -2 lies below -1, the lowest valid entry, which
    // marks an empty slot.
    WriteLevels(6, [](auto& rows) {
        rows[3].LevelInfo = {"0,0,1,1", "0,x,1,1", ""};
        rows[4].LevelInfo = {"0,0,1,1", "0,-2,1,1", ""};
    });
    Boot();
    for (const auto& [level, bad] : {std::pair{4, "0,x,1,1"}, std::pair{5, "0,-2,1,1"}}) {
        At(level);
        EXPECT_FALSE(Game().StartGame(false, 0)) << bad;
        // A refused level leaves no partly built board, even though its first tube is sound.
        EXPECT_TRUE(Game().TubeInfos.empty()) << bad;
        EXPECT_TRUE(logs.Has("[ModLevel] LevelData " + std::to_string(level) + " refused: LevelInfo: tube 1", bad))
            << bad;
    }
    EXPECT_TRUE(Scores().empty()) << "a refused level is not reported as started";
    // A refusal does not block later starts. The valid level has two filled tubes, the empty one
    // and the added one.
    StartAt(6);
    EXPECT_EQ(Game().TubeInfos.size(), 4u);
}

TEST_F(GameTest, DamagedSavedStateLoadsWithDefaults) {
    WriteLevels(5);
    Boot();
    const std::string goodBoard = R"([{"ColorIds":[2,2,1,1]},{"ColorIds":[0,0,2,2]}])";
    // The number is how many tubes survive. One damaged tube drops the whole board, as a partial
    // one could not be solved. In the last case only [0,1,2,1] and the entry with true are kept;
    // the others are too short, not a list, name tube 5 of a two-tube board, or hold -1.
    const std::pair<std::string, std::size_t> cases[] = {
        {R"({"ModGame":5})", 0},
        {R"({"ModGame":{"Tubes":"x","Actions":7,"CurtainNormalRemain":"a","Auto3DThemeNormalRemain":[1],
            "RecentCurtainLevelIds":["a",3],"RecentCurtainConfigPrefixes":[1,"a_b"],"ShuffledTubes":[1,{"ColorIds":5}],
            "IsSpecial":"yes","Extra":{"k":1}}})",
         0},
        {R"({"ModGame":{"Tubes":[{"ColorIds":"abc"},{"ColorIds":[1,2,3,4]}]}})", 0},
        {R"({"ModGame":{"Tubes":[{"ColorIds":[1,-5,3,4]},{"ColorIds":[1,2,3,4]}]}})", 0},
        {R"({"ModGame":{"Tubes":)" + goodBoard +
             R"(,"Actions":[[],[1],[0,1,2],[0,1,2,1],[0,1,2,1,true,7],"x",[5,0,1,1],[0,1,1,-1]]}})",
         2},
    };
    for (const auto& [text, tubes] : cases) {
        archive->primary = text;
        int done = 0;
        client->ReloadInfo([&] { ++done; });
        // Reloading finishes over several frames, so the app is stepped until the callback fires.
        // The limit of 40 turns a hang into a failed check.
        for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
        EXPECT_EQ(Game().TubeInfos.size(), tubes) << text;
        EXPECT_EQ(Game().CurtainNormalRemain, -1) << text;
        EXPECT_EQ(Game().Auto3DThemeNormalRemain, -1) << text;
        EXPECT_FALSE(Game().IsSpecial) << text;
        EXPECT_EQ(Game().ShuffledTubes->Count(), 0) << text;
        // Entries of a list are judged one by one: "a" is skipped and 3 may stay.
        EXPECT_LE(Game().RecentCurtainLevelIds.size(), 1u) << text;
        if (tubes) {
            ASSERT_EQ(Game().GameActions.size(), 2u) << text;
            // A missing fifth element reads as false, and the surplus sixth one in the other
            // action is ignored.
            EXPECT_FALSE(Game().GameActions[0].IsBottom);
            EXPECT_TRUE(Game().GameActions[1].IsBottom);
        } else {
            EXPECT_TRUE(Game().GameActions.empty()) << text;
        }
        Game().StartGame(false, 0);  // a damaged board is rebuilt, a sound one resumes
        EXPECT_FALSE(Game().TubeInfos.empty()) << text;
    }
    EXPECT_TRUE(logs.Has("[ModGame] saved board has a damaged tube"));
}

TEST_F(GameTest, SavedObjectHoldsEveryKey) {
    WriteLevels(5);
    Boot();
    StartAt(4);
    const auto keys = Game().ToJson()->Keys();
    const std::vector<std::string> expected = {
        "Tubes", "Rainbow", "LastRainbowLevel", "Actions", "OperationNumber", "CurrentOperationNumber",
        "RefreshCount", "ShuffledTubes", "IsSpecial", "UseRefreshTimes", "UseUndoTimes", "AddBottleTimes",
        "WinStreak", "WinStreakRecord", "HasShowWinStreakTip", "HasShowCurtainUnlock", "CurtainNormalRemain",
        "CurtainContinuousRemain", "CurrentCurtainLevelId", "CurrentCurtainConfigPrefix", "Auto3DThemeLevel",
        "Auto3DThemeCurrentLevel", "Auto3DThemeNormalRemain", "Auto3DThemeContinuousRemain",
        "RecentCurtainLevelIds", "RecentCurtainConfigPrefixes"};
    // Compares whole vectors, so the order of the keys counts as well as their names.
    EXPECT_EQ(keys, expected);
    // Values other than the defaults, so a key that is written but not read back would show up in
    // the comparison.
    Game().UseUndoTimes = 3;
    Game().HasShowCurtainUnlock = true;
    Game().RecentCurtainConfigPrefixes = {"a_b"};
    const std::string before = Game().ToJson()->ToString();
    Reload();
    EXPECT_EQ(Game().ToJson()->ToString(), before);
}

// A saved board the layout cannot show is dropped; saved lists keep their
// newest entries; saved counters at the int32 end stay there.
TEST_F(GameTest, OversizedSavedStateIsBoundedWhenRead) {
    WriteLevels(20);
    Boot();
    std::string tubes;
    // Each tube is sound on its own, so only their number can cause the refusal.
    for (int i = 0; i < 30; ++i) tubes += std::string(i ? "," : "") + R"({"ColorIds":[1,1,2,2]})";
    std::string ids;
    for (int i = 1; i <= 100; ++i) ids += std::string(i > 1 ? "," : "") + std::to_string(i);
    archive->primary = R"({"ModGame":{"Tubes":[)" + tubes + R"(],"ShuffledTubes":[)" + tubes +
                       R"(],"RefreshCount":2147483647,"UseRefreshTimes":1e308,"CurtainNormalRemain":1e9,)"
                       R"("Auto3DThemeContinuousRemain":"3","RecentCurtainLevelIds":[)" + ids + "]}}";
    int done = 0;
    client->ReloadInfo([&] { ++done; });
    for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(Game().TubeInfos.empty());
    EXPECT_TRUE(logs.Has("[ModGame] saved board has 30 tubes"));
    EXPECT_EQ(Game().ShuffledTubes->Count(), 0);
    // 1e9 is cut to 8, the longest ordinary run; kept as it is, it would put off curtain levels
    // almost without end.
    EXPECT_EQ(Game().CurtainNormalRemain, 8);
    // A number written as a string is not converted and reads as 0.
    EXPECT_EQ(Game().Auto3DThemeContinuousRemain, 0);
    ASSERT_EQ(Game().RecentCurtainLevelIds.size(), static_cast<std::size_t>(ModGame::CurtainSameLevelGap));
    // Of the ids 1 to 100 the newest 20 remain, so the front is 81.
    EXPECT_EQ(Game().RecentCurtainLevelIds.front(), 81);
    EXPECT_EQ(Game().RecentCurtainLevelIds.back(), 100);
    StartAt(4);
    // Using the prop adds one to both counters, which already stand at the int32 maximum. They
    // must stay there, because going past it would overflow. The empty callback must be accepted
    // too.
    Game().RefreshProp({});
    EXPECT_EQ(Game().RefreshCount, 2147483647);
    EXPECT_EQ(Game().UseRefreshTimes, 2147483647);
    EXPECT_FALSE(Game().TubeInfos.empty());
}

}  // namespace
