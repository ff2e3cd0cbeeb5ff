#pragma once
// A label. The string is rasterised by the scene's ITextRasterizer into a
// texture, shared through the scene's TextCache by every label with the same
// text and style, and drawn as one quad. Nothing is rasterised again unless
// the text or its style changes. Without a rasteriser or a renderer it draws
// nothing.

#include <functional>
#include <string>
#include <string_view>

#include "Tovalen/Engine/Render/TextRasterizer.h"
#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/TextCache.h"

namespace Tovalen::Engine {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// The text without its markup tags (<color=...>, </color>, <b>, </b>, <i>,
// </i>, <size=...>, </size>): the rasteriser draws one colour per label, so
// tagged runs show in the label's colour rather than as literal tags.
std::string StripRichText(std::string_view text);

// The largest font size from `size` down to `floor` whose text (measured by
// `measure`, in canvas units) fits `box`; `floor` when none does. A floor at
// or above the size gives the size: the text never shrinks.
float FitFontSize(const std::function<Vec2(float size)>& measure, Vec2 box, float size, float floor);

class Text : public Component {
public:
    using Component::Component;
    ~Text() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    Render::FontFamily Family() const { return family_; }
    void SetFamily(Render::FontFamily family);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);  // wrap at the node's width

    Color color;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool raycastTarget = false;
    // Above 0: a text too big for its rectangle steps down in size, to no
    // less than this, so a long translation fits the box its English fits.
    float minFontSize = 0;

    // The rasterised size in canvas units (0, 0 before the first draw or
    // when nothing could be rasterised).
    Vec2 RenderedSize() const { return rendered_; }
    // The size the text takes, rasterising it now when it changed (for
    // layouts that size a node to its text before the next frame).
    Vec2 PreferredSize();

    void Draw(DrawContext& ctx) override;
    bool IsRaycastTarget() const override { return raycastTarget; }

private:
    void Invalidate() { dirty_ = true; }
    void Acquire(Scene& scene, float wrapWidth, Vec2 box);
    void Release();

    std::string text_;
    Render::FontFamily family_ = Render::FontFamily::Body;
    float fontSize_ = 40;
    bool bold_ = false;
    bool wrap_ = false;
    bool dirty_ = true;
    bool held_ = false;  // holds a reference to key_ in the scene's cache
    TextKey key_;
    Render::TextureId texture_ = 0;
    Vec2 rendered_{0, 0};
    Vec2 fitBox_{-1, -1};  // the rectangle the size was fitted to
};

}  // namespace Tovalen::Engine
