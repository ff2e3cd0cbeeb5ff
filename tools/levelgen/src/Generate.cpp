/*
 * Builds the level tables of a game in which coloured layers are poured between tubes, then writes
 * or hashes them. Each drawn row starts as a deal seeded from the options' seed, its table, its
 * row and the attempt number; Draw has it solved, graded and keyed, and keeps the first or closest
 * fit. One set of canonical keys passes through the tables in a fixed order to turn down repeats
 * that differ only in colour names or tube order. Parallel jobs fill slots by index and leave that
 * set to serial steps, so thread timing does not change the rows.
 */
#include "Tovalen/LevelGen/Generate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "Internal.h"
#include "Palettes.h"
#include "SpecialLayouts.h"
#include "Tovalen/LevelGen/Board.h"
#include "Tovalen/LevelGen/Deals.h"

namespace Tovalen::LevelGen {

// ---------------------------------------------------------------- measures

Measures Measure(const std::vector<TubeSpec>& tubes, std::size_t maxStates) {
    // Solves the position once and then again after each legal first pour, so the cost grows with
    // the number of first pours. Any status but Solved returns early, with the other measures left
    // at their defaults.
    Measures m;
    SolveOptions options;
    options.maxStates = maxStates;
    const SolveResult r = Solve(tubes, options);
    m.status = r.status;
    if (r.status != SolveStatus::Solved) return m;
    m.pours = r.pours;
    m.explored = r.statesExplored;

    Board start(tubes);
    const std::vector<Move> first = start.LegalMoves();
    m.firstMoves = static_cast<int>(first.size());
    int dead = 0;
    for (const Move& move : first) {
        Board child = start;
        child.Apply(move);
        // Only a proven Unsolvable counts as dead; a child search that ended without an answer
        // does not. Two dead out of eight first pours give a share of 0.25.
        if (Solve(child.Tubes(), options).status == SolveStatus::Unsolvable) ++dead;
    }
    m.deadShare = first.empty() ? 0.0 : static_cast<double>(dead) / static_cast<double>(first.size());

    // Replays the solution on a copy and averages the legal pours open before each step: 4, 6 and
    // 2 choices give a branching of 4.
    Board walk = start;
    double sum = 0;
    for (const Move& move : r.moves) {
        sum += static_cast<double>(walk.LegalMoves().size());
        walk.Apply(move);
    }
    m.branching = r.moves.empty() ? 0.0 : sum / static_cast<double>(r.moves.size());
    // GradeScore reads pours, explored, deadShare and branching, so all four must be set by now.
    m.score = GradeScore(m);
    return m;
}

// Search effort counts most (how much a player has to look ahead), then
// the length of the solution, then the traps: first pours that lose, and
// many choices at every step.
double GradeScore(const Measures& m) {
    return std::log10(static_cast<double>(m.explored) + 1.0) + static_cast<double>(m.pours) / 20.0 + 3.0 * m.deadShare +
           m.branching / 10.0;
}

// A score exactly on a limit belongs to the harder grade.
int Grade(double score) {
    if (score < kGradeEasyBelow) return 1;
    if (score < kGradeHardFrom) return 2;
    return 3;
}

// ---------------------------------------------------------------- duplicates

std::string CanonicalKey(const std::vector<TubeSpec>& tubes) {
    // A colour's signature: where its layers sit (tube capacity, height
    // from the bottom) and how many curtains wait for it.
    std::map<int, std::vector<int>> sig;
    for (const TubeSpec& t : tubes) {
        const int cap = static_cast<int>(t.ColorIds.size());
        for (int i = 0; i < cap; ++i) {
            const int c = t.ColorIds[static_cast<std::size_t>(i)];
            // Capacity times 16 plus height keeps tube sizes apart as long as heights stay below
            // 16: in a tube of 4 the bottom slot gives 64 and the top one 67. The 1000 added for a
            // curtain lies above what small tubes reach.
            if (c) sig[c].push_back(cap * 16 + (cap - 1 - i));
        }
        if (t.CurtainTarget > 0) sig[t.CurtainTarget].push_back(1000);
    }
    std::map<int, std::string> colorSig;
    for (auto& [c, v] : sig) {
        // The positions were gathered in input order, which must not show in the signature, so
        // they are sorted. The dot after each number keeps neighbours from running together.
        std::sort(v.begin(), v.end());
        std::string s;
        for (int x : v) s += std::to_string(x) + '.';
        colorSig[c] = s;
    }
    // These flags go into both the signature and the final key, so tubes with the same colours but
    // different hiding or add settings do not count as equal.
    auto flags = [](const TubeSpec& t) {
        return std::to_string(t.ColorIds.size()) + (t.IsAdd ? "a" + std::to_string(t.AddCount) : "") + (t.IsHide ? "h" : "") +
               (t.ShowBottomOnHide ? "b" : "") + std::to_string(t.hideCount);
    };
    // A tube's signature: its flags and the signatures of its layers,
    // bottom first, and of its curtain's colour.
    std::vector<std::pair<std::string, const TubeSpec*>> order;
    for (const TubeSpec& t : tubes) {
        std::string s = flags(t) + "|";
        for (auto it = t.ColorIds.rbegin(); it != t.ColorIds.rend(); ++it) s += (*it ? colorSig[*it] : std::string("0")) + "/";
        if (t.CurtainTarget > 0) s += "c" + colorSig[t.CurtainTarget];
        order.emplace_back(std::move(s), &t);
    }
    // Signatures hold no colour ids, so relabelled or reordered copies of a level get their tubes
    // into the same order here, ties aside.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto keyOf = [&](const std::vector<const TubeSpec*>& tubesInOrder) {
        // Colours are numbered by first appearance, so 7,3,7 and 2,5,2 both read 1,2,1. The map is
        // new for each call because another tube order meets the colours in another sequence.
        std::map<int, int> rename;
        auto name = [&](int c) {
            if (c <= 0) return 0;
            // The size is read before the insertion, so the first colour becomes 1 and 0 stays
            // free for empty slots.
            auto [it, inserted] = rename.try_emplace(c, static_cast<int>(rename.size()) + 1);
            return it->second;
        };
        std::string key;
        for (const TubeSpec* t : tubesInOrder) {
            key += flags(*t) + ":";
            for (auto it = t->ColorIds.rbegin(); it != t->ColorIds.rend(); ++it) key += std::to_string(name(*it)) + ",";
            if (t->CurtainTarget > 0) key += "c" + std::to_string(name(t->CurtainTarget));
            key += ";";
        }
        return key;
    };
    // Tubes whose signatures tie can stand in either order; the smallest
    // key over those orders is the same for every relabelling. Empty tubes
    // read the same in any order and are left alone.
    std::vector<const TubeSpec*> seq;
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // [begin, end) in seq
    for (std::size_t i = 0; i < order.size(); ++i) {
        seq.push_back(order[i].second);
        const bool empty = TubeLine(order[i].second->ColorIds).empty();
        if (!empty && i > 0 && order[i].first == order[i - 1].first) {
            // Ties are neighbours after the sort. A further tied tube extends the last group
            // instead of opening a new one: ties at 0, 1 and 2 give [0, 2) and then [0, 3).
            if (groups.empty() || groups.back().second != i) groups.push_back({i - 1, i + 1});
            else groups.back().second = i + 1;
        }
    }
    // The number of tube orders to try is the product of the groups' factorials: groups of 2 and 3
    // give 2 * 6 = 12. A double takes large products without wrapping round.
    double orders = 1;
    for (auto [b, e] : groups)
        for (std::size_t k = 2; k <= e - b; ++k) orders *= static_cast<double>(k);
    std::string best = keyOf(seq);
    // 40320 is 8!. Beyond it the key of the sorted order is returned as it stands, which bounds
    // the work.
    if (groups.empty() || orders > 40320) return best;
    // next_permutation covers all arrangements only when it starts from ascending order. The
    // pointers are sorted by address, and only within a group, so the signature order between
    // groups stays as it was.
    for (auto& [b, e] : groups) std::sort(seq.begin() + static_cast<std::ptrdiff_t>(b), seq.begin() + static_cast<std::ptrdiff_t>(e));
    while (true) {
        best = std::min(best, keyOf(seq));
        // Odometer over the groups' permutations.
        std::size_t g = 0;
        for (; g < groups.size(); ++g) {
            auto first = seq.begin() + static_cast<std::ptrdiff_t>(groups[g].first);
            auto last = seq.begin() + static_cast<std::ptrdiff_t>(groups[g].second);
            // A false return has already put this group back into ascending order, like a digit
            // going from 9 to 0, so the loop carries on to the next group. Once all groups wrap,
            // each combination has been keyed.
            if (std::next_permutation(first, last)) break;
        }
        if (g == groups.size()) break;
    }
    return best;
}

