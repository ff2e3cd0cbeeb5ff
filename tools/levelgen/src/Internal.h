#pragma once
// Helpers shared by the generator and the table checks.

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "Tovalen/LevelGen/Rows.h"

namespace Tovalen::LevelGen {

// Runs job(i) for i in [0, count) on `threads` threads; the first exception
// is rethrown after all have stopped.
template <class F>
void Parallel(int count, int threads, F&& job) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    std::mutex errorLock;
    std::exception_ptr error;
    for (int t = 0; t < std::max(1, threads); ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                try {
                    job(i);
                } catch (...) {
                    std::lock_guard lock(errorLock);
                    if (!error) error = std::current_exception();
                }
            }
        });
    }
    for (auto& th : pool) th.join();
    if (error) std::rethrow_exception(error);
}

// Whether a row fit for hiding is won whichever way the game hides it (all
// but the top layer, or the bottom shown too) within the smallest move
// budget, StepNumber + 12.
bool HiddenPlayable(const LevelRow& row);

}  // namespace Tovalen::LevelGen
