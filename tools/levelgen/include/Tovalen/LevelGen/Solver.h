#pragma once
// The exact solver: the fewest top pours that win a level, with one
// solution, or a proof that there is none.
//
// A* over canonical states (tubes of equal fixed properties sorted, packed
// into an exact multi-word key) with an admissible, consistent lower bound;
// docs/levelgen.md gives the encoding, the bound and the argument.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Tovalen/LevelGen/Level.h"

namespace Tovalen::LevelGen {

struct SolveOptions {
    // Distinct states the search may store before it gives up.
    std::size_t maxStates = 2'500'000;
    // Take the one proven-safe forced pour when it applies (see
    // docs/levelgen.md); off only to check that it changes no result.
    bool forcedMoves = true;
};

enum class SolveStatus {
    Solved,      // pours is the minimum and moves one optimal solution
    Unsolvable,  // proven: no sequence of pours wins
    StateCap,    // maxStates reached before either was shown
    BadLevel,    // the level breaks a limit or the layer invariant (see error)
};

struct SolveResult {
    SolveStatus status = SolveStatus::BadLevel;
    int pours = -1;                // minimum pours when Solved
    std::vector<Move> moves;       // one optimal solution, indexes into the input tube order
    std::uint64_t statesExplored = 0;  // states expanded
    std::uint64_t statesStored = 0;    // distinct states generated
    std::size_t peakBytes = 0;     // the search's own memory at its largest
    int lowerBound = 0;            // the bound at the start
    std::string error;             // for BadLevel
};

SolveResult Solve(const std::vector<TubeSpec>& tubes, const SolveOptions& options = {});

const char* ToString(SolveStatus status);

}  // namespace Tovalen::LevelGen