// ---------------------------------------------------------------- helpers

// A hidden-layer level must be won whichever way the game hides it: all
// but the top layer, or the bottom shown too, within the move budget
// (optimal pours + 12 at least).
bool HiddenPlayable(const LevelRow& row) {
    // Both ways of hiding must pass. StepNumber has to hold the pours of the open solution
    // already: 20 allows up to 32 here. A search that ends without a solution, its state limit
    // included, also turns the row down.
    for (Hiding h : {Hiding::AllButTop, Hiding::BottomShown}) {
        SolveOptions options;
        options.maxStates = 400'000;
        const SolveResult r = Solve(RowTubes(row, h), options);
        if (r.status != SolveStatus::Solved || r.pours > row.StepNumber + 12) return false;
    }
    return true;
}


namespace {

std::uint64_t Mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c = 0) {
    // a names the table (1 ladder, 2 curtains, 3 pets, 7 and 8 specials), while b and c tell row
    // and attempt apart. The large odd factors spread these small numbers over the 64 bits before
    // they are combined. Changing a tag or a factor changes the deals drawn from it.
    DealRandom r(seed ^ (a * 0x9e3779b97f4a7c15ull) ^ (b * 0xc2b2ae3d27d4eb4full) ^ (c * 0x165667b19e3779f9ull));
    r.Next();
    return r.Next();
}

