/*
 * Scales images and moves them to and from image files through SDL surfaces. SavePng goes through
 * ScaleImage when a size is given, and a failing SDL call is logged and ends in an empty image,
 * false or none.
 */
#include "Tovalen/Engine/Backend/Sdl/Screenshot.h"

#include <cmath>

#include "SdlPtr.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {
namespace Log = Plugin::Util;
using Render::Image;

Image ScaleImage(const Image& image, int width, int height) {
    if (image.width <= 0 || image.height <= 0 || (width <= 0 && height <= 0)) return {};
    // The missing side follows from the given one: 1080 x 1920 at width 540 gives a height of 540
    // * 1920 / 1080 = 960. The minimum of 1 keeps a very thin image from rounding to nothing. With
    // both sides given, the aspect is not kept.
    if (width <= 0) width = std::max(1, static_cast<int>(std::lround(double(height) * image.width / image.height)));
    if (height <= 0) height = std::max(1, static_cast<int>(std::lround(double(width) * image.height / image.width)));
    if (width == image.width && height == image.height) return image;
    SdlPtr<SDL_Surface> src = SurfaceOver(image);
    SdlPtr<SDL_Surface> dst(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!src || !dst || SDL_SoftStretchLinear(src.get(), nullptr, dst.get(), nullptr) != 0) {
        Log::LogError(std::string("[Screenshot] scaling failed: ") + SDL_GetError());
        return {};
    }
    return ImageFromSurface(dst.get()).value_or(Image{});
}

bool SavePng(const Image& image, const std::string& path, int width, int height) {
    // Two zero sizes mean the image's own size here, whereas ScaleImage would return an empty
    // image for them.
    const Image scaled = width > 0 || height > 0 ? ScaleImage(image, width, height) : image;
    SdlPtr<SDL_Surface> surface = SurfaceOver(scaled);
    if (!surface) {
        Log::LogError("[Screenshot] nothing to write to " + path);
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::LogError("[Screenshot] " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<Image> LoadImageFile(const std::string& path) {
    SdlPtr<SDL_Surface> surface(IMG_Load(path.c_str()));
    if (!surface) {
        Log::LogError("[Screenshot] " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    return ImageFromSurface(surface.get());
}

}  // namespace Tovalen::Engine::Backend::Sdl
