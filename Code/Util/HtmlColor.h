#pragma once
// HTML colour texts as the tables write them ("#301048"), plus the short and
// alpha forms (#RGB, #RGBA, #RRGGBBAA).

#include <optional>
#include <string_view>

#include "Tovalen/Engine/Render/Types.h"

namespace Tovalen::GameClient {

// None for anything else (no '#', wrong length, a non-hex digit).
std::optional<Engine::Render::Color> ParseHtmlColor(std::string_view text);

}  // namespace Tovalen::GameClient