std::vector<std::string> Lines(const std::vector<TubeSpec>& tubes) {
    std::vector<std::string> lines;
    for (const TubeSpec& t : tubes) lines.push_back(TubeLine(t.ColorIds));
    return lines;
}

// Filled tubes first, as the game puts its empty tubes after all others.
std::vector<TubeSpec> FilledFirst(std::vector<TubeSpec> tubes) {
    std::stable_partition(tubes.begin(), tubes.end(), [](const TubeSpec& t) { return !TubeLine(t.ColorIds).empty(); });
    return tubes;
}

struct Candidate {
    LevelRow row;
    Measures measures;
    std::string key;
    // One past the attempt that was taken, so a redraw starting here cannot return the same
    // attempt. It may look again at later attempts that were passed over for this one.
    int nextAttempt = 0;
    bool found = false;
};

// Draws deals attempt by attempt until one is solvable (and playable
// hidden when asked) and, when a difficulty is asked for, of that grade;
// after maxTries the closest one found is taken. found is false when no
// deal of `limit` attempts qualified.
// hardFloor raises the score a hard row must reach.
template <class MakeTubes>
Candidate Draw(int startAttempt, int maxTries, int target, bool hidden, MakeTubes&& make, int limit = 4000,
               double hardFloor = kGradeHardFrom) {
    Candidate best;
    double bestGap = 1e9;
    for (int a = startAttempt; a < startAttempt + limit; ++a) {
        std::vector<TubeSpec> tubes = make(a);
        if (!CheckLevel(tubes).empty()) continue;
        Measures m = Measure(tubes);
        if (m.status != SolveStatus::Solved) continue;
        LevelRow row;
        row.LevelInfo = Lines(tubes);
        // Rows store a target one lower than TubeSpec does, with -1 for no curtain: target 3
        // becomes 2.
        for (const TubeSpec& t : tubes) row.CurtainTarget.push_back(t.CurtainTarget > 0 ? t.CurtainTarget - 1 : -1);
        // Must be set before HiddenPlayable runs, which takes its pour budget from it.
        row.StepNumber = m.pours;
        row.Difficulty = Grade(m.score);
        if (hidden && !HiddenPlayable(row)) continue;
        // Distance from the wanted grade, zero on a hit. Target 0 takes any grade, 3 measures the
        // shortfall to hardFloor, 1 the excess over the easy limit, and 2 the way to the nearer
        // edge of the medium band. With hardFloor 0.3 above kGradeHardFrom, a score right at
        // kGradeHardFrom is graded 3 yet still misses by 0.3.
        const double gap = target == 0 ? 0.0
                           : target == 3 ? std::max(0.0, hardFloor - m.score)
                           : row.Difficulty == target ? 0.0
                           : target == 1 ? m.score - kGradeEasyBelow
                                         : std::min(std::abs(m.score - kGradeEasyBelow), std::abs(m.score - kGradeHardFrom));
        // Strictly smaller, so the earliest of equally close attempts is kept.
        if (gap < bestGap) {
            bestGap = gap;
            best = {row, m, CanonicalKey(tubes), a + 1, true};
        }
        // Deals dropped by a continue above never get here, so maxTries ends the search only at a
        // deal that qualified. If none of the first 40 attempts does, the loop goes on to the
        // first that does or to limit.
        if (gap == 0.0 || a + 1 - startAttempt >= maxTries) break;
    }
    return best;
}

