/*
 * Checks the Random generator for repeatable sequences, correct bounds and sound handling of odd
 * ranges. The seeds are fixed, so the statistical checks give the same result on every run and
 * cannot fail by chance.
 */
#include "Tovalen/Engine/Core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace Tovalen::Engine {
namespace {

TEST(Random, ASeedPinsTheSequence) {
    // Pinned by value: a change of generator or mapping changes every
    // seeded run (levels, shuffles) and must be deliberate.
    Random r(12345);
    uint64_t hash = 1469598103934665603ULL;
    for (int i = 0; i < 1000; ++i) {
        // Folds each draw into the hash by xor and multiply, so the order of the values counts as
        // well as the values. The cast turns negatives into defined 32-bit patterns, -1 into
        // 4294967295, and the unsigned product wraps without error.
        hash = (hash ^ static_cast<uint32_t>(r.IntInclusive(-1000, 1000))) * 1099511628211ULL;
    }
    EXPECT_EQ(hash, 14549675437310088880ULL);
    Random a(7);
    Random b(7);
    Random c(8);
    EXPECT_EQ(a.NextU64(), b.NextU64());
    EXPECT_NE(a.NextU64(), c.NextU64());
}

TEST(Random, IntRangesHitBothEndsAndStayInside) {
    struct Case {
        int32_t lo;
        int32_t hi;
    };
    Random r(1);
    for (const Case c : {Case{0, 1}, Case{-3, 3}, Case{5, 5}, Case{1000000, 1000004}}) {
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = r.IntInclusive(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
        }
        // The set size proves that every value came up: -3..3 has to give 3 - (-3) + 1 = 7
        // different ones, both ends included.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.lo << ".." << c.hi;
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = r.IntExclusive(c.lo, c.hi + 1);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
        }
    }
    // Degenerate and extreme ranges: no overflow, no hang.
    EXPECT_EQ(r.IntInclusive(4, 2), 4);
    EXPECT_EQ(r.IntExclusive(4, 4), 4);
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 64; ++i) {
        // The full range holds 2^32 values, one more than 32 bits can express, so a width computed
        // in int32_t or uint32_t would overflow or become 0.
        const int32_t v = r.IntInclusive(kMin, kMax);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayInRange) {
    Random r(3);
    // Started at the opposite ends so that the draws replace them. Of 10000 even draws about 100
    // should fall below 0.01 and as many above 0.99.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = r.Float(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        // The upper end is allowed here, unlike for Value, which stays below 1.
        ASSERT_LE(f, 2.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(r.Float(1.5f, 1.5f), 1.5f);
}

}  // namespace
}  // namespace Tovalen::Engine
