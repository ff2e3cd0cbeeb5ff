#pragma once
// The checks of the shipped level tables: every row in reach of the game
// is solvable as the game plays it, its StepNumber is the optimum, and the
// counts, shapes, layouts and palettes are what the game relies on.

#include <filesystem>
#include <string>
#include <vector>

namespace Tovalen::LevelGen {

struct VerifyOptions {
    // Solve every `solveEvery`-th row (1: all). Shapes are always checked.
    int solveEvery = 1;
    int threads = 2;
};

struct VerifyReport {
    std::vector<std::string> errors;  // empty: the tables pass
    std::vector<std::string> notes;   // figures for the docs
};

VerifyReport VerifyTables(const std::filesystem::path& dataDir, const VerifyOptions& options = {});

}  // namespace Tovalen::LevelGen
