#pragma once
// A picture to draw: a region of a renderer texture.

#include <string>

#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

struct Sprite {
    Render::TextureId texture = 0;  // 0: none (an Image then draws its plain colour)
    Rect uv{0, 0, 1, 1};            // fractions of the texture, top-left origin
    Vec2 size{0, 0};                // pixels of the region (its natural size)
    std::string name;               // the asset name, as the UI dump shows it
    // Pixels at each edge that a sliced Image keeps unscaled (left, right,
    // top, bottom); all 0 for a sprite that only stretches.
    float borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;

    bool Valid() const { return texture != 0; }
};

}  // namespace Tovalen::Engine
