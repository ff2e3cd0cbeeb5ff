/*
 * Converts between SDL surfaces and tightly packed RGBA images: one direction copies the pixels,
 * the other borrows the image's buffer, so that surface must go before the image is destroyed or
 * its buffer reallocated.
 */
#include <cstring>

#include "SdlPtr.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {

std::optional<Render::Image> ImageFromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    // RGBA32 means bytes in R, G, B, A order on any endianness; the caller keeps ownership of the
    // source.
    SdlPtr<SDL_Surface> rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        Plugin::Util::LogError(std::string("[SdlBackend] pixel conversion failed: ") + SDL_GetError());
        return std::nullopt;
    }
    Render::Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t row = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<size_t>(image.height));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Pitch may exceed the row's bytes: at width 3 and pitch 16, row 2 is read from offset 32 but
    // written at 24.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<size_t>(y), src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
    return image;
}

SdlPtr<SDL_Surface> SurfaceOver(const Render::Image& image) {
    // Signs are checked before the casts, which would turn negatives huge; a 2x3 image needs at
    // least 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return nullptr;
    // SDL only reads through this surface here; the cast drops const for its API.
    return SdlPtr<SDL_Surface>(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                                  image.height, 32, image.width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32));
}

}  // namespace Tovalen::Engine::Backend::Sdl
