#pragma once
// Plain value types shared by the scene, the renderer and the backends.
// Positions are in canvas units (the 1080x1920 portrait reference canvas,
// origin top-left, y down) unless a name says otherwise.

#include <cstdint>

namespace Tovalen::Engine::Render {

struct Vec2 {
    float x = 0;
    float y = 0;
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// A texture owned by the renderer; 0 is none (untextured geometry).
using TextureId = uint32_t;

enum class BlendMode : uint8_t { Blend, Additive };

struct Vertex {
    Vec2 position;  // canvas units
    Color color;
    Vec2 uv;  // 0..1 across the texture; ignored without a texture
};

}  // namespace Tovalen::Engine::Render
