#pragma once
// The window resources the client loads once during start-up.
//
// Seam: the window catalogue and its framework come later. Until then the
// identifiers are the fixed range 1000..1033 (one per window), and loading
// is a stub that reports each identifier as loaded, in order, and then
// completes. The window framework replaces LoadWindowsAsync; the client
// relies only on the per-window progress callback and the completion call.

#include <cstdint>
#include <functional>
#include <vector>

namespace Tovalen::GameClient {

struct ResourceDefine {
    ResourceDefine() = delete;

    static constexpr int32_t FirstWindowId = 1000;
    static constexpr int32_t WindowCount = 34;

    // Every window identifier in declaration order.
    static std::vector<int32_t> WindowIds();

    // onLoaded runs once per identifier as its window is ready, onComplete
    // once after the last.
    static void LoadWindowsAsync(const std::vector<int32_t>& ids, std::function<void(int32_t id)> onLoaded,
                                 std::function<void()> onComplete);
};

}  // namespace Tovalen::GameClient
