/*
 * Repeatable random numbers from the xoshiro256** generator, its four state words filled from one
 * seed by SplitMix64. The ranged calls all draw through NextU64, so results depend on the seed and
 * on the order of calls: one draw more or less shifts all that follow.
 */
#include "Tovalen/Engine/Core/Random.h"

namespace Tovalen::Engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : s_) {
        s = SplitMix(seed);
    }
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Multiplies 32 random bits by bound and keeps the high half. To stay even, low halves under 2^32
// mod bound are redrawn: for 6 that is 4, so low values 0 to 3 are rejected.
uint64_t Random::Below(uint64_t bound) {
    // 32-bit bounds suffice for every int32 range (at most 2^32 values).
    uint64_t x = NextU64() >> 32;
    uint64_t m = x * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint64_t threshold = (0x100000000ULL - bound) % bound;
        while (low < threshold) {
            x = NextU64() >> 32;
            m = x * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return m >> 32;
}

int32_t Random::IntInclusive(int32_t lo, int32_t hi) {
    // An empty or reversed range gives lo without drawing a number.
    if (hi <= lo) {
        return lo;
    }
    // Widened first, since the full int32 range has 2^32 values.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(Below(span)));
}

int32_t Random::IntExclusive(int32_t lo, int32_t hi) {
    if (hi <= lo) {
        return lo;
    }
    return IntInclusive(lo, hi - 1);
}

float Random::Value() {
    // 24 random bits: every float step of [0, 1) at that resolution.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float Random::Float(float lo, float hi) {
    if (!(hi > lo)) {
        return lo;
    }
    // 2^24 + 1 outcomes so that hi itself is reachable.
    const auto step = static_cast<float>(Below(16777217ULL)) * (1.0f / 16777216.0f);
    const float v = lo + (hi - lo) * step;
    // Rounding in the line above can land just past hi.
    return v > hi ? hi : v;
}

}  // namespace Tovalen::Engine
