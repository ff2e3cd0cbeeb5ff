/*
 * Shares one texture among all users of an equal key by counting references. The first Acquire
 * rasterises and uploads, later ones only count up, and the Release that brings the count to zero
 * destroys the texture.
 */
#include "Tovalen/Engine/Scene/TextCache.h"

namespace Tovalen::Engine {

TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.texture && e.renderer) e.renderer->DestroyTexture(e.texture);
}

const TextCache::Entry& TextCache::Acquire(const TextKey& key, Render::ITextRasterizer& text,
                                           Render::IRenderer& renderer) {
    auto [it, made] = entries_.try_emplace(key);
    Entry& e = it->second;
    ++e.refs;
    // A failed raster leaves its entry with a zero texture, so it isn't tried again until every
    // holder has released it.
    if (!made) return e;
    ++rasters_;
    Render::TextStyle style;
    style.family = key.family;
    style.size = key.size;
    style.bold = key.bold;
    style.wrapWidth = key.wrapWidth;
    style.lineAlign = key.lineAlign;
    auto image = text.Rasterize(key.text, style);
    if (!image || image->width <= 0 || image->height <= 0) return e;
    e.texture = renderer.CreateTexture(*image);
    if (!e.texture) return e;
    // Kept because Release and the destructor get no renderer; it must outlive the entry.
    e.renderer = &renderer;
    e.size = {static_cast<float>(image->width), static_cast<float>(image->height)};
    return e;
}

void TextCache::Release(const TextKey& key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || --it->second.refs > 0) return;
    if (it->second.texture && it->second.renderer) it->second.renderer->DestroyTexture(it->second.texture);
    entries_.erase(it);
}

}  // namespace Tovalen::Engine
