#pragma once
// Line breaking for wrapped text. SDL_ttf breaks lines at spaces only; Thai
// writes words without spaces, so its break opportunities come from libthai's
// dictionary word breaker. The wrapped text gets explicit line breaks, which
// the rasteriser keeps.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovalen::Engine::Backend::Sdl {

// Byte offsets (ascending, inside the text) where a line may end: after
// spaces, and between Thai words.
std::vector<size_t> BreakOpportunities(std::string_view utf8);

// The text with '\n' at break opportunities so that every line's width (by
// `measure`, in pixels) is at most `width`; existing line breaks stay. A
// single word wider than `width` keeps its own line (the rasteriser's wrap
// then cuts it). Spaces at a line's end are dropped.
std::string WrapAtBreaks(std::string_view utf8, float width, const std::function<int(std::string_view)>& measure);

}  // namespace Tovalen::Engine::Backend::Sdl
