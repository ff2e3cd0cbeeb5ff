#pragma once
// The window resources the client loads once during start-up: every window
// of WindowEnum, in declaration order, through the window framework, one
// progress step per window.

#include <cstdint>
#include <functional>
#include <vector>

namespace Tovalen::GameClient {

struct ResourceDefine {
    ResourceDefine() = delete;

    // The number of WindowEnum values (1010 is not a window).
    static constexpr int32_t WindowCount = 33;

    // Every window identifier in declaration order.
    static std::vector<int32_t> WindowIds();

    // Loads the windows through the current window framework, a few a frame:
    // onLoaded runs once per identifier (also for a window that failed to
    // load, which is logged), onComplete once after the last. Without a
    // framework (logic-only runs) nothing can be loaded: that is logged and
    // every identifier is reported at once, so start-up goes on.
    static void LoadWindowsAsync(const std::vector<int32_t>& ids, std::function<void(int32_t id)> onLoaded,
                                 std::function<void()> onComplete);
};

}  // namespace Tovalen::GameClient