// Parallel first draws, then duplicates redrawn in row order, so the
// result does not depend on the thread count.
template <class DrawFrom>
std::vector<Candidate> DrawAll(int count, int threads, std::set<std::string>& seen, DrawFrom&& drawFrom) {
    std::vector<Candidate> out(static_cast<std::size_t>(count));
    auto draw = [&](int i, int start) {
        Candidate c = drawFrom(i, start);
        if (!c.found) throw std::runtime_error("row " + std::to_string(i + 1) + ": no solvable deal found");
        return c;
    };
    // Each job writes only its own slot and seen is not touched, so no lock is needed here.
    // drawFrom must give the same result for the same row and start, whichever thread runs it.
    Parallel(count, threads, [&](int i) { out[static_cast<std::size_t>(i)] = draw(i, 0); });
    // Row order decides between equal levels: the lower row keeps its deal and the later one is
    // redrawn until its key is new. Keys left in seen by earlier tables count as well.
    for (int i = 0; i < count; ++i) {
        Candidate& c = out[static_cast<std::size_t>(i)];
        while (seen.count(c.key)) c = draw(i, c.nextAttempt);
        seen.insert(c.key);
    }
    return out;
}

// ---------------------------------------------------------------- ladder

// Colours of a ladder level before the difficulty mix shifts them: a
// climb that reaches 12 colours at level 221.
int BaseColours(int level) {
    // Each pair is a last level and its colour count. The first match wins, so the levels must
    // ascend: level 4 gets 2 colours, level 5 gets 3 and level 220 gets 11.
    static constexpr std::pair<int, int> kSteps[] = {{4, 2}, {8, 3}, {14, 4}, {22, 5}, {34, 6}, {50, 7}, {72, 8}, {100, 9}, {150, 10}, {220, 11}};
    for (auto [upTo, colours] : kSteps)
        if (level <= upTo) return colours;
    return 12;
}

// From level 100 on, each block of ten levels mixes three easy, four
// medium and three hard ones, so any stretch of the table has all three.
int LadderTarget(int level) {
    static constexpr int kMix[10] = {2, 1, 2, 3, 1, 2, 3, 2, 1, 3};
    // Level 103 reads entry 3 and is hard. The 0 below level 100 tells Draw to accept any grade.
    return level >= 100 ? kMix[level % 10] : 0;
}

// The attempt number seeds the shuffle and, for easy and medium targets, also varies the size, so
// retries differ in more than layer order. Level 101 has base 10 and target 1: attempt 0 deals 8
// colours with 2 empty tubes, attempt 1 deals 7 with 3.
std::vector<TubeSpec> LadderDeal(int level, int target, int attempt, std::uint64_t seed) {
    DealRandom random(Mix(seed, 1, static_cast<std::uint64_t>(level), static_cast<std::uint64_t>(attempt)));
    const int base = BaseColours(level);
    int colours = base;
    int empties = 2;
    switch (target) {
        // Below level 100, levels 7, 14, 21 and so on get a third empty tube.
        case 0: empties = (level % 7 == 0 && level > 6) ? 3 : 2; break;
        case 1: colours = std::max(5, base - 2 - attempt % 4); empties = attempt % 3 == 0 ? 2 : 3; break;
        case 2: colours = std::max(5, base - attempt % 2); empties = 2 + (attempt % 5 == 4); break;
        case 3: colours = base; break;
    }
    return ShuffledDeal(colours, empties, 4, random);
}

LevelRow HandRow(int id, std::vector<std::string> info) {
    LevelRow row;
    row.Id = row.Level = id;
    row.LevelInfo = std::move(info);
    row.CurtainTarget.assign(row.LevelInfo.size(), -1);
    return row;
}

