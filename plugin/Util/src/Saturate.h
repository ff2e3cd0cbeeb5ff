#pragma once
// Overflow-safe arithmetic for stamps and durations. Sums of stamps saturate
// at the int64 ends; a narrowing that does not fit gives the minimum of the
// target type, the library's rule for values that overflow.

#include <cstdint>
#include <limits>

namespace Tovalen::Plugin::Util::detail {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

inline int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(a, b, &diff)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return diff;
}

inline int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                  : std::numeric_limits<int64_t>::max();
    }
    return product;
}

inline int32_t ToInt32OrMin(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

}  // namespace Tovalen::Plugin::Util::detail
