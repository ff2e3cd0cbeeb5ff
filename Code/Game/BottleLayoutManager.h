#pragma once
// Places the tubes on the board: one or two centred rows from fixed tables
// of row starts and spacings, or the positions of a special level's layout.
// Works on the children of its node (the tubes in build order) and records
// each tube's resting position.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Game {

class BottleLayoutManager final : public Engine::Component {
public:
    using Component::Component;

    int maxPerRow = 4;
    float rowHeight = 565;
    float OffsetX = 130;  // the spacing last used
    std::array<float, 8> positionX{-470, -450, -435, -370, -285, -190, -100, 0};
    std::array<float, 8> spaceX{135, 150, 175, 185, 190, 190, 200, 0};
    float pos1 = 0;
    float pos2 = 0;
    int maxIndex = 8;

    // The position strings ("x,y") of a special level's layout; unset or
    // empty: the rows are used.
    std::function<std::vector<std::string>(int layout)> layoutPositions;

    void ApplyLayout(bool isSpecial, int layout, bool isPet = false);
};

}  // namespace Tovalen::Game