// The hand-made levels are measured and keyed like drawn ones, and their keys enter seen before
// the draws so that no generated row repeats them. levels and levelMeasures grow in step, since
// WriteTables pairs them by index.
void LadderRows(const GenerateOptions& o, Tables& t, std::set<std::string>& seen) {
    // Level 1: one pour between the only two tubes. Level 2: the tops
    // differ, so the first pour must go to the empty tube.
    std::vector<LevelRow> hand{HandRow(1, {"0,0,0,-1", "0,-1,-1,-1"}), HandRow(2, {"0,0,0,1", "1,1,1,0", ""})};
    std::vector<Measures> handMeasures;
    for (LevelRow& row : hand) {
        const auto tubes = RowTubes(row);
        Measures m = Measure(tubes);
        row.StepNumber = m.pours;
        row.Difficulty = Grade(m.score);
        seen.insert(CanonicalKey(tubes));
        handMeasures.push_back(m);
    }
    const int generated = std::max(0, o.levelCount - 2);
    auto cands = DrawAll(generated, o.threads, seen, [&](int i, int start) {
        const int level = i + 3;
        const int target = LadderTarget(level);
        // That is levels 5, 8, 11 and so on up to 98, then all from 100.
        const bool hidden = level >= 100 || (level >= 5 && level % 3 == 2);
        // Once the colours stop growing, hard rows keep climbing: the score
        // they must reach rises by 0.6 from level 220 to the end.
        const double climb = level > 220 ? 0.6 * (level - 220) / (1115.0 - 220.0) : 0.0;
        // The climb matters only to target 3: level 399 adds 0.6 * 179 / 895 = 0.12 to the score
        // it must reach, level 1115 the full 0.6. With target 0 the first qualifying deal has gap
        // 0, so one try is enough.
        return Draw(start, target ? 40 : 1, target, hidden, [&](int a) { return LadderDeal(level, target, a, o.seed); }, 4000,
                    kGradeHardFrom + climb);
    });
    for (int i = 0; i < std::min(2, o.levelCount); ++i) {
        t.levels.push_back(hand[static_cast<std::size_t>(i)]);
        t.levelMeasures.push_back(handMeasures[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < generated; ++i) {
        Candidate& c = cands[static_cast<std::size_t>(i)];
        c.row.Id = c.row.Level = i + 3;
        t.levels.push_back(c.row);
        t.levelMeasures.push_back(c.measures);
    }
}

// ---------------------------------------------------------------- curtains

struct CurtainFamily {
    // More than a label: CurtainDeal compares this text to choose the number of curtains and how
    // their targets are picked.
    const char* pattern;
    int colours;
};

std::vector<CurtainFamily> CurtainFamilies() {
    std::vector<CurtainFamily> f;
    // The index is ten times the pattern's place plus colours - 3, so Twin with 6 colours is 13.
    // It goes into the salt in CurtainRows, so reordering or inserting patterns changes the
    // curtain deals.
    for (const char* p : {"Veil", "Twin", "Pair", "Chain", "Trio"})
        for (int c = 3; c <= 12; ++c) f.push_back({p, c});
    return f;
}

// Shuffles an ordinary deal and then puts curtains on one to three of its filled tubes. The
// choices all come from one random stream, so adding or moving a call shifts those after it.
std::vector<TubeSpec> CurtainDeal(const CurtainFamily& fam, int difficulty, int attempt, std::uint64_t seed, std::uint64_t salt) {
    DealRandom random(Mix(seed, 2, salt, static_cast<std::uint64_t>(attempt)));
    const int empties = difficulty == 1 ? 3 : (difficulty == 2 ? 2 + attempt % 2 : 2);
    std::vector<TubeSpec> tubes = ShuffledDeal(fam.colours, empties, 4, random);
    const std::string p = fam.pattern;
    const int curtains = p == "Veil" ? 1 : p == "Trio" ? 3 : 2;
    std::vector<int> picked;
    // Draws distinct tubes. This can finish because no pattern takes more than 3 curtains and no
    // family has fewer than 3 colours. Indexes below fam.colours are the filled tubes, which
    // ShuffledDeal puts first, so empty tubes get no curtain.
    while (static_cast<int>(picked.size()) < curtains) {
        const int t = random.Below(fam.colours);
        if (std::find(picked.begin(), picked.end(), t) == picked.end()) picked.push_back(t);
    }
    // A target colour with a layer outside the covered tubes, so there is
    // something to complete before the curtain can open.
    auto freeColour = [&] {
        // With every tube covered there is none: any colour, and the
        // solver turns the deal down.
        for (int tries = 0; tries < 64; ++tries) {
            // Guesses a colour and accepts it once an uncovered filled tube holds it. The limit of
            // 64 guesses ends the search when there is no such tube, as with Trio on 3 colours.
            const int c = 1 + random.Below(fam.colours);
            for (int t = 0; t < fam.colours; ++t) {
                if (std::find(picked.begin(), picked.end(), t) != picked.end()) continue;
                const auto& ids = tubes[static_cast<std::size_t>(t)].ColorIds;
                if (std::find(ids.begin(), ids.end(), c) != ids.end()) return c;
            }
        }
        return 1;
    };
    const int first = freeColour();
    for (std::size_t k = 0; k < picked.size(); ++k) {
        TubeSpec& tube = tubes[static_cast<std::size_t>(picked[k])];
        // Twin gives both tubes the same target, so one colour serves both curtains. Pair and Trio
        // pick a target for each curtain separately, and two of them may turn out equal.
        if (k == 0 || p == "Twin") {
            tube.CurtainTarget = first;
        } else if (p == "Chain") {
            // Opens on a colour that is partly under the first curtain.
            const auto& under = tubes[static_cast<std::size_t>(picked[0])].ColorIds;
            tube.CurtainTarget = under[static_cast<std::size_t>(random.Below(static_cast<int>(under.size())))];
        } else {
            tube.CurtainTarget = freeColour();
        }
    }
    return tubes;
}

void CurtainRows(const GenerateOptions& o, Tables& t, std::set<std::string>& seen) {
    const auto families = CurtainFamilies();
    const int fcount = static_cast<int>(families.size());
    // Jobs: for each difficulty, families round-robin, one variant each
    // pass; a family that cannot reach the difficulty drops out.
    struct Job {
        int difficulty, family, variant;
    };
    std::vector<Job> jobs;
    // Colour counts in reach of each difficulty: few colours are never
    // hard, many never easy.
    const int lowest[4] = {0, 3, 6, 8};
    const int highest[4] = {0, 9, 11, 12};
    for (int d = 1; d <= 3; ++d)
        for (int v = 0; v < 4; ++v)
            for (int f = 0; f < fcount; ++f) {
                const int colours = families[static_cast<std::size_t>(f)].colours;
                // Three tries a wanted row is plenty; a short table needs few.
                const auto mine = std::count_if(jobs.begin(), jobs.end(), [&](const Job& x) { return x.difficulty == d; });
                // The cap counts jobs and not finished rows: with 20 rows wanted, at most 60 jobs
                // are listed for a difficulty. Each variant pass goes through the families before
                // the next begins, so a low cap still spreads over patterns and colours.
                if (colours >= lowest[d] && colours <= highest[d] && mine < 3 * o.curtainPerDifficulty) jobs.push_back({d, f, v});
            }
    std::vector<Candidate> cands(jobs.size());
    Parallel(static_cast<int>(jobs.size()), o.threads, [&](int i) {
        const Job& j = jobs[static_cast<std::size_t>(i)];
        // Digits keep the parts apart, as family stays below 50 and variant below 4: difficulty 2,
        // family 13, variant 3 gives 20133. Each job thus has its own series of deals.
        const auto salt = static_cast<std::uint64_t>(j.difficulty * 10000 + j.family * 10 + j.variant);
        Candidate c = Draw(0, 30, j.difficulty, false, [&](int a) {
            return FilledFirst(CurtainDeal(families[static_cast<std::size_t>(j.family)], j.difficulty, a, o.seed, salt));
        }, 200);
        cands[static_cast<std::size_t>(i)] = std::move(c);
    });
    std::map<int, int> perDifficulty;
    std::map<std::string, int> variants;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Candidate& c = cands[i];
        const Job& j = jobs[i];
        // Draw may return the closest grade instead of the wanted one, so the grade is tested
        // again. Unlike DrawAll, nothing is redrawn and nothing throws: a job that fails is
        // skipped, and the table may end up shorter than asked. Job order decides which of two
        // equal levels stays.
        if (!c.found || c.row.Difficulty != j.difficulty || perDifficulty[j.difficulty] >= o.curtainPerDifficulty || seen.count(c.key)) continue;
        seen.insert(c.key);
        ++perDifficulty[j.difficulty];
        const CurtainFamily& fam = families[static_cast<std::size_t>(j.family)];
        const std::string prefix = std::string(fam.pattern) + "_C" + std::to_string(fam.colours);
        // The counter moves only for rows that are kept and is shared by the difficulties, so the
        // names run without gaps: Twin_C6_1, Twin_C6_2.
        c.row.ConfigPath = prefix + "_" + std::to_string(++variants[prefix]);
        c.row.Id = c.row.Level = static_cast<int>(t.curtains.size()) + 1;
        t.curtains.push_back(c.row);
    }
}

// ---------------------------------------------------------------- pets

void PetRows(const GenerateOptions& o, Tables& t, std::set<std::string>& seen) {
    auto cands = DrawAll(o.petCount, o.threads, seen, [&](int i, int start) {
        // One more colour for each 20 rows: rows 0 to 19 have 5 colours, and from row 100 on it
        // stays at 10.
        const int colours = std::min(10, 5 + i / 20);
        return Draw(start, 1, 0, false, [&](int a) {
            DealRandom random(Mix(o.seed, 3, static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(a)));
            return ShuffledDeal(colours, 2, 4, random);
        });
    });
    for (int i = 0; i < o.petCount; ++i) {
        LevelRow row = cands[static_cast<std::size_t>(i)].row;
        row.Id = row.Level = i + 1;
        // Draw put a -1 here for each tube; pet rows carry no curtain list at all.
        row.CurtainTarget.clear();
        t.pets.push_back(row);
    }
}

// ---------------------------------------------------------------- specials

// A special deal: the set's filled cups full of a shuffle of its colours
// (each colour as many layers as the largest cup holds), then its empty
// cups.
std::vector<TubeSpec> SpecialDeal(const CupSet& set, DealRandom& random) {
    // Cups of 6, 6, 4, 4 and 4 hold 24 layers, which makes 24 / 6 = 4 colours of 6 layers each.
    // The filled sizes must add up to a multiple of the largest, or the pool would be shorter than
    // the cups cut from it. The list of filled cups must not be empty.
    const int big = *std::max_element(set.filled.begin(), set.filled.end());
    int layers = 0;
    for (int c : set.filled) layers += c;
    const int colours = layers / big;
    std::vector<int> pool;
    for (int c = 1; c <= colours; ++c)
        for (int k = 0; k < big; ++k) pool.push_back(c);
    for (int i = static_cast<int>(pool.size()) - 1; i > 0; --i) std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(random.Below(i + 1))]);
    std::vector<TubeSpec> tubes;
    std::size_t next = 0;
    for (int cap : set.filled) {
        TubeSpec tube;
        tube.ColorIds.assign(pool.begin() + static_cast<std::ptrdiff_t>(next), pool.begin() + static_cast<std::ptrdiff_t>(next + static_cast<std::size_t>(cap)));
        next += static_cast<std::size_t>(cap);
        tubes.push_back(std::move(tube));
    }
    for (int cap : set.empty) tubes.push_back(TubeSpec{std::vector<int>(static_cast<std::size_t>(cap), 0)});
    return tubes;
}

