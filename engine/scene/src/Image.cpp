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
    Rect r = ctx.rect;
    Rect uv = sprite.uv;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Vertical) {
        if (fill <= 0) return;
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

}  // namespace Tovalen::Engine
