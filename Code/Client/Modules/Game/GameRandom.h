#pragma once
// The uniform draws of the level schedules and the package ladder.

#include <cstdint>
#include <random>

#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

// Uniform in [min, max], both ends included; min when max <= min.
inline int32_t RandomInRange(std::mt19937_64& engine, int32_t min, int32_t max) {
    if (max <= min) return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min + 1);
    return min + static_cast<int32_t>(Plugin::Util::Utility::UniformBelow(engine, span));
}

}  // namespace Tovalen::GameClient
