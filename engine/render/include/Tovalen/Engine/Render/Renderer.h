#pragma once
// What the scene needs from a GPU: textures and the submission of a frame's
// draw list. The SDL backend implements it (GLES2 by default, software as a
// fallback, off-screen for headless runs); tests use a recording fake.

#include <cstdint>
#include <span>
#include <vector>

#include "Tovalen/Engine/Render/DrawList.h"

namespace Tovalen::Engine::Render {

struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t triangles = 0;
};

// RGBA8 pixels, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Straight-alpha RGBA8 pixels. Returns 0 when the texture cannot be made.
    virtual TextureId CreateTexture(const Image& image) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // One frame: the canvas (canvasWidth x canvasHeight units) is fitted to
    // the output, letterboxed, and cleared to `clear` (the bars too).
    virtual void BeginFrame(float canvasWidth, float canvasHeight, Color clear) = 0;
    virtual void Submit(const DrawList& list) = 0;
    virtual FrameStats EndFrame() = 0;  // presents; what this frame cost

    // The last frame's pixels at the output's size (for screenshots).
    virtual bool ReadPixels(Image& out) = 0;
};

}  // namespace Tovalen::Engine::Render
