#pragma once
// The gameplay screen's room for the board. The bottom HUD group (and the
// faucet bar that takes its place) sits on the banner's strip, which is kept
// free whether a banner shows or not, so the board never jumps when one
// comes; the board fills what the top and bottom groups leave, less a margin
// from the side edges. The groups' own rectangles are the HUD's promise:
// their widgets stay inside them.

#include "Tovalen/Engine/Scene/Node.h"

namespace Tovalen::Game {

// The strip kept when no advert module says otherwise (canvas units).
inline constexpr float kDefaultBannerHeight = 165;

struct BoardAreaMargins {
    float side = 24;  // from the screen's left and right edges
    float gap = 12;   // from each HUD group
};

// `screen` holds "Content/Top", "Content/Bottom", "Content/Faucet" and
// "AdBannerBG" (any may be missing); `board` becomes a rectangle stretched
// over the room between the groups.
void FitBoardArea(Engine::Node& screen, Engine::Node& board, float bannerHeight, BoardAreaMargins margins = {});

}  // namespace Tovalen::Game