void SpecialRows(const GenerateOptions& o, Tables& t, std::set<std::string>& seen) {
    const std::vector<SpecialLayout>& layouts = SpecialLayouts();
    for (int family : {3, 4}) {
        const int count = family == 3 ? o.special3Count : o.special4Count;
        std::vector<const SpecialLayout*> mine;
        for (const SpecialLayout& l : layouts)
            if (l.family == family) mine.push_back(&l);
        auto cands = DrawAll(count, o.threads, seen, [&](int i, int start) {
            // Rows take the family's layouts in turn. A redraw passes the same i, so it keeps the
            // layout and changes only the shuffle. A family with rows to make needs at least one
            // layout.
            const SpecialLayout& layout = *mine[static_cast<std::size_t>(i) % mine.size()];
            Candidate c = Draw(start, 1, 0, false, [&](int a) {
                DealRandom random(Mix(o.seed, 4 + static_cast<std::uint64_t>(family), static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(a)));
                return SpecialDeal(layout.cups, random);
            });
            // Filled in inside the draw function, so a candidate redrawn as a duplicate carries
            // its layout data too.
            c.row.Layout = layout.id;
            c.row.EmptyColor = layout.cups.empty;
            c.row.CurtainTarget.clear();
            return c;
        });
        for (int i = 0; i < count; ++i) {
            LevelRow row = cands[static_cast<std::size_t>(i)].row;
            row.Id = row.Level = i + 1;
            (family == 3 ? t.special3 : t.special4).push_back(row);
        }
    }
    for (const SpecialLayout& l : layouts) {
        t.layouts.push_back({l.id, l.pos, l.id});
        t.previews.push_back(PreviewOf(l));
    }
}

}  // namespace

