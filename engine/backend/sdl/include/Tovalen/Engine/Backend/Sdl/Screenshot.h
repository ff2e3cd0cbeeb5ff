#pragma once
// Images to PNG files. For a screenshot at a given size, prefer
// SdlRenderer::RenderImage (the frame drawn at that size); these scale a
// read-back when that is not possible.

#include <optional>
#include <string>

#include "Tovalen/Engine/Render/Renderer.h"

namespace Tovalen::Engine::Backend::Sdl {

// Bilinear scale to width x height; a non-positive side follows the aspect.
// An empty image or size gives an empty image.
Render::Image ScaleImage(const Render::Image& image, int width, int height);

// Writes the image as PNG, scaled first when a size is given. False (logged)
// when the file cannot be written.
bool SavePng(const Render::Image& image, const std::string& path, int width = 0, int height = 0);

// Reads a PNG (or any format SDL_image knows) from a file; none when it fails.
std::optional<Render::Image> LoadImageFile(const std::string& path);

}  // namespace Tovalen::Engine::Backend::Sdl
