#pragma once
// ITextRasterizer on SDL_ttf (with HarfBuzz shaping). SDL_ttf has no font
// fallback, so the font is chosen per string by its script: Thai if it holds
// any Thai letter, else CJK if it holds any CJK ideograph, kana or Hangul,
// else Latin (the requested family). Thai fonts get the "Thai" script so marks
// stack instead of colliding. Glyphs are white, anti-aliased (blended).
//
// Opened fonts are cached per (file, size). A font file that will not open
// is logged once and the Latin body font is used instead; when that fails
// too, Rasterize returns none.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Tovalen/Engine/Render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace Tovalen::Engine::Backend::Sdl {

struct FontFile {
    std::string path;
    long index = 0;  // face in a collection (.ttc)
};

// The Debian font packages the bootstrap installs.
struct SdlFontSet {
    FontFile body{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    FontFile bodyBold{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    FontFile title{"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"};
    FontFile titleBold{"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
    FontFile cjk{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0};
    FontFile thai{"/usr/share/fonts/truetype/tlwg/Loma.ttf"};
    FontFile thaiBold{"/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"};
};

enum class TextScript : uint8_t { Latin, Cjk, Thai };
// The script a string is drawn in (see above).
TextScript DetectScript(std::string_view utf8);

class SdlTextRasterizer final : public Render::ITextRasterizer {
public:
    explicit SdlTextRasterizer(SdlFontSet fonts = {});
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    // An empty string gives a 0 x 0 image.
    std::optional<Render::Image> Rasterize(std::string_view utf8, const Render::TextStyle& style) override;

private:
    struct FontKey {
        std::string path;
        long index;
        int size;
        auto operator<=>(const FontKey&) const = default;
    };
    // The font for the file at the size, the body font when it fails; null
    // when neither opens.
    TTF_Font* Font(const FontFile& file, int size, bool thai);
    TTF_Font* Open(const FontFile& file, int size, bool thai);

    SdlFontSet fonts_;
    bool ttfReady_ = false;
    std::map<FontKey, TTF_Font*> cache_;  // owned; null marks a file that failed
    std::set<std::string> reported_;
};

}  // namespace Tovalen::Engine::Backend::Sdl
