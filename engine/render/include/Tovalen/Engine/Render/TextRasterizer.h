#pragma once
// Text to pixels. The backend picks the font by the text's script (DejaVu
// Sans for Latin, WenQuanYi Micro Hei for Chinese, a TLWG font for Thai) and
// by the requested family; glyphs are white so a vertex colour tints them.

#include <optional>
#include <string>
#include <string_view>

#include "Tovalen/Engine/Render/Renderer.h"

namespace Tovalen::Engine::Render {

enum class FontFamily : uint8_t { Body, Title };  // DejaVu Sans / a rounded sans
enum class LineAlign : uint8_t { Left, Center, Right };

struct TextStyle {
    FontFamily family = FontFamily::Body;
    float size = 40;        // pixels of the rasterised image
    bool bold = false;
    float wrapWidth = 0;    // 0: one line
    LineAlign lineAlign = LineAlign::Left;  // of wrapped lines within the image
};

class ITextRasterizer {
public:
    virtual ~ITextRasterizer() = default;
    // None when no font can draw it (logged by the implementation).
    virtual std::optional<Image> Rasterize(std::string_view utf8, const TextStyle& style) = 0;
};

// Pixels of an image file's bytes (PNG or SVG; an SVG at the given size when
// width/height are positive). None when the bytes cannot be decoded.
class IImageDecoder {
public:
    virtual ~IImageDecoder() = default;
    virtual std::optional<Image> Decode(std::string_view bytes, int width = 0, int height = 0) = 0;
};

}  // namespace Tovalen::Engine::Render
