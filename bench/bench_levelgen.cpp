// The exact solver on fixed-seed shuffled deals of full tubes plus empty
// ones. Deals the solver proves unsolvable are skipped at set-up, so every
// timed solve is a solvable deal solved to optimality. Counters: median
// time per solve, median and largest states explored, the search's largest
// memory, the process's max RSS, median optimal pours. Also the grader on
// the same deals and the checks of the shipped level tables.

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Tovalen/LevelGen/Deals.h"
#include "Tovalen/LevelGen/Generate.h"
#include "Tovalen/LevelGen/Solver.h"
#include "Tovalen/LevelGen/Verify.h"

using namespace Tovalen::LevelGen;

namespace {

constexpr int kDeals = 25;
constexpr std::size_t kSetupCap = 20'000'000;

struct DealSet {
    std::vector<SolvedDeal> deals;
    int skipped = 0;  // shuffles that were not solvable (or not within the cap)
};

const DealSet& Deals(int colors, int empties, int capacity, int hiding) {
    static std::map<std::array<int, 4>, DealSet> cache;
    DealSet& d = cache[{colors, empties, capacity, hiding}];
    if (d.deals.empty()) {
        const auto seed = 0x7a11e5u + static_cast<unsigned>(colors * 100 + empties * 10 + capacity);
        d.deals = SolvableDeals(colors, empties, capacity, kDeals, seed, kSetupCap, &d.skipped, static_cast<Hiding>(hiding));
    }
    return d;
}

template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_Solve(benchmark::State& state) {
    const DealSet& set = Deals(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                               static_cast<int>(state.range(3)));
    const auto& deals = set.deals;
    SolveOptions options;
    options.maxStates = kSetupCap;
    std::vector<double> ms;
    std::vector<double> explored;
    std::vector<double> pours;
    std::size_t peak = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const SolvedDeal& deal = deals[i++ % deals.size()];
        const auto t0 = std::chrono::steady_clock::now();
        SolveResult r = Solve(deal.tubes, options);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.pours);
        if (r.status != SolveStatus::Solved || r.pours != deal.result.pours) state.SkipWithError("solve differs from set-up");
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        explored.push_back(static_cast<double>(r.statesExplored));
        pours.push_back(r.pours);
        peak = std::max(peak, r.peakBytes);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["median_ms"] = Median(ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["median_states"] = Median(explored);
    state.counters["max_states"] = *std::max_element(explored.begin(), explored.end());
    state.counters["peak_search_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
    state.counters["median_pours"] = Median(pours);
    state.counters["skipped_deals"] = set.skipped;
}

// The grader: the solve plus one solve after every first pour (the dead
// first-pour share) and a walk along the solution.
void BM_Grade(benchmark::State& state) {
    const DealSet& set = Deals(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 4, 0);
    std::vector<double> ms;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const Measures m = Measure(set.deals[i++ % set.deals.size()].tubes);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(m.score);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}

// Every check of the shipped tables, as the ctest runs it: two threads.
void BM_VerifyShippedTables(benchmark::State& state) {
    for (auto _ : state) {
        VerifyOptions options;
        options.threads = 2;
        const VerifyReport r = VerifyTables(TOVALEN_DATA_DIR, options);
        if (!r.errors.empty()) state.SkipWithError(r.errors.front().c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
}

}  // namespace

// {colours, empty tubes, slots per tube, Hiding}; each deal solved
// `Iterations / kDeals` times. The hidden rows are the same deals with every
// full tube hidden as a hidden-layer level starts (1: all but the top, 2:
// the bottom shown too).
BENCHMARK(BM_Solve)->Args({12, 2, 4, 0})->Args({14, 2, 4, 0})->Args({10, 2, 5, 0})->Iterations(kDeals * 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solve)->Args({12, 3, 4, 0})->Iterations(kDeals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solve)->Args({12, 2, 4, 1})->Args({12, 2, 4, 2})->Iterations(kDeals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade)->Args({12, 2})->Args({14, 2})->Iterations(kDeals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyShippedTables)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
