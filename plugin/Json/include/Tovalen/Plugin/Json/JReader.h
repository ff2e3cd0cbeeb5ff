#pragma once
// The text form's reader: standard JSON plus C-style comments and
// single-quoted strings. The top level must be an object or an array; only
// the first value is read; blank text gives nullptr.

#include "Tovalen/Plugin/Json/JToken.h"

namespace Tovalen::Plugin::Json {

class JReader {
public:
    // Containers nested deeper than this are rejected rather than risking
    // the stack on hostile input.
    static constexpr int kMaxDepth = 256;

    // Throws JsonReaderException with line and column on malformed text.
    static JTokenPtr Read(std::string_view text);
};

}  // namespace Tovalen::Plugin::Json
