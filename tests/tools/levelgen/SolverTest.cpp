// The solver against the game's own tube rules: random positions must give
// the same legal pours and the same results under both, solutions must win
// when carried out through the game's operations, and the pour counts must
// match a plain breadth-first search that shares no code with the solver's
// search.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_set>

#include "Client/Modules/Game/TubeInfo.h"
#include "Tovalen/LevelGen/Board.h"
#include "Tovalen/LevelGen/Deals.h"
#include "Tovalen/LevelGen/LevelText.h"
#include "Tovalen/LevelGen/Solver.h"

using namespace Tovalen::LevelGen;
namespace Game = Tovalen::GameClient;

namespace {

std::vector<Game::TubeInfo> ToGame(const std::vector<TubeSpec>& specs) {
    std::vector<Game::TubeInfo> tubes;
    for (const TubeSpec& s : specs) {
        Game::TubeInfo t(s.ColorIds, false);
        t.IsAdd = s.IsAdd;
        t.AddCount = s.AddCount;
        t.IsHide = s.IsHide;
        t.ShowBottomOnHide = s.ShowBottomOnHide;
        t.hideCount = s.hideCount;
        t.CurtainTarget = s.CurtainTarget;
        t.IsCurtainOpen = s.IsCurtainOpen;
        tubes.push_back(std::move(t));
    }
    return tubes;
}

// The legal pours as the game offers them: CheckPour, never out of a
// complete tube, the count of layers the board moves.
std::vector<Move> GameMoves(const std::vector<Game::TubeInfo>& tubes, const Game::TubeRules& rules) {
    std::vector<Move> moves;
    for (int i = 0; i < static_cast<int>(tubes.size()); ++i) {
        for (int j = 0; j < static_cast<int>(tubes.size()); ++j) {
            const auto& from = tubes[static_cast<std::size_t>(i)];
            const auto& to = tubes[static_cast<std::size_t>(j)];
            if (i == j || !Game::CheckPour(from, to, rules) || Game::CheckIsFinished(from, rules)) continue;
            const Game::FluidTop s = from.GetFluidTop(rules);
            moves.push_back({i, j, s.TopColorId, std::min(s.TopColorNum, to.GetFluidTop(rules).EmptyNum)});
        }
    }
    return moves;
}

// One pour as the game carries it out, with the reveal and the curtains.
void GamePour(std::vector<Game::TubeInfo>& tubes, const Move& m, const Game::TubeRules& rules) {
    auto& from = tubes[static_cast<std::size_t>(m.From)];
    auto& to = tubes[static_cast<std::size_t>(m.To)];
    ASSERT_EQ(from.PourTopFluidColor(m.ColorId, m.Num), m.Num);
    ASSERT_EQ(to.StartAddNewFluid(m.ColorId, m.Num), m.Num);
    from.ResetHideCount(rules);
    if (Game::CheckIsFinished(to, rules) && !to.IsCurtainLocked()) {
        for (auto& t : tubes) t.OpenCurtain(m.ColorId);
    }
}

void ExpectSame(const std::vector<TubeSpec>& ours, const std::vector<Game::TubeInfo>& game, const std::string& where) {
    ASSERT_EQ(ours.size(), game.size());
    for (std::size_t t = 0; t < ours.size(); ++t) {
        EXPECT_EQ(ours[t].ColorIds, game[t].ColorIds) << where << " tube " << t;
        EXPECT_EQ(ours[t].hideCount, game[t].hideCount) << where << " tube " << t;
        EXPECT_EQ(ours[t].IsCurtainOpen, game[t].IsCurtainOpen) << where << " tube " << t;
    }
}

std::string Describe(const std::vector<TubeSpec>& tubes) {
    std::ostringstream s;
    for (const auto& t : tubes) {
        s << "[";
        for (int id : t.ColorIds) s << id << ' ';
        s << 'h' << t.hideCount;
        if (t.IsHide) s << (t.ShowBottomOnHide ? " HB" : " H");
        if (t.CurtainTarget) s << " c" << t.CurtainTarget << (t.IsCurtainOpen ? "o" : "");
        if (t.IsAdd) s << " a" << t.AddCount;
        s << "] ";
    }
    return s.str();
}

// A random small position: capacities from 3, 4, 6 and 8 (or all 4), runs
// more likely than not, hidden tubes of both variants, curtains, an added
// tube with closed slots. When balanced, each colour has exactly one tube's
// worth of the largest capacity, so that some positions can be won.
std::vector<TubeSpec> RandomPosition(DealRandom& rnd, bool balanced) {
    static constexpr int kCaps[] = {3, 4, 6, 8};
    const bool mixed = rnd.Below(3) == 0;
    const int n = 2 + rnd.Below(balanced ? 4 : 5);
    const int colors = 1 + rnd.Below(3);
    std::vector<TubeSpec> tubes(static_cast<std::size_t>(n));
    std::vector<int> room;
    for (auto& t : tubes) {
        const int cap = mixed ? kCaps[rnd.Below(balanced ? 2 : 4)] : 4;
        t.ColorIds.assign(static_cast<std::size_t>(cap), 0);
        if (rnd.Below(6) == 0) {
            t.IsAdd = true;
            t.AddCount = rnd.Below(cap + 1);
        }
        room.push_back(t.IsAdd ? t.AddCount : cap);
    }
    auto push = [&](std::size_t t, int color) {
        const int cap = static_cast<int>(tubes[t].ColorIds.size());
        const int filled = (tubes[t].IsAdd ? cap - tubes[t].AddCount : 0) + (tubes[t].IsAdd ? tubes[t].AddCount : cap) - room[t];
        tubes[t].ColorIds[static_cast<std::size_t>(cap - 1 - (filled - (tubes[t].IsAdd ? cap - tubes[t].AddCount : 0)))] = color;
        --room[t];
    };
    if (balanced) {
        const int maxCap = MaxColorCount(tubes);
        int total = 0;
        for (int r : room) total += r;
        for (int c = 1; c <= colors && total >= maxCap; ++c, total -= maxCap) {
            for (int k = 0; k < maxCap; ++k) {
                std::size_t t = static_cast<std::size_t>(rnd.Below(n));
                while (room[t] == 0) t = (t + 1) % tubes.size();
                push(t, c);
            }
        }
    } else {
        for (std::size_t t = 0; t < tubes.size(); ++t) {
            const int count = rnd.Below(room[t] + 1);
            int color = 1 + rnd.Below(colors);
            for (int k = 0; k < count; ++k) {
                if (rnd.Below(2)) color = 1 + rnd.Below(colors);
                push(t, color);
            }
        }
    }
    for (auto& t : tubes) {
        const int cap = static_cast<int>(t.ColorIds.size());
        const bool filled = std::any_of(t.ColorIds.begin(), t.ColorIds.end(), [](int id) { return id != 0; });
        if (filled && rnd.Below(3) == 0) {
            t.IsHide = true;
            t.ShowBottomOnHide = rnd.Below(2) == 0;
            // Mostly as a level starts (all but the top, or the bottom too),
            // sometimes partly revealed.
            t.hideCount = rnd.Below(3) ? std::max(0, cap - (t.ShowBottomOnHide ? 2 : 1)) : rnd.Below(cap);
        }
        if (filled && rnd.Below(5) == 0) {
            t.CurtainTarget = 1 + rnd.Below(colors);
            t.IsCurtainOpen = rnd.Below(4) == 0;
        }
    }
    return tubes;
}

std::string StateText(const Board& b) {
    std::string s;
    for (const auto& t : b.Tubes()) {
        for (int id : t.ColorIds) s += static_cast<char>('a' + id);
        s += static_cast<char>('0' + t.hideCount);
        s += t.IsCurtainOpen ? 'o' : '-';
    }
    return s;
}

// Fewest pours by plain breadth-first search over uncanonical positions;
// -1 when none wins, -2 when the position set grows past the limit.
int BreadthFirst(const std::vector<TubeSpec>& tubes, std::size_t limit) {
    std::unordered_set<std::string> seen;
    std::vector<Board> frontier{Board(tubes)};
    seen.insert(StateText(frontier[0]));
    for (int depth = 0; !frontier.empty(); ++depth) {
        std::vector<Board> next;
        for (const Board& b : frontier) {
            if (b.IsWin()) return depth;
            for (const Move& m : b.LegalMoves()) {
                Board c = b;
                c.Apply(m);
                if (seen.insert(StateText(c)).second) next.push_back(std::move(c));
            }
        }
        if (seen.size() > limit) return -2;
        frontier = std::move(next);
    }
    return -1;
}

}  // namespace

