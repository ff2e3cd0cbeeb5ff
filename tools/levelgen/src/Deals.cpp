/*
 * Produces repeatable random deals and, on request, only those the solver can win. DealRandom
 * drives a shuffle in ShuffledDeal, and SolvableDeals feeds one such stream through the solver
 * until it has enough deals. The deals tried therefore follow from the seed and the sizes alone.
 */
#include "Tovalen/LevelGen/Deals.h"

#include <algorithm>

namespace Tovalen::LevelGen {

std::uint64_t DealRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int DealRandom::Below(int bound) {
    // Rejection keeps it unbiased; bounds here are tiny.
    const std::uint64_t b = static_cast<std::uint64_t>(bound);
    // The limit is a multiple of b, so each remainder is equally likely below it. For bound 10 the
    // six highest values are drawn again. The bound must be above zero.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % b);
    std::uint64_t v = Next();
    while (v >= limit) v = Next();
    return static_cast<int>(v % b);
}

std::vector<TubeSpec> ShuffledDeal(int colors, int empties, int capacity, DealRandom& random, Hiding hiding) {
    std::vector<int> layers;
    for (int c = 1; c <= colors; ++c)
        for (int k = 0; k < capacity; ++k) layers.push_back(c);
    // Fisher-Yates from the end: slot i swaps with one of 0 to i, itself included.
    for (int i = static_cast<int>(layers.size()) - 1; i > 0; --i) std::swap(layers[static_cast<std::size_t>(i)], layers[static_cast<std::size_t>(random.Below(i + 1))]);
    std::vector<TubeSpec> tubes;
    for (int t = 0; t < colors; ++t) {
        TubeSpec spec;
        spec.ColorIds.assign(layers.begin() + t * capacity, layers.begin() + (t + 1) * capacity);
        if (hiding != Hiding::None) {
            spec.IsHide = true;
            spec.ShowBottomOnHide = hiding == Hiding::BottomShown;
            // With capacity 4 this hides 3 layers, or 2 when the bottom one is shown too.
            spec.hideCount = std::max(0, capacity - (spec.ShowBottomOnHide ? 2 : 1));
        }
        tubes.push_back(std::move(spec));
    }
    for (int e = 0; e < empties; ++e) tubes.push_back(TubeSpec{std::vector<int>(static_cast<std::size_t>(capacity), 0)});
    return tubes;
}

std::vector<SolvedDeal> SolvableDeals(int colors, int empties, int capacity, int count, std::uint64_t seed,
                                      std::size_t maxStates, int* skipped, Hiding hiding) {
    DealRandom random(seed);
    std::vector<SolvedDeal> deals;
    SolveOptions options;
    options.maxStates = maxStates;
    // Ends only once count deals are solved, so the sizes and maxStates must leave some winnable.
    // skipped is added to, not reset.
    while (static_cast<int>(deals.size()) < count) {
        auto tubes = ShuffledDeal(colors, empties, capacity, random, hiding);
        SolveResult r = Solve(tubes, options);
        if (r.status == SolveStatus::Solved) deals.push_back({std::move(tubes), std::move(r)});
        else if (skipped) ++*skipped;
    }
    return deals;
}

}  // namespace Tovalen::LevelGen
