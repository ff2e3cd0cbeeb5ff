/*
 * Turns encoded image bytes held in memory into an RGBA8 image through SDL_image; empty input and
 * failed decodes give no image.
 */
#include "Tovalen/Engine/Backend/Sdl/SdlImageDecoder.h"

#include "SdlPtr.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {

std::optional<Render::Image> SdlImageDecoder::Decode(std::string_view bytes, int width, int height) {
    if (bytes.empty()) {
        Plugin::Util::LogError("[SdlImageDecoder] no bytes to decode");
        return std::nullopt;
    }
    SdlPtr<SDL_RWops> rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) return std::nullopt;
    const bool svg = IMG_isSVG(rw.get()) != 0;
    // A width or height above zero sets the size at which an SVG is rasterised; other formats
    // ignore both. The final 0 leaves closing the stream to rw.
    SdlPtr<SDL_Surface> surface(svg && (width > 0 || height > 0) ? IMG_LoadSizedSVG_RW(rw.get(), width, height)
                                                                  : IMG_Load_RW(rw.get(), 0));
    if (!surface) {
        Plugin::Util::LogError(std::string("[SdlImageDecoder] decode failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return ImageFromSurface(surface.get());
}

}  // namespace Tovalen::Engine::Backend::Sdl
