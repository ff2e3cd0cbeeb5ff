#pragma once
// Rasterised texts shared by every label of a scene: one texture per text
// and style, counted by the labels that show it and returned to the
// renderer when the last one lets go. Labels that say the same thing cost
// one raster and one texture, and consecutive ones batch together.

#include <map>
#include <string>
#include <tuple>

#include "Tovalen/Engine/Render/TextRasterizer.h"
#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

struct TextKey {
    std::string text;
    Render::FontFamily family = Render::FontFamily::Body;
    float size = 40;
    bool bold = false;
    float wrapWidth = 0;
    Render::LineAlign lineAlign = Render::LineAlign::Left;

    friend bool operator<(const TextKey& a, const TextKey& b) {
        return std::tie(a.text, a.family, a.size, a.bold, a.wrapWidth, a.lineAlign) <
               std::tie(b.text, b.family, b.size, b.bold, b.wrapWidth, b.lineAlign);
    }
};

class TextCache {
public:
    struct Entry {
        Render::TextureId texture = 0;  // 0: nothing could be rasterised
        Vec2 size{0, 0};                // pixels = canvas units
        Render::IRenderer* renderer = nullptr;
        int refs = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // A counted reference to the raster of key, made on first use. A
    // failed raster is kept too (texture 0), so it is not retried per frame.
    const Entry& Acquire(const TextKey& key, Render::ITextRasterizer& text, Render::IRenderer& renderer);
    void Release(const TextKey& key);

    size_t Size() const { return entries_.size(); }
    int RasterCount() const { return rasters_; }

private:
    std::map<TextKey, Entry> entries_;
    int rasters_ = 0;
};

}  // namespace Tovalen::Engine
