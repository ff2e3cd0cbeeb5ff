/*
 * Fills numbered placeholders in a pattern with ready-made texts in a single pass, so braces
 * inside an argument are not expanded again. Anything that is not a valid placeholder is copied as
 * it stands: with the one argument "5", "{0}/{2} {{x}}" gives "5/{2} {x}".
 */
#include "Tovalen/Plugin/Util/Format.h"

#include <cstddef>

namespace Tovalen::Plugin::Util {

std::string FormatTexts(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            // Digits then '}'; the index saturates rather than overflowing.
            std::size_t j = i + 1;
            std::size_t index = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                // Once past args.size() the index stops growing, but the remaining digits are
                // still consumed.
                if (index <= args.size()) index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace Tovalen::Plugin::Util
