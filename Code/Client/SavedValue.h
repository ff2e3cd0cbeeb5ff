#pragma once
// Reading the modules' saved objects with bounds. A saved file is outside
// input: it may hold any JSON at any key, and a number may be far beyond
// what the game ever writes. Each value is read only from its own JSON type
// (a string where a number belongs reads as the default, although the JSON
// model's forgiving accessors would parse it) and is kept within the range
// the game can act on, so no later step overflows or runs long on it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient::SavedValue {

inline constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();

// A JSON number as a whole number: fractions truncate toward zero, numbers
// beyond int64 saturate. Anything else (string, bool, null, missing) is none.
inline std::optional<int64_t> Number(const Plugin::Json::JToken& token) {
    return token.IsNumber() ? token.GetLong() : std::nullopt;
}

// A number clamped into [min, max]; def when the value is not a number.
inline int32_t ReadInt(const Plugin::Json::JToken& token, int32_t def, int32_t min, int32_t max) {
    const auto value = Number(token);
    return value ? static_cast<int32_t>(std::clamp<int64_t>(*value, min, max)) : def;
}
inline int32_t ReadInt(const Plugin::Json::JTokenPtr& token, int32_t def, int32_t min, int32_t max) {
    return token ? ReadInt(*token, def, min, max) : def;
}

inline int64_t ReadLong(const Plugin::Json::JTokenPtr& token, int64_t def, int64_t min, int64_t max) {
    const auto value = token ? Number(*token) : std::nullopt;
    return value ? std::clamp(*value, min, max) : def;
}

// A count the game only ever raises: 0 up to the int32 end.
inline int32_t ReadCount(const Plugin::Json::JTokenPtr& token) { return ReadInt(token, 0, 0, IntMax); }

// A JSON bool only: the text "true" is not one.
inline bool ReadBool(const Plugin::Json::JTokenPtr& token, bool def) {
    return token && token->IsBool() ? token->OptBool(def) : def;
}

// An int32 id: a number outside int32 is no id at all.
inline std::optional<int32_t> ReadId(const Plugin::Json::JToken& token) {
    const auto value = Number(token);
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > IntMax) return std::nullopt;
    return static_cast<int32_t>(*value);
}

// The last `keep` entries of a saved list that read (read returns an
// optional), in their saved order. Walks from the end and stops when it has
// enough, so a list of a million entries costs no more than a short one.
template <class Read>
auto ReadTail(const Plugin::Json::JArray& list, std::size_t keep, Read&& read) {
    using Value = typename std::invoke_result_t<Read&, const Plugin::Json::JToken&>::value_type;
    std::vector<Value> out;
    for (auto it = std::make_reverse_iterator(list.end()); it != std::make_reverse_iterator(list.begin()); ++it) {
        if (out.size() >= keep) break;
        if (auto value = read(**it)) out.push_back(std::move(*value));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Addition that stops at the int32 ends instead of wrapping: counters and the
// ladder grow by one per win and must never turn negative.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? IntMax : std::numeric_limits<int32_t>::min();
    return sum;
}

}  // namespace Tovalen::GameClient::SavedValue
