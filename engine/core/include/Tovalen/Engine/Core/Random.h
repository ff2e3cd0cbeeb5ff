#pragma once
// Uniform random numbers from one seedable generator, so `--seed` makes a
// run repeat exactly. The generator (xoshiro256**, seeded through
// splitmix64) and the range mappings are the engine's own, so a seed gives
// the same numbers with every compiler and standard library.

#include <cstdint>

namespace Tovalen::Engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x746f76616c656eULL) { Seed(seed); }

    void Seed(uint64_t seed);

    // An integer in [lo, hi], both ends included; lo when hi < lo.
    int32_t IntInclusive(int32_t lo, int32_t hi);
    // An integer in [lo, hi): hi is never returned; lo when hi <= lo.
    int32_t IntExclusive(int32_t lo, int32_t hi);
    // A float in [lo, hi] (hi itself has the odds of any other float step).
    float Float(float lo, float hi);
    // A float in [0, 1).
    float Value();

    uint64_t NextU64();

private:
    // Uniform in [0, bound) without modulo bias (Lemire's method); bound > 0.
    uint64_t Below(uint64_t bound);

    uint64_t s_[4] = {};
};

}  // namespace Tovalen::Engine
