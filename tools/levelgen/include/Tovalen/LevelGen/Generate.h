#pragma once
// The level generator and grader: shuffled deals proven solvable by the
// exact solver, duplicates removed up to tube order and colour relabelling,
// graded 1 to 3 by what the solver measures. Everything is a function of
// the seed: the same seed gives the same tables whatever the thread count.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Tovalen/LevelGen/Rows.h"
#include "Tovalen/LevelGen/Solver.h"

namespace Tovalen::LevelGen {

// What the solver says about a level.
struct Measures {
    SolveStatus status = SolveStatus::BadLevel;
    int pours = 0;                 // optimal pours
    std::uint64_t explored = 0;    // states the A* expanded
    int firstMoves = 0;            // legal pours from the start
    double deadShare = 0;          // share of first pours after which the level is lost
    double branching = 0;          // mean legal pours along the optimal solution
    double score = 0;              // the grading score (docs/levels.md)
};

Measures Measure(const std::vector<TubeSpec>& tubes, std::size_t maxStates = 400'000);

// Score thresholds: below the first is 1 (easy), from the second on 3 (hard).
inline constexpr double kGradeEasyBelow = 3.0;
inline constexpr double kGradeHardFrom = 4.2;
double GradeScore(const Measures& m);
int Grade(double score);

// A text that is the same for two levels exactly when one is the other with
// its tubes reordered and its colours renamed. Tubes are ordered by a
// signature that renaming cannot change, and the orders of tubes whose
// signatures tie are all tried; only beyond 8! such orders is the first one
// taken, which could let a duplicate through but never merges two
// different levels.
std::string CanonicalKey(const std::vector<TubeSpec>& tubes);

struct Tables {
    std::vector<LevelRow> levels, curtains, pets, special3, special4;
    std::vector<LayoutRow> layouts;
    std::vector<PreviewRow> previews;
    std::vector<PaletteRow> palettes;
    // Grading measures of the ladder rows, by row, for the docs' plots.
    std::vector<Measures> levelMeasures;
};

struct GenerateOptions {
    std::uint64_t seed = 20261223;
    int threads = 4;
    // Number of LevelData rows (the ladder has 1115; tests use fewer).
    int levelCount = 1115;
    int petCount = 100;
    int curtainPerDifficulty = 42;
    int special3Count = 134;
    int special4Count = 66;
    std::function<void(const std::string&)> progress;
};

Tables GenerateTables(const GenerateOptions& options);

// Writes every table to dir/<Table>.jsonl (and the ladder measures to
// dir/../build-free measures file when measuresFile is not empty).
void WriteTables(const Tables& tables, const std::string& dir, const std::string& measuresFile = "");

// FNV-1a of every written line, for the test that pins the output.
std::uint64_t TablesHash(const Tables& tables);

}  // namespace Tovalen::LevelGen
