/*
 * Renders UTF-8 text with SDL_ttf into an image of white glyphs. Rasterize picks one font for the
 * whole string from its script and style, gets it through a cache, and wraps the lines when a
 * width is set. Opened fonts stay cached until the destructor closes them. SDL_ttf is started in
 * the constructor; if that fails, Rasterize returns nothing.
 */
#include "Tovalen/Engine/Backend/Sdl/SdlTextRasterizer.h"

#include <cmath>

#include "SdlPtr.h"
#include "Tovalen/Engine/Backend/Sdl/LineBreak.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {
namespace Log = Plugin::Util;
using Render::Image;

namespace {

// Decodes one UTF-8 sequence; malformed bytes come back as U+FFFD, one byte each.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xE0 >> 4 is 14, so three bytes. A stray
    // continuation byte or an invalid lead gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the string counts as malformed, which keeps the loop below
    // inside the string.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits, then each further byte adds six bits. For E0 B8 81 the mask
    // is 0x0F and the value goes 0, 0x38, 0xE01, a Thai letter.
    char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded next: an A
        // after 0xE0 survives.
        if ((b >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // extension planes
}

}  // namespace

// One Thai character settles the result at once, even after CJK ones. Otherwise a single CJK
// character makes the whole text Cjk, and empty text is Latin.
TextScript DetectScript(std::string_view utf8) {
    bool cjk = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodepoint(utf8, i);
        if (c >= 0x0E00 && c <= 0x0E7F) return TextScript::Thai;
        cjk = cjk || IsCjk(c);
    }
    return cjk ? TextScript::Cjk : TextScript::Latin;
}

SdlTextRasterizer::SdlTextRasterizer(SdlFontSet fonts) : fonts_(std::move(fonts)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::LogError(std::string("[SdlTextRasterizer] SDL_ttf failed: ") + TTF_GetError());
}

// Fonts have to be closed before TTF_Quit. Failed opens sit in the cache as null, hence the check.
SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : cache_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

// Opens a font once for each path, face index and size. A failure is cached as null, so the file
// is not tried again at that size, and reported_ keeps the log to one line per path.
TTF_Font* SdlTextRasterizer::Open(const FontFile& file, int size, bool thai) {
    const FontKey key{file.path, file.index, size};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (font) {
        if (thai) TTF_SetFontScriptName(font, "Thai");
    } else if (reported_.insert(file.path).second) {
        Log::LogError("[SdlTextRasterizer] font " + file.path + " did not open (" + TTF_GetError() +
                      "); using the body font");
    }
    cache_.emplace(key, font);
    return font;
}

// Returns null only when the body font fails too. If the body font was the one asked for, the
// second Open just finds its cached null.
TTF_Font* SdlTextRasterizer::Font(const FontFile& file, int size, bool thai) {
    if (TTF_Font* font = Open(file, size, thai)) return font;
    return Open(fonts_.body, size, false);
}

// No value means failure, while empty text succeeds with an empty image; callers must tell the two
// apart.
std::optional<Image> SdlTextRasterizer::Rasterize(std::string_view utf8, const Render::TextStyle& style) {
    if (!ttfReady_) return std::nullopt;
    if (utf8.empty()) return Image{};
    // Sizes below 1 become 1, and so does NaN, for which the comparison is false; 17.5 rounds to
    // 18.
    const int size = std::max(1, static_cast<int>(std::lround(style.size >= 1 ? style.size : 1)));
    const TextScript script = DetectScript(utf8);
    const FontFile* file = &fonts_.body;
    bool synthBold = false;
    switch (script) {
        case TextScript::Thai:
            file = style.bold ? &fonts_.thaiBold : &fonts_.thai;
            break;
        case TextScript::Cjk:
            file = &fonts_.cjk;
            synthBold = style.bold;  // one weight only
            break;
        case TextScript::Latin:
            if (style.family == Render::FontFamily::Title)
                file = style.bold ? &fonts_.titleBold : &fonts_.title;
            else
                file = style.bold ? &fonts_.bodyBold : &fonts_.body;
            break;
    }
    TTF_Font* font = Font(*file, size, script == TextScript::Thai);
    if (!font) return std::nullopt;
    // Cached fonts are shared between calls, so style and alignment are set every time; otherwise
    // those of an earlier text would remain.
    TTF_SetFontStyle(font, synthBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, style.lineAlign == Render::LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : style.lineAlign == Render::LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                : TTF_WRAPPED_ALIGN_LEFT);

    // SDL_ttf wants a terminated string; Thai gets its line breaks between words here.
    const std::string text = script == TextScript::Thai && style.wrapWidth > 0
                                 ? WrapAtBreaks(utf8, style.wrapWidth,
                                                [font](std::string_view line) {
                                                    // Copied because a string_view need not end in a
                                                    // terminator. Widths come from the font that will
                                                    // render the text, and a failed measurement counts
                                                    // as 0.
                                                    const std::string s(line);
                                                    int w = 0, h = 0;
                                                    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
                                                })
                                 : std::string(utf8);
    const SDL_Color white{255, 255, 255, 255};
    // Without a wrap width the text becomes a single line. A width such as 0.3 rounds to 0, which
    // makes SDL_ttf break only at newlines.
    SdlPtr<SDL_Surface> surface(
        style.wrapWidth > 0
            ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                             static_cast<Uint32>(std::lround(style.wrapWidth)))
            : TTF_RenderUTF8_Blended(font, text.c_str(), white));
    if (!surface) {
        Log::LogError(std::string("[SdlTextRasterizer] text did not render: ") + TTF_GetError());
        return std::nullopt;
    }
    return ImageFromSurface(surface.get());
}

}  // namespace Tovalen::Engine::Backend::Sdl