TEST(LevelGenBoard, MovesAndResultsMatchTheGameRules) {
    DealRandom rnd(20261223);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const std::vector<TubeSpec> start = RandomPosition(rnd, rnd.Below(2) == 0);
        ASSERT_EQ(CheckLevel(start), "") << Describe(start);
        Game::TubeRules rules;
        rules.MaxColorCount = MaxColorCount(start);
        Board board(start);
        std::vector<Game::TubeInfo> game = ToGame(start);
        // A random walk, comparing every position met on the way.
        for (int step = 0; step < 12; ++step) {
            const std::string where = Describe(board.Tubes());
            const std::vector<Move> ours = board.LegalMoves();
            ASSERT_EQ(ours, GameMoves(game, rules)) << where;
            ASSERT_EQ(board.IsWin(), Game::IsWin(game, rules)) << where;
            for (const Move& m : ours) {
                Board after = board;
                ASSERT_TRUE(after.Apply(m));
                std::vector<Game::TubeInfo> gameAfter = game;
                GamePour(gameAfter, m, rules);
                ExpectSame(after.Tubes(), gameAfter, where + " move " + FormatMove(m));
                ++compared;
            }
            if (ours.empty()) break;
            const Move& m = ours[static_cast<std::size_t>(rnd.Below(static_cast<int>(ours.size())))];
            board.Apply(m);
            GamePour(game, m, rules);
        }
    }
    EXPECT_GT(compared, 2000);  // the walks did meet many pours
}

