#pragma once
// Owning pointers for SDL objects (internal to the backend).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>
#include <optional>

#include "Tovalen/Engine/Render/Renderer.h"

namespace Tovalen::Engine::Backend::Sdl {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_RWops* p) const { SDL_RWclose(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
};

template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// A surface's pixels as straight RGBA8 rows; none when it cannot convert.
std::optional<Render::Image> ImageFromSurface(SDL_Surface* surface);
// A surface that borrows the image's pixels (the image must outlive it).
SdlPtr<SDL_Surface> SurfaceOver(const Render::Image& image);

}  // namespace Tovalen::Engine::Backend::Sdl
