#pragma once
// Places the tubes on the board: one or two centred rows from fixed tables
// of row starts and spacings, or the positions of a special level's layout.
// Works on the children of its node (the tubes in build order) and records
// each tube's resting position.
//
// The positions are in board units; the node is then scaled uniformly (never
// above 1) and centred so the tubes, resting or lifted, fit the rectangle of
// its parent (the board area). A parent of no size leaves the node as it is.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Node.h"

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

    // After each fit: nodes drawn in board units (the pour streams) take the same transform.
    std::function<void(Engine::Node& fitted)> onFit;

    void ApplyLayout(bool isSpecial, int layout, bool isPet = false);
    // Follows the board area's size: the fit is redone when it changes.
    void Layout() override;

    // How far a selected tube rises, as a share of its cup's height.
    static constexpr float kLiftShare = 0.2f;
    // The tubes' rectangles, resting and lifted, in board units.
    Engine::Vec2 extentMin{0, 0}, extentMax{0, 0};
    float fitScale = 1;  // the last fit's scale

private:
    void Fit();
    Engine::Vec2 fittedArea_{-1, -1};
};

}  // namespace Tovalen::Game