TEST(LevelGenSolver, SolutionsWinThroughTheGameAndMatchBreadthFirstSearch) {
    DealRandom rnd(77);
    int solved = 0;
    int unsolvable = 0;
    for (int round = 0; round < 1000; ++round) {
        const std::vector<TubeSpec> start = RandomPosition(rnd, true);
        const int bfs = BreadthFirst(start, 200000);
        if (bfs == -2) continue;
        const SolveResult r = Solve(start);
        const std::string where = Describe(start);
        if (bfs == -1) {
            EXPECT_EQ(r.status, SolveStatus::Unsolvable) << where;
            ++unsolvable;
            continue;
        }
        ASSERT_EQ(r.status, SolveStatus::Solved) << where;
        EXPECT_EQ(r.pours, bfs) << where;
        EXPECT_LE(r.lowerBound, r.pours) << where;
        ASSERT_EQ(static_cast<int>(r.moves.size()), r.pours) << where;
        Game::TubeRules rules;
        rules.MaxColorCount = MaxColorCount(start);
        std::vector<Game::TubeInfo> game = ToGame(start);
        for (const Move& m : r.moves) {
            const auto legal = GameMoves(game, rules);
            ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << where << " " << FormatMove(m);
            GamePour(game, m, rules);
        }
        EXPECT_TRUE(Game::IsWin(game, rules)) << where;
        ++solved;
    }
    EXPECT_GT(solved, 30);
    EXPECT_GT(unsolvable, 30);
}

struct HandCase {
    const char* name;
    const char* level;  // the tool's text form
    SolveStatus status;
    int pours;
    Move first;  // checked when From != To
};

class LevelGenHand : public testing::TestWithParam<HandCase> {};

TEST_P(LevelGenHand, SolvesToTheKnownResult) {
    const HandCase& c = GetParam();
    const ParsedLevel level = ParseLevelText(c.level);
    ASSERT_EQ(level.error, "");
    const SolveResult r = Solve(level.tubes);
    EXPECT_EQ(r.status, c.status);
    if (c.status != SolveStatus::Solved) return;
    EXPECT_EQ(r.pours, c.pours);
    ASSERT_EQ(static_cast<int>(r.moves.size()), c.pours);
    if (c.first.From != c.first.To) {
        EXPECT_EQ(r.moves[0], c.first);
    }
    Board board(level.tubes);
    for (const Move& m : r.moves) ASSERT_TRUE(board.Apply(m)) << FormatMove(m);
    EXPECT_TRUE(board.IsWin());
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelGenHand, testing::Values(
    HandCase{"AlreadyWon", "0,0,0,0\n\n", SolveStatus::Solved, 0, {}},
    HandCase{"ThreePours", "0,0,0,1\n1,1,1,0\n\n", SolveStatus::Solved, 3, {}},
    HandCase{"TwoColoursInterleaved", "0,1,0,1\n1,0,1,0\n\n", SolveStatus::Solved, 7, {}},
    // Every order was tried: the spare tube of two slots is too small.
    HandCase{"ProvenUnsolvable", "0,1,2,0\n1,2,0,1\n2,0,1,2\n-1,-1\n", SolveStatus::Unsolvable, 0, {}},
    HandCase{"ColourCountsCannotFillTubes", "0,0,0\n\n", SolveStatus::Unsolvable, 0, {}},
    // Completing colour 0 opens the curtain; the covered layer then finishes colour 1.
    HandCase{"CurtainOpenedFirst", "0,0,0,-1\n1,1,1,0\n1,-1,-1,-1 curtain=0\n", SolveStatus::Solved, 2, {1, 0, 1, 1}},
    // The covered layer is needed to complete the curtain's own colour.
    HandCase{"CurtainNeverOpens", "0,0,0,-1\n1,1,1,0\n1,-1,-1,-1 curtain=1\n", SolveStatus::Unsolvable, 0, {}},
    // Two pours when every layer shows; hidden, the full tube gives its
    // top pair one layer at a time.
    HandCase{"OpenTubeMovesItsRun", "0,0,1,1\n1,1,-1,-1\n0,0,-1,-1\n", SolveStatus::Solved, 2, {0, 1, 2, 2}},
    HandCase{"HiddenTubeGivesOneLayer", "0,0,1,1 hide\n1,1,-1,-1\n0,0,-1,-1\n", SolveStatus::Solved, 3, {0, 1, 2, 1}},
    HandCase{"BottomShownTubeGivesOneLayer", "0,0,1,1 hide-bottom\n1,1,-1,-1\n0,0,-1,-1\n", SolveStatus::Solved, 3, {0, 1, 2, 1}},
    // Only full tubes of the largest capacity count: the 3-slot cup must end empty.
    HandCase{"SmallCupMustEmpty", "0,0,0\n0,-1,-1,-1\n", SolveStatus::Solved, 1, {0, 1, 1, 3}},
    // The added tube with one of its two slots open parks one layer and
    // must end empty.
    HandCase{"AddedTubeParksOneLayer", "0,1\n1,0\n-1,-1 add=1\n", SolveStatus::Solved, 3, {0, 2, 2, 1}},
    HandCase{"AddedTubeStillClosed", "0,1\n1,0\n-1,-1 add=0\n", SolveStatus::Unsolvable, 0, {}}),
    [](const testing::TestParamInfo<HandCase>& p) { return std::string(p.param.name); });

