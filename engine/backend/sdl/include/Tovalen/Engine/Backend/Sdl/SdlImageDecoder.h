#pragma once
// IImageDecoder on SDL_image: PNG (and the other raster formats SDL_image
// reads), SVG at its own size or at a requested one (rasterised at that
// size, not scaled afterwards). SVG support is nanosvg's: paths, shapes,
// linear and radial gradients, opacity; no text, filters or masks.

#include "Tovalen/Engine/Render/TextRasterizer.h"

namespace Tovalen::Engine::Backend::Sdl {

class SdlImageDecoder final : public Render::IImageDecoder {
public:
    // width/height: an SVG's raster size (one of them positive keeps the
    // aspect); ignored for raster formats.
    std::optional<Render::Image> Decode(std::string_view bytes, int width = 0, int height = 0) override;
};

}  // namespace Tovalen::Engine::Backend::Sdl
