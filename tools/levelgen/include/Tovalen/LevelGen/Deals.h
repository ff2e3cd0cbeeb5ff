#pragma once
// Fixed-seed random deals, shared by the tests, the benchmark and the tool:
// the same seed gives the same deal on every compiler and library (the
// generator and the shuffle are our own).

#include <cstdint>
#include <vector>

#include "Tovalen/LevelGen/Level.h"
#include "Tovalen/LevelGen/Solver.h"

namespace Tovalen::LevelGen {

// SplitMix64: small, fast and the same everywhere.
class DealRandom {
public:
    explicit DealRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [0, bound), bound > 0.
    int Below(int bound);

private:
    std::uint64_t state_;
};

// How a deal hides its full tubes, as a hidden-layer level starts: all but
// the top layer, or all but the top and the bottom.
enum class Hiding { None, AllButTop, BottomShown };

// colors full tubes of `capacity` slots whose colors x capacity layers
// (colour ids 1..colors) are shuffled, then `empties` empty tubes.
std::vector<TubeSpec> ShuffledDeal(int colors, int empties, int capacity, DealRandom& random, Hiding hiding = Hiding::None);

struct SolvedDeal {
    std::vector<TubeSpec> tubes;
    SolveResult result;
};

// The first `count` shuffled deals from seed that the solver proves
// solvable within maxStates; deals it proves unsolvable or cannot finish
// are skipped, and counted in *skipped when given.
std::vector<SolvedDeal> SolvableDeals(int colors, int empties, int capacity, int count, std::uint64_t seed,
                                      std::size_t maxStates, int* skipped = nullptr, Hiding hiding = Hiding::None);

}  // namespace Tovalen::LevelGen