// ---------------------------------------------------------------- tables

Tables GenerateTables(const GenerateOptions& o) {
    Tables t;
    std::set<std::string> seen;
    const auto t0 = std::chrono::steady_clock::now();
    auto say = [&](const std::string& s) {
        const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (o.progress) o.progress(s + " (" + std::to_string(static_cast<int>(sec)) + " s)");
    };
    // The order of these calls is part of the result: each table avoids the keys of those before
    // it, so moving one changes which deals are dropped or redrawn.
    LadderRows(o, t, seen);
    say("LevelData: " + std::to_string(t.levels.size()) + " rows");
    CurtainRows(o, t, seen);
    say("CurtainLevelData: " + std::to_string(t.curtains.size()) + " rows");
    PetRows(o, t, seen);
    say("PetLevelData: " + std::to_string(t.pets.size()) + " rows");
    SpecialRows(o, t, seen);
    say("SpecialLevelData3/4: " + std::to_string(t.special3.size()) + " + " + std::to_string(t.special4.size()) + " rows");
    t.palettes = BallThemePalettes();
    return t;
}

namespace {

// The single walk over all tables that WriteTables and TablesHash share, so both see the same
// lines in the same order. Moving a loop changes the hash even when the files stay the same.
template <class F>
void ForEachLine(const Tables& t, F&& f) {
    for (const auto& r : t.levels) f("LevelData", ToJsonLine(TableKind::Level, r));
    for (const auto& r : t.curtains) f("CurtainLevelData", ToJsonLine(TableKind::Curtain, r));
    for (const auto& r : t.pets) f("PetLevelData", ToJsonLine(TableKind::Pet, r));
    for (const auto& r : t.special3) f("SpecialLevelData3", ToJsonLine(TableKind::Special3, r));
    for (const auto& r : t.special4) f("SpecialLevelData4", ToJsonLine(TableKind::Special4, r));
    for (const auto& r : t.layouts) f("SpecialLevelPosData", ToJsonLine(r));
    for (const auto& r : t.previews) f("SpecialLevelPreviewData", ToJsonLine(r));
    for (const auto& r : t.palettes) f("BottleColorData", ToJsonLine(r));
}

}  // namespace

