/*
 * Raises the bottom HUD groups by the banner's height, then stretches the board over its parent
 * less what the groups, gaps and side margins take.
 */
#include "Game/BoardArea.h"

#include <algorithm>

namespace Tovalen::Game {

void FitBoardArea(Engine::Node& screen, Engine::Node& board, float bannerHeight, BoardAreaMargins margins) {
    const float banner = std::max(0.0f, bannerHeight);
    for (const char* path : {"Content/Bottom", "Content/Faucet"})
        if (Engine::Node* n = screen.Find(path)) n->SetAnchoredPosition({n->AnchoredPosition().x, banner});
    if (Engine::Node* strip = screen.Find("AdBannerBG")) strip->SetSizeDelta({strip->SizeDelta().x, banner});
    const Engine::Node* top = screen.Find("Content/Top");
    const Engine::Node* bottom = screen.Find("Content/Bottom");
    const float above = (top ? top->Size().y : 0) + margins.gap;
    const float below = banner + (bottom ? bottom->Size().y : 0) + margins.gap;
    board.SetAnchors({0, 0}, {1, 1});
    board.SetPivot({0.5f, 0.5f});
    // With stretched anchors a negative size delta shrinks the board. For above 212 and below 477
    // it loses 689 in height and its centre moves up 132.5.
    board.SetSizeDelta({-2 * margins.side, -(above + below)});
    board.SetAnchoredPosition({0, (below - above) * 0.5f});
}

}  // namespace Tovalen::Game
