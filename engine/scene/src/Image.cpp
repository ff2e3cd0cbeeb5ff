/*
 * Draws a sprite or a plain colour into the node's rectangle, with the context's alpha multiplied
 * in. A sliced sprite without a fill becomes a nine-cell mesh. Otherwise the rectangle is first
 * fitted to the sprite's aspect, then cut by the fill, and ends as a rounded shape when it has a
 * corner radius and no sprite, or else as one quad.
 */
#include "Tovalen/Engine/Scene/Image.h"

#include <algorithm>

#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/Node.h"

namespace Tovalen::Engine {

void Image::SetNativeSize() {
    if (sprite.size.x > 0 && sprite.size.y > 0) GetNode().SetSize(sprite.size);
}

void Image::Draw(DrawContext& ctx) {
    // A material with a routine draws this node instead.
    if (const Material* m = GetNode().GetComponent<Material>(); m && m->drawRoutine) return;
    const Color c = MulAlpha(color, ctx.alpha);
    if (c.a <= 0) return;
    if (type == ImageType::Sliced && sprite.Valid() && fillMethod == FillMethod::None) {
        DrawSliced(ctx, c);
        return;
    }
    Rect r = ctx.rect;
    Rect uv = sprite.uv;
    if (preserveAspect && sprite.size.x > 0 && sprite.size.y > 0 && r.w > 0 && r.h > 0) {
        // The smaller scale fits both axes: a 100x50 sprite in a 200x200 rectangle gets scale 2
        // and becomes 200x100, with 50 left above and below.
        const float s = std::min(r.w / sprite.size.x, r.h / sprite.size.y);
        const float w = sprite.size.x * s, h = sprite.size.y * s;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Vertical) {
        if (fill <= 0) return;
        // r.y is the bottom edge, so the lower part stays; a fill of 0.25 moves uv.y down by three
        // quarters of the region.
        r.h *= fill;
        uv.y += uv.h * (1 - fill);  // uv rows run top-down: keep the bottom part
        uv.h *= fill;
    } else if (fillMethod == FillMethod::Horizontal) {
        if (fill <= 0) return;
        r.w *= fill;
        uv.w *= fill;
    }
    if (cornerRadius > 0 && !sprite.Valid()) {
        Geometry::AddRoundedRect(ctx.list, ctx.toCanvas, r, cornerRadius, c);
        return;
    }
    Geometry::AddRect(ctx.list, ctx.toCanvas, r, c, sprite.texture, uv, blend);
}

void Image::DrawSliced(DrawContext& ctx, Color c) const {
    const Rect& r = ctx.rect;
    const Rect& uv = sprite.uv;
    const Vec2 px{std::max(sprite.size.x, 1.0f), std::max(sprite.size.y, 1.0f)};
    float l = sprite.borderLeft, rt = sprite.borderRight, t = sprite.borderTop, b = sprite.borderBottom;
    // Borders wider than the rectangle shrink together, keeping their ratio.
    if (l + rt > r.w && l + rt > 0) {
        // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5, which leaves the
        // middle column no width.
        const float k = r.w / (l + rt);
        l *= k, rt *= k;
    }
    if (t + b > r.h && t + b > 0) {
        const float k = r.h / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
    const float ys[4] = {r.y + r.h, r.y + r.h - t, r.y + b, r.y};  // top row first, like the uv rows
    // The texture cuts use the sprite's own borders, not the shrunken ones, so a squeezed corner
    // still shows its whole picture.
    const float us[4] = {uv.x, uv.x + uv.w * sprite.borderLeft / px.x, uv.x + uv.w * (1 - sprite.borderRight / px.x),
                         uv.x + uv.w};
    const float vs[4] = {uv.y, uv.y + uv.h * sprite.borderTop / px.y, uv.y + uv.h * (1 - sprite.borderBottom / px.y),
                         uv.y + uv.h};
    Render::Vertex v[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) v[row * 4 + col] = {ctx.Canvas({xs[col], ys[row]}), c, {us[col], vs[row]}};
    // Nine cells of two triangles make 54 indices; a + 4 is the vertex one row below a.
    uint32_t idx[54];
    uint32_t n = 0;
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t col = 0; col < 3; ++col) {
            const uint32_t a = row * 4 + col;
            for (uint32_t k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[n++] = k;
        }
    ctx.list.AddTriangles(sprite.texture, blend, v, 16, idx, n);
}

}  // namespace Tovalen::Engine
