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

    bool Valid() const { return texture != 0; }
};

}  // namespace Tovalen::Engine