TEST(LevelGenSolver, ReportsTheCapAndBadLevels) {
    const ParsedLevel level = ParseLevelText("0,1,0,1\n1,0,1,0\n\n");
    SolveOptions tiny;
    tiny.maxStates = 3;
    EXPECT_EQ(Solve(level.tubes, tiny).status, SolveStatus::StateCap);

    std::vector<TubeSpec> bad = level.tubes;
    bad[0].ColorIds = {1, 0, 2, 2};  // an empty slot below a layer
    const SolveResult r = Solve(bad);
    EXPECT_EQ(r.status, SolveStatus::BadLevel);
    EXPECT_NE(r.error, "");
}

// Whole shuffled deals, larger than the random positions above, open and
// hidden as hidden-layer levels start: the bound must never cut off a
// shorter solution than plain search finds.
TEST(LevelGenSolver, ShuffledDealsMatchBreadthFirstSearch) {
    struct Shape {
        int colors;
        Hiding hiding;
        int rounds;
    };
    DealRandom rnd(4);
    for (const Shape shape : {Shape{4, Hiding::None, 8}, Shape{3, Hiding::AllButTop, 10}, Shape{3, Hiding::BottomShown, 10},
                              Shape{4, Hiding::AllButTop, 2}}) {
        int checked = 0;
        for (int round = 0; round < shape.rounds; ++round) {
            const std::vector<TubeSpec> deal = ShuffledDeal(shape.colors, 2, 4, rnd, shape.hiding);
            const int bfs = BreadthFirst(deal, 300000);
            if (bfs == -2) continue;
            const SolveResult r = Solve(deal);
            EXPECT_EQ(r.status, bfs >= 0 ? SolveStatus::Solved : SolveStatus::Unsolvable) << Describe(deal);
            EXPECT_EQ(r.pours, bfs >= 0 ? bfs : -1) << Describe(deal);
            ++checked;
        }
        EXPECT_GE(checked, shape.rounds / 2);
    }
}

// Deals from a seed are the same on every compiler and standard library:
// the benchmark and later level tables rely on it.
TEST(LevelGenDeals, ShuffledDealsArePinnedBySeed) {
    DealRandom rnd(2026);
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over every colour id
    for (int d = 0; d < 20; ++d) {
        for (const TubeSpec& t : ShuffledDeal(12, 2, 4, rnd)) {
            for (int id : t.ColorIds) hash = (hash ^ static_cast<std::uint64_t>(id)) * 1099511628211ull;
        }
    }
    EXPECT_EQ(hash, 9239439550532638843ull);
}

// The forced pour only prunes: with it and without it every deal gets the
// same minimum (deals too large for the plain search above).
TEST(LevelGenSolver, ForcedPourKeepsTheMinimum) {
    DealRandom rnd(99);
    SolveOptions unforced;
    unforced.forcedMoves = false;
    for (int round = 0; round < 16; ++round) {
        const std::vector<TubeSpec> deal = ShuffledDeal(8 + round % 5, 2, 4, rnd);
        const SolveResult a = Solve(deal);
        const SolveResult b = Solve(deal, unforced);
        EXPECT_EQ(a.status, b.status) << Describe(deal);
        EXPECT_EQ(a.pours, b.pours) << Describe(deal);
    }
}
