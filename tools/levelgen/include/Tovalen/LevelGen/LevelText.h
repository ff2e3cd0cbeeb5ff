#pragma once
// The designers' text form of a level: one tube per line, the level string
// entry bottom slot first ("0,0,1,2", palette indexes, -1 empty), then
// optional words:
//   hide          hidden tube, all but the top layer hidden
//   hide-bottom   hidden tube whose bottom layer stays visible
//   curtain=K     covered until a tube of palette index K completes
//   add=N         the added tube, N slots open from the bottom
// A line with no entry is an empty 4-slot tube; as in the game, empty tubes
// come after all the others. Lines starting with '#' are comments.

#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/LevelGen/Level.h"

namespace Tovalen::LevelGen {

struct ParsedLevel {
    std::vector<TubeSpec> tubes;
    std::string error;  // empty when the text reads
};

ParsedLevel ParseLevelText(std::string_view text);

// "3 -> 5  colour 2 x1": tube indexes and the palette index (colour id - 1).
std::string FormatMove(const Move& move);

}  // namespace Tovalen::LevelGen