void WriteTables(const Tables& t, const std::string& dir, const std::string& measuresFile) {
    std::map<std::string, std::ofstream> files;
    ForEachLine(t, [&](const char* table, const std::string& line) {
        auto it = files.find(table);
        // A file is opened when its first row arrives, so a table without rows writes no file and
        // leaves one from an earlier run as it was.
        if (it == files.end()) {
            it = files.emplace(table, std::ofstream(dir + "/" + table + ".jsonl")).first;
            if (!it->second) throw std::runtime_error(dir + "/" + table + ".jsonl: cannot write");
            it->second << "// written by tovalen-levelgen generate; edit the generator, not this file\n";
        }
        it->second << line << '\n';
    });
    for (auto& [name, f] : files) {
        // Buffered text may reach the disk only on close, so the stream is tested after it; a full
        // disk could otherwise pass unnoticed.
        f.close();
        if (!f) throw std::runtime_error(dir + "/" + name + ".jsonl: write failed");
    }
    if (!measuresFile.empty()) {
        std::ofstream m(measuresFile);
        if (!m) throw std::runtime_error(measuresFile + ": cannot write");
        m << "# level difficulty pours explored dead_share branching score\n";
        for (std::size_t i = 0; i < t.levels.size(); ++i) {
            // Relies on levelMeasures having an entry for each level at the same index, as
            // LadderRows fills them.
            const Measures& x = t.levelMeasures[i];
            m << t.levels[i].Id << ' ' << t.levels[i].Difficulty << ' ' << x.pours << ' ' << x.explored << ' ' << x.deadShare << ' '
              << x.branching << ' ' << x.score << '\n';
        }
    }
}

std::uint64_t TablesHash(const Tables& t) {
    std::uint64_t h = 1469598103934665603ull;
    ForEachLine(t, [&](const char* table, const std::string& line) {
        // Each byte is xored in before the multiplication, so the order of bytes and lines counts.
        // The cast to unsigned char gives the same hash whether plain char is signed or not. The
        // comment line that WriteTables puts on top of each file is not hashed.
        for (const char* p = table; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
        for (char ch : line) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        h = (h ^ '\n') * 1099511628211ull;
    });
    return h;
}

}  // namespace Tovalen::LevelGen
