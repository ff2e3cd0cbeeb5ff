/*
 * Draws a string as one textured rectangle, with the texture borrowed from the scene's TextCache.
 * The setters call Invalidate only on a real change; PreferredSize and Draw then compare the state
 * with the last Acquire and rebuild when it is dirty, the wrap width differs or a text with a
 * minimum size has a new box. A Text holds at most one cache reference, named by key_, and gives
 * it back before taking another.
 */
#include "Tovalen/Engine/Scene/Text.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {

// Removes only the listed tags, matched by exact case, and keeps every other '<':
// "<color=red>Hi</color> <3" becomes "Hi <3".
std::string StripRichText(std::string_view text) {
    static constexpr std::string_view kTags[] = {"color", "b", "i", "size"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                const std::string_view name = tag.substr(0, tag.find('='));
                bool known = false;
                for (std::string_view k : kTags) known = known || name == k;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag only the '<' is copied, so a known tag further inside is still
        // found.
        out.push_back(text[i++]);
    }
    return out;
}

// Tries smaller whole sizes until the text fits, with half a pixel of tolerance. Size 32 with
// floor 20 tries 32, 28, 25, 22 and 20; the floor is returned even if the text is still too large
// there.
float FitFontSize(const std::function<Vec2(float size)>& measure, Vec2 box, float size, float floor) {
    if (!(floor > 0) || floor >= size) return size;
    // Steps of a tenth keep the look close to the authored size; the floor ends it.
    for (float s = size;; s = std::max(floor, std::floor(s * 0.9f))) {
        const Vec2 r = measure(s);
        if ((r.x <= box.x + 0.5f && r.y <= box.y + 0.5f) || s <= floor) return s;
    }
}

Text::~Text() { Release(); }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}
void Text::SetFamily(Render::FontFamily family) {
    if (family != family_) family_ = family, Invalidate();
}
void Text::SetFontSize(float size) {
    // Sizes a rasteriser can be asked for: 1 to 1024 pixels.
    size = std::isfinite(size) ? std::clamp(size, 1.0f, 1024.0f) : 40.0f;
    if (size != fontSize_) fontSize_ = size, Invalidate();
}
void Text::SetBold(bool bold) {
    if (bold != bold_) bold_ = bold, Invalidate();
}
void Text::SetWrap(bool wrap) {
    if (wrap != wrap_) wrap_ = wrap, Invalidate();
}

void Text::Release() {
    // key_ must still be the key that was acquired, or another entry would lose a reference.
    if (held_) GetNode().GetScene().Texts().Release(key_);
    held_ = false;
    texture_ = 0;
    rendered_ = {0, 0};
}

void Text::Acquire(Scene& scene, float wrapWidth, Vec2 box) {
    Release();
    // Set before the early return below, so an empty text isn't acquired again on every draw.
    dirty_ = false;
    fitBox_ = box;
    // Wrapped lines follow the text's own alignment inside the image.
    const Render::LineAlign lines = hAlign == HAlign::Left    ? Render::LineAlign::Left
                                    : hAlign == HAlign::Right ? Render::LineAlign::Right
                                                              : Render::LineAlign::Center;
    // Unwrapped text has one key whatever its alignment, so texts that differ only in that share a
    // texture.
    key_ = {StripRichText(text_), family_, fontSize_, bold_, wrapWidth,
            wrapWidth > 0 ? lines : Render::LineAlign::Left};
    const SceneServices& s = scene.Services();
    if (key_.text.empty() || !s.text || !s.renderer) return;
    if (minFontSize > 0 && box.x > 0 && box.y > 0) {
        // Measured through the cache: the size kept is then ready to draw.
        const TextKey base = key_;
        // Only the key takes the fitted size; fontSize_ stays as set, so a larger box lets the
        // text grow back.
        key_.size = FitFontSize(
            [&](float size) {
                TextKey k = base;
                k.size = size;
                // The size is copied out because Release may erase the entry.
                const Vec2 r = scene.Texts().Acquire(k, *s.text, *s.renderer).size;
                scene.Texts().Release(k);
                return r;
            },
            box, fontSize_, minFontSize);
    }
    const TextCache::Entry& e = scene.Texts().Acquire(key_, *s.text, *s.renderer);
    // Acquire counts a reference even when rasterising fails, so it is owed back with a zero
    // texture too.
    held_ = true;
    texture_ = e.texture;
    rendered_ = e.size;
}

namespace {
// A width to wrap at that a rasteriser can take (0: one line).
float WrapWidth(bool wrap, float width) {
    return wrap && std::isfinite(width) ? std::clamp(width, 0.0f, 16384.0f) : 0.0f;
}
}  // namespace

Vec2 Text::PreferredSize() {
    const Vec2 box = GetNode().Size();
    const float wrapWidth = WrapWidth(wrap_, box.x);
    const bool refit = minFontSize > 0 && (box.x != fitBox_.x || box.y != fitBox_.y);
    if (dirty_ || refit || wrapWidth != key_.wrapWidth) Acquire(GetNode().GetScene(), wrapWidth, box);
    return rendered_;
}

void Text::Draw(DrawContext& ctx) {
    const float wrapWidth = WrapWidth(wrap_, ctx.rect.w);
    const Vec2 box{ctx.rect.w, ctx.rect.h};
    const bool refit = minFontSize > 0 && (box.x != fitBox_.x || box.y != fitBox_.y);
    // Unwrapped text has width 0 on both sides here, so resizing its box alone costs no new
    // raster.
    if (dirty_ || refit || wrapWidth != key_.wrapWidth) Acquire(ctx.scene, wrapWidth, box);
    if (!texture_) return;
    const Color c = MulAlpha(color, ctx.alpha);
    if (c.a <= 0) return;
    const Rect& r = ctx.rect;
    const float w = rendered_.x, h = rendered_.y;
    const float x = hAlign == HAlign::Left ? r.x : hAlign == HAlign::Right ? r.x + r.w - w : r.x + (r.w - w) * 0.5f;
    // y grows upwards: in a rect from 0 to 100, text 30 high starts at 70 for Top, 35 for the
    // middle and 0 for Bottom.
    const float y = vAlign == VAlign::Top ? r.y + r.h - h : vAlign == VAlign::Bottom ? r.y : r.y + (r.h - h) * 0.5f;
    Geometry::AddRect(ctx.list, ctx.toCanvas, {x, y, w, h}, c, texture_);
}

}  // namespace Tovalen::Engine
