#pragma once
// Documents shared by benchmarks, fuzz seeds and tests.

#include <cstddef>
#include <string>

namespace Tovalen::Bench {

// A deterministic save-like document of about `bytes` of compact JSON:
// one object per module, nested objects, arrays of small int arrays, ints,
// longs, doubles and strings with escapes and non-ASCII text.
std::string SaveLikeDocumentText(std::size_t bytes = 64 * 1024);

}  // namespace Tovalen::Bench
