/*
 * Plays one level from start to win without a scene, then checks that the reward, the ladder and a
 * half-played board survive a reload. Solve searches copies of the board for the fewest winning
 * pours, and the test repeats them on the real board through the same Pour helper, reporting each
 * move to the game. Opening curtains is passed in as a callback, so the search changes just its
 * own copies while the test goes through the game.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "PuzzleFixture.h"

namespace {

using namespace Tovalen::GameClient;

// One top pour as the scene makes it: the layers move, the source may
// reveal, a completed target opens the curtains of its colour.
GameAction Pour(std::vector<TubeInfo>& tubes, int from, int to, const TubeRules& rules,
                const std::function<void(int colorId)>& openCurtains) {
    const FluidTop top = tubes[static_cast<std::size_t>(from)].GetFluidTop(rules);
    const FluidTop dst = tubes[static_cast<std::size_t>(to)].GetFluidTop(rules);
    const int n = std::min(top.TopColorNum, dst.EmptyNum);
    tubes[static_cast<std::size_t>(from)].PourTopFluidColor(top.TopColorId, n);
    tubes[static_cast<std::size_t>(to)].StartAddNewFluid(top.TopColorId, n);
    tubes[static_cast<std::size_t>(from)].ResetHideCount(rules);
    const TubeInfo& target = tubes[static_cast<std::size_t>(to)];
    // Checked after the layers have moved. A finished target holds a single colour, so the poured
    // colour is also the one whose curtains may open.
    if (CheckIsFinished(target, rules) && !target.IsCurtainLocked()) openCurtains(top.TopColorId);
    return {from, to, top.TopColorId, n, false};
}

// Breadth-first search for the fewest legal pours that win the board.
std::vector<std::pair<int, int>> Solve(const std::vector<TubeInfo>& start, const TubeRules& rules) {
    struct Node {
        std::vector<TubeInfo> tubes;
        std::vector<std::pair<int, int>> path;
    };
    // Boards count as the same when colours, hidden counts and open curtains agree. The path is
    // left out, so a later route to a known board is dropped.
    auto key = [](const std::vector<TubeInfo>& tubes) {
        std::string k;
        for (const auto& t : tubes) {
            for (int id : t.ColorIds) k += static_cast<char>('a' + id);
            k += static_cast<char>('0' + t.hideCount);
            k += t.IsCurtainOpen ? '+' : '-';
        }
        return k;
    };
    std::deque<Node> open{{start, {}}};
    std::set<std::string> seen{key(start)};
    while (!open.empty()) {
        Node node = std::move(open.front());
        open.pop_front();
        // Boards leave the queue in order of pours made, so the first win met here is a shortest
        // one.
        if (IsWin(node.tubes, rules)) return node.path;
        const int count = static_cast<int>(node.tubes.size());
        for (int from = 0; from < count; ++from) {
            for (int to = 0; to < count; ++to) {
                if (from == to || !CheckPour(node.tubes[static_cast<std::size_t>(from)],
                                             node.tubes[static_cast<std::size_t>(to)], rules))
                    continue;
                // A copy, because node is still needed unchanged for the remaining pairs.
                Node next = node;
                Pour(next.tubes, from, to, rules, [&](int color) {
                    for (auto& t : next.tubes) t.OpenCurtain(color);
                });
                next.path.emplace_back(from, to);
                if (seen.insert(key(next.tubes)).second) open.push_back(std::move(next));
            }
        }
    }
    // An empty path also comes back for a board that is won from the start, so a caller has to
    // check the length it expects.
    return {};
}

class PlayThroughTest : public Tovalen::Testing::PuzzleFixture {};

TEST_F(PlayThroughTest, WinningALevelByPoursMovesTheLadderAndSurvivesAReload) {
    WriteLevels(20, [](auto& rows) {
        // The full tube of colour 3 waits under a curtain for colour 1.
        rows[2].LevelInfo = {"0,0,1,1", "1,1,0,0", "", "2,2,2,2"};
        rows[2].CurtainTarget = {-1, -1, -1, 0};
    });
    archive->primary = R"({"ModLevel":{"UnlockedLevel":3}})";
    Boot();
    ASSERT_EQ(Level().NowLevel, 3);
    ModGame& game = Game();
    ASSERT_TRUE(game.StartGame(false, 0));
    ASSERT_EQ(game.TubeInfos.size(), 5u);  // three from the string, the empty one, the added one
    // The empty tube goes behind the three with layers, so the curtained tube moves from index 3
    // in the row to 2 on the board, and its curtain goes with it.
    EXPECT_TRUE(game.TubeInfos[2].IsCurtainLocked());

    const TubeRules rules;
    const auto pours = Solve(game.TubeInfos, rules);
    // One such route: tube 0 gives its 2s to the empty tube, tube 1 gives its 1s to tube 0, which
    // completes colour 1 and opens the curtain, then tube 1 sends its 2s after the others.
    ASSERT_EQ(pours.size(), 3u);
    for (const auto& [from, to] : pours) {
        ASSERT_TRUE(CheckPour(game.TubeInfos[static_cast<std::size_t>(from)],
                              game.TubeInfos[static_cast<std::size_t>(to)], rules));
        game.AddAction(Pour(game.TubeInfos, from, to, rules, [&](int color) { game.OpenCurtains(color); }));
        // The move is counted by hand here; the number left decides the stars.
        game.CurrentOperationNumber -= 1;
    }
    ASSERT_TRUE(IsWin(game.TubeInfos, rules));
    EXPECT_FALSE(game.TubeInfos[2].IsCurtainLocked());
    const int32_t movesLeft = game.CurrentOperationNumber;
    EXPECT_GE(movesLeft, 12);
    game.OnGameWin();

    // Three pours against a reference of three: clean, with moves to spare.
    EXPECT_EQ(rec.winStars, std::vector<int32_t>{3});
    EXPECT_EQ(ItemAmount(1001), 25);
    EXPECT_EQ(rec.windows, std::vector<int32_t>{GameWindowId::GameWin});

    Reload();
    EXPECT_EQ(Level().UnlockedLevel, 4);
    EXPECT_EQ(ItemAmount(1001), 25) << "the coins were saved with the bag";
    EXPECT_EQ(Level().NowLevel, 4);
    EXPECT_EQ(Level().WinCount, 1);
    EXPECT_EQ(Level().RecentLevelIds, std::vector<int32_t>{3});
    EXPECT_TRUE(Game().TubeInfos.empty());
    EXPECT_EQ(Game().RefreshCount, 0);
    EXPECT_EQ(Game().CurrentCurtainLevelId, 0);

    // The next level starts, is saved in progress and resumes as it was.
    Game().NextLevel(true);
    ASSERT_FALSE(Game().TubeInfos.empty());
    Game().AddAction(Pour(Game().TubeInfos, 0, 2, rules, [](int) {}));
    // Comparing the saved text covers layers, hidden counts and curtains at once.
    const auto board = Game().ToJson()->At("Tubes")->ToString();
    Reload();
    // Takes up the saved board instead of dealing the level afresh; the one recorded action shows
    // that the history came back too.
    Game().StartGame(false, 0);
    EXPECT_EQ(Game().ToJson()->At("Tubes")->ToString(), board);
    EXPECT_EQ(Game().GameActions.size(), 1u);
}

}  // namespace
