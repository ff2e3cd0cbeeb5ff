/*
 * Paints one tube's liquid as convex polygons, reading what it needs from the material's
 * parameters and the drawing context. DrawFluidMaterial shapes the glass, turns each layer's
 * height fraction into a tilted surface that encloses the same area, and cuts the layers out of
 * the glass by repeated half-plane clipping. Layers go down from bottom to top, followed by the
 * surface trim and the symbols, so later triangles cover earlier ones. Nothing is remembered
 * between calls: wave and wobble are computed afresh from the time parameters.
 */
#include "Game/FluidDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovalen::Game {

using Engine::Color;
using Engine::Vec2;
using Engine::Render::TextureId;

namespace {

constexpr float kPi = 3.14159265358979f;
// The glass outline has 18 points (two arcs of 8 and two top corners) and an ellipse 24. Clipping
// a convex shape adds at most one point, so 40 leaves room for the chains of cuts below.
constexpr int kMaxPoints = 40;
constexpr int kWavePieces = 8;

// A convex outline without heap storage. Only the first n points count, and Add ignores points
// past the capacity instead of writing beyond the array.
struct Poly {
    std::array<Vec2, kMaxPoints> p;
    int n = 0;
    void Add(Vec2 v) {
        if (n < kMaxPoints) p[n++] = v;
    }
};

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Keeps the part of a convex polygon where dot(p - origin, normal) <= 0.
Poly ClipBelow(const Poly& in, Vec2 origin, Vec2 normal) {
    Poly out;
    for (int i = 0; i < in.n; ++i) {
        const Vec2 a = in.p[i];
        const Vec2 b = in.p[(i + 1) % in.n];
        const float da = Dot(a - origin, normal);
        const float db = Dot(b - origin, normal);
        if (da <= 0) out.Add(a);
        // The signs must differ strictly: a corner exactly on the line is already kept by the test
        // above and would otherwise be added twice.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            // The share of the edge before the crossing: da = -2 and db = 6 give t = 0.25. The
            // divisor cannot be zero because the signs differ.
            const float t = da / (da - db);
            out.Add(a + (b - a) * t);
        }
    }
    return out;
}

// Shoelace formula. The absolute value makes the winding irrelevant, and fewer than three points
// give 0.
float Area(const Poly& poly) {
    float a = 0;
    for (int i = 0; i < poly.n; ++i) {
        const Vec2 p = poly.p[i], q = poly.p[(i + 1) % poly.n];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

// The level surface that leaves `target` area of the glass below it: the
// offset d along `up` with area(glass where dot(p, up) <= d) == target.
// Bisection: the area grows monotonically with d.
float SurfaceOffset(const Poly& glass, Vec2 up, float target) {
    // The search range runs from the lowest to the highest corner along `up`, that is, from an
    // empty glass to a full one.
    float lo = Dot(glass.p[0], up), hi = lo;
    for (int i = 1; i < glass.n; ++i) {
        lo = std::min(lo, Dot(glass.p[i], up));
        hi = std::max(hi, Dot(glass.p[i], up));
    }
    // Each pass halves the range, so a range of 400 units shrinks to about 0.0001 after 22 passes.
    // A target larger than the glass ends at its highest corner.
    for (int it = 0; it < 22; ++it) {
        const float mid = (lo + hi) * 0.5f;
        if (Area(ClipBelow(glass, up * mid, up)) < target) lo = mid;
        else hi = mid;
    }
    return (lo + hi) * 0.5f;
}

Color Shade(Color c, float k) {
    if (k >= 1) return {c.r + (1 - c.r) * (k - 1), c.g + (1 - c.g) * (k - 1), c.b + (1 - c.b) * (k - 1), c.a};
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Holds references to the context and the draw list, so it must not outlive the draw call that
// made it.
struct Emitter {
    const Engine::DrawContext& ctx;
    Engine::Render::DrawList& list;
    Engine::Rect rect;

    // A fan over a convex polygon; uv from the node rectangle when textured.
    // uv across the node rectangle, or, with a band frame, along the band
    // (u) and down from its top edge (v).
    struct Band {
        Vec2 origin, along, down;
        float length = 1, thickness = 1;
    };
    void Fill(const Poly& poly, Color color, TextureId texture = 0, const Band* band = nullptr) const {
        // Clipping may leave nothing of a piece; this test lets callers fill the result without
        // checking it first.
        if (poly.n < 3 || color.a <= 0) return;
        std::array<Engine::Render::Vertex, kMaxPoints> v;
        // A fan over n points needs n - 2 triangles, so 114 indices cover the largest polygon.
        std::array<uint32_t, (kMaxPoints - 2) * 3> idx;
        for (int i = 0; i < poly.n; ++i) {
            v[i].position = ctx.Canvas(poly.p[i]);
            v[i].color = color;
            // Renderers refuse texture coordinates outside [0, 1].
            const Vec2 q = poly.p[i];
            const Vec2 uv = band ? Vec2{Dot(q - band->origin, band->along) / band->length,
                                        Dot(q - band->origin, band->down) / band->thickness}
                                 : Vec2{(q.x - rect.x) / rect.w, 1 - (q.y - rect.y) / rect.h};
            v[i].uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
        }
        int k = 0;
        // Triangles 0-1-2, 0-2-3 and so on. This covers the shape correctly only when it is
        // convex, so other shapes must be filled in parts.
        for (int i = 1; i + 1 < poly.n; ++i) {
            idx[k++] = 0;
            idx[k++] = static_cast<uint32_t>(i);
            idx[k++] = static_cast<uint32_t>(i + 1);
        }
        list.AddTriangles(texture, Engine::Render::BlendMode::Blend, v.data(), static_cast<uint32_t>(poly.n),
                          idx.data(), static_cast<uint32_t>(k));
    }
};

// The liquid area: the rectangle up to `top`, its bottom corners rounded.
Poly LiquidArea(const Engine::Rect& r, float top, float radius) {
    Poly area;
    // The height limit matters when the mask is low: a width of 100 with 30 units open cuts a
    // radius of 45 down to 30, so the arcs never rise above `top`.
    radius = std::clamp(radius, 0.0f, std::min(r.w * 0.5f, top - r.y));
    constexpr int seg = 7;
    // Counter-clockwise from the bottom-left arc.
    for (int i = 0; i <= seg; ++i) {
        // Runs from 180 to 270 degrees, from the left wall down to the floor; the second arc goes
        // on from 270 to 360, up to the right wall.
        const float a = kPi + (kPi * 0.5f) * static_cast<float>(i) / seg;
        area.Add({r.x + radius + radius * std::cos(a), r.y + radius + radius * std::sin(a)});
    }
    for (int i = 0; i <= seg; ++i) {
        const float a = kPi * 1.5f + (kPi * 0.5f) * static_cast<float>(i) / seg;
        area.Add({r.x + r.w - radius + radius * std::cos(a), r.y + radius + radius * std::sin(a)});
    }
    area.Add({r.x + r.w, top});
    area.Add({r.x, top});
    return area;
}

// startDeg places the first corner; with y up, 90 makes a shape point upwards and -90 downwards.
Poly Regular(Vec2 c, float radius, int sides, float startDeg) {
    Poly p;
    for (int i = 0; i < sides; ++i) {
        const float a = (startDeg + 360.0f * static_cast<float>(i) / sides) * kPi / 180.0f;
        p.Add({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return p;
}

Poly Box(Vec2 c, float hw, float hh) {
    Poly p;
    p.Add({c.x - hw, c.y - hh});
    p.Add({c.x + hw, c.y - hh});
    p.Add({c.x + hw, c.y + hh});
    p.Add({c.x - hw, c.y + hh});
    return p;
}

// `size` is the nominal width, and the shapes scale from half of it. Star, plus, two dots and
// cross are built from several fills because a fan can only cover a convex outline.
void DrawSymbol(const Emitter& e, int colorId, Vec2 c, float size, Color ink) {
    const float r = size * 0.5f;
    switch (SymbolFor(colorId)) {
        case ColorSymbol::Circle: e.Fill(Regular(c, r, 20, 0), ink); break;
        // Around its own centre the triangle reaches 1.1 r up but only 0.55 r down, so it is
        // lowered a little to look centred.
        case ColorSymbol::Triangle: e.Fill(Regular({c.x, c.y - r * 0.15f}, r * 1.1f, 3, 90), ink); break;
        case ColorSymbol::Square: e.Fill(Box(c, r * 0.8f, r * 0.8f), ink); break;
        case ColorSymbol::Diamond: e.Fill(Regular(c, r * 1.05f, 4, 90), ink); break;
        case ColorSymbol::Star:
            e.Fill(Regular(c, r * 0.45f, 5, 90), ink);
            for (int i = 0; i < 5; ++i) {
                const float a = (90.0f + 72.0f * i) * kPi / 180.0f;
                const float b1 = a - 36.0f * kPi / 180.0f, b2 = a + 36.0f * kPi / 180.0f;
                Poly tip;
                tip.Add({c.x + r * 1.1f * std::cos(a), c.y + r * 1.1f * std::sin(a)});
                tip.Add({c.x + r * 0.45f * std::cos(b1), c.y + r * 0.45f * std::sin(b1)});
                tip.Add({c.x + r * 0.45f * std::cos(b2), c.y + r * 0.45f * std::sin(b2)});
                e.Fill(tip, ink);
            }
            break;
        case ColorSymbol::Plus:
            e.Fill(Box(c, r, r * 0.3f), ink);
            e.Fill(Box(c, r * 0.3f, r), ink);
            break;
        case ColorSymbol::Hexagon: e.Fill(Regular(c, r, 6, 0), ink); break;
        case ColorSymbol::TriangleDown: e.Fill(Regular({c.x, c.y + r * 0.15f}, r * 1.1f, 3, -90), ink); break;
        case ColorSymbol::Bar: e.Fill(Box(c, r, r * 0.35f), ink); break;
        case ColorSymbol::Pentagon: e.Fill(Regular(c, r, 5, 90), ink); break;
        case ColorSymbol::TwoDots:
            e.Fill(Regular({c.x - r * 0.55f, c.y}, r * 0.42f, 14, 0), ink);
            e.Fill(Regular({c.x + r * 0.55f, c.y}, r * 0.42f, 14, 0), ink);
            break;
        case ColorSymbol::Cross: {
            // Two bars at 45 degrees.
            for (float deg : {45.0f, -45.0f}) {
                const float a = deg * kPi / 180.0f;
                const Vec2 u{std::cos(a), std::sin(a)}, v{-std::sin(a), std::cos(a)};
                Poly p;
                p.Add(c + u * (-r) + v * (-r * 0.28f));
                p.Add(c + u * r + v * (-r * 0.28f));
                p.Add(c + u * r + v * (r * 0.28f));
                p.Add(c + u * (-r) + v * (r * 0.28f));
                e.Fill(p, ink);
            }
            break;
        }
    }
}

}  // namespace

// Colour 1 gives Circle, 12 gives Cross and 13 is Circle again. The second modulo handles ids
// below 1, where C++ leaves a negative remainder: id 0 gives 11, Cross.
ColorSymbol SymbolFor(int colorId) {
    const int n = 12;
    return static_cast<ColorSymbol>(((colorId - 1) % n + n) % n);
}

// The shorter of the colour and height arrays sets the layer count. Nothing is drawn for an empty
// rectangle or when no layer has a positive height.
void DrawFluidMaterial(const Engine::Material& m, const Engine::DrawContext& ctx, Engine::Render::DrawList& list) {
    const auto& colors = m.GetColorArray("_Colors");
    const auto& heights = m.GetVectorArray("_Heights");
    const int count = static_cast<int>(std::min(colors.size(), heights.size()));
    if (count == 0) return;
    const Engine::Rect r = ctx.rect;
    if (r.w <= 0 || r.h <= 0) return;

    // The mask lowers the top of the glass itself, so every later cut respects it, while height
    // fractions still refer to the full rectangle.
    const float maskTop = r.y + r.h * std::clamp(m.GetFloat("_MaskFill", 1), 0.0f, 1.0f);
    const Poly area = LiquidArea(r, maskTop, m.GetFloat("_BottomRadius", r.w * 0.45f));
    const Emitter e{ctx, list, r};

    // The level surfaces: perpendicular to the world's up seen from the tube,
    // tipped a little by the wobble.
    float tilt = m.GetFloat("_SkewAngle");
    const float time = m.GetFloat("_Time");
    const float wobble = m.GetFloat("_WobbleStrength");
    if (wobble > 0.001f) {
        // A start time later than the current time counts as zero, which leaves the surface at
        // rest.
        const float since = std::max(0.0f, time - m.GetFloat("_WobbleStartTime"));
        // A strength of 0.65 swings up to 10.4 degrees either way, one full swing taking about
        // 0.57 seconds if the time is in seconds. There is no damping here: the swing shrinks only
        // when the strength parameter does.
        tilt += wobble * 16.0f * std::sin(since * 11.0f);
    }
    const float rad = tilt * kPi / 180.0f;
    // Unit vectors at right angles: a tilt of 0 gives up (0, 1) and right (1, 0). The projections
    // below rely on the unit length.
    const Vec2 up{std::sin(rad), std::cos(rad)};
    const Vec2 right{std::cos(rad), -std::sin(rad)};
    const float cx = r.x + r.w * 0.5f;

    int top = -1;
    for (int i = 0; i < count; ++i)
        if (heights[i].x > 0) top = i;
    if (top < 0) return;

    const auto& mask = m.GetFloatArray("_UseTextureMask");
    const TextureId rainbow = m.GetTexture("_ColorTexture");
    const float waveType = m.GetFloat("_WaveType");
    const float topFade = std::clamp(m.GetFloat("_TopLayerFade", 1), 0.0f, 1.0f);
    const float alpha = ctx.alpha;

    // Bands for the glass's roundness: a soft highlight left of centre and a
    // shade along the right wall.
    const Vec2 sideNormal{1, 0};
    // These limits are in the tube's own axes, so the bands stay with the glass when it tilts. The
    // clipping normal is horizontal, so the y of 0 has no effect.
    const Vec2 hiA{r.x + r.w * 0.16f, 0}, hiB{r.x + r.w * 0.30f, 0};
    const Vec2 shadeA{r.x + r.w * 0.80f, 0};

    // Each boundary keeps the area the liquid below it has in the upright
    // tube, so the liquid keeps its volume at any tilt.
    const Vec2 centre{cx, r.y + r.h * 0.5f};
    // Measures the area under the fraction in the upright glass, then finds the tilted surface
    // with the same area below it.
    auto offsetFor = [&](float fraction) {
        if (fraction <= 0) return -1e9f;
        const float uprightArea = Area(ClipBelow(area, {cx, r.y + fraction * r.h}, {0, 1}));
        return SurfaceOffset(area, up, uprightArea);
    };
    // The point on the line through the centre along `up` whose projection on `up` is d.
    auto pointAt = [&](float d) { return centre + up * (d - Dot(centre, up)); };

    float below = 0;
    // The huge negative value means that no surface lies below yet; later tests compare with -1e8.
    float dBelow = -1e9f;
    // One surface per layer of positive height, in drawing order, kept for placing the symbols.
    std::array<float, 9> offsets{};
    int offsetCount = 0;
    auto maskOf = [&](int i) { return i < static_cast<int>(mask.size()) && mask[i] > 0.5f; };
    // Alpha is left out because it is replaced before drawing. The texture flag must match, since
    // a textured and a plain layer cannot share one fill.
    auto same = [&](int a, int b) {
        const Color ca = colors[a], cb = colors[b];
        return ca.r == cb.r && ca.g == cb.g && ca.b == cb.b && maskOf(a) == maskOf(b);
    };
    for (int first = 0; first <= top; ++first) {
        if (heights[first].x <= 0) continue;
        // A run of one colour is drawn as one piece: no seams between its
        // layers. A fading top layer stays apart.
        int i = first;
        float h = heights[first].x;
        while (i + 1 <= top && heights[i + 1].x > 0 && same(i + 1, first) && !(i + 1 == top && topFade < 1)) {
            ++i;
            h += heights[i].x;
        }
        const int layers = i - first + 1;
        // Jumps the outer loop to the end of the run, so merged layers are not drawn again.
        first = i;
        const float above = below + h;
        const float dAbove = offsetFor(above);
        // Symbols need each layer's own surface even inside a merged run: two layers with below =
        // 0.2 and h = 0.4 get surfaces at 0.4 and 0.6.
        for (int k = 0; k < layers && offsetCount < static_cast<int>(offsets.size()); ++k)
            offsets[offsetCount++] = layers == 1 ? dAbove : offsetFor(below + h * static_cast<float>(k + 1) / layers);
        Color c = colors[i];
        c.a = alpha * (i == top ? topFade : 1.0f);
        const bool textured = maskOf(i) && rainbow != 0;

        Poly layer = area;
        // Reaching 1 unit under the boundary: the layer drawn after covers the
        // seam, so no hairline of background shows between two layers.
        if (dBelow > -1e8f) layer = ClipBelow(layer, up * (dBelow - 1.0f), up * -1.0f);
        if (i == top && waveType > 0.5f) {
            // The moving surface: short straight pieces across the tube.
            const float reach = std::sqrt(r.w * r.w + r.h * r.h);
            // At most half the liquid's height: a run 8 units high gets waves of 4, not 6.
            const float amp = std::min(6.0f, h * r.h * 0.5f);
            // The sign of the speed sets which way the crests travel, so draining runs opposite to
            // rising.
            const float speed = waveType > 1.5f ? -7.0f : 7.0f;
            const Vec2 p0 = pointAt(dAbove);
            auto wave = [&](float s) { return amp * std::sin(s * 0.075f + time * speed); };
            // Across the whole chord of the glass at this surface, so no piece
            // is stretched past the glass (a tilted tube's chord is long).
            float sMin = 0, sMax = 0;
            for (int v = 0; v < area.n; ++v) {
                const float sv = Dot(area.p[v] - p0, right);
                sMin = std::min(sMin, sv);
                sMax = std::max(sMax, sv);
            }
            for (int k = 0; k < kWavePieces; ++k) {
                const float s0 = sMin + (sMax - sMin) * static_cast<float>(k) / kWavePieces;
                const float s1 = sMin + (sMax - sMin) * static_cast<float>(k + 1) / kWavePieces;
                const float lo = k == 0 ? -reach : s0, hi = k == kWavePieces - 1 ? reach : s1;
                // Each strip is cut from the layer while its top is still open, so a crest can
                // rise above the level surface.
                Poly piece = ClipBelow(layer, p0 + right * hi, right);
                piece = ClipBelow(piece, p0 + right * lo, right * -1.0f);
                const Vec2 a = p0 + right * s0 + up * wave(s0);
                const Vec2 b = p0 + right * s1 + up * wave(s1);
                const Vec2 dir = b - a;
                const Vec2 n{dir.y, -dir.x};
                // The normal must point up to keep the liquid below the slope, so it is flipped
                // when it points down.
                piece = ClipBelow(piece, a, Dot(n, up) >= 0 ? n : n * -1.0f);
                e.Fill(piece, c, textured ? rainbow : 0);
            }
            // Cut level only after the strips are drawn; the highlight and shade below use this
            // flat version.
            layer = ClipBelow(layer, p0, up);
        } else {
            layer = ClipBelow(layer, up * dAbove, up);
            e.Fill(layer, c, textured ? rainbow : 0);
        }
        if (!textured && layer.n >= 3) {
            Poly hi = ClipBelow(ClipBelow(layer, hiB, sideNormal), hiA, sideNormal * -1.0f);
            e.Fill(hi, Engine::MulAlpha(Shade(c, 1.22f), 0.9f));
            Poly shade = ClipBelow(layer, shadeA, sideNormal * -1.0f);
            e.Fill(shade, Shade(c, 0.82f));
        }
        below = above;
        dBelow = dAbove;
    }

    // A thin light meniscus on the top surface (textured by the wave picture while it moves).
    {
        // After the loop dBelow holds the surface of the topmost layer.
        const Vec2 p0 = pointAt(dBelow);
        const TextureId waveTex = m.GetTexture("_WaveTex");
        Poly band = ClipBelow(area, p0, up);
        band = ClipBelow(band, p0 + up * -7.0f, up * -1.0f);
        Color c = Shade(colors[top], 1.35f);
        c.a = alpha * topFade * 0.85f;
        // A resting surface gets an ellipse if the wobble parameter exists and the tilt, wobble
        // included, is under 35 degrees, and a plain strip otherwise. A moving surface gets the
        // wave picture, or no trim if there is none.
        if (m.HasFloat("_WobbleStrength") && std::fabs(tilt) < 35 && waveType < 0.5f) {
            // The 3D look: the surface seen from a little above, an ellipse
            // across the glass.
            float sMin = 0, sMax = 0;
            // A slice one unit thick around the surface, used to measure how wide the glass is
            // there.
            const Poly chord = ClipBelow(ClipBelow(area, p0 + up * 0.5f, up), p0 + up * -0.5f, up * -1.0f);
            for (int v = 0; v < chord.n; ++v) {
                const float sv = Dot(chord.p[v] - p0, right);
                sMin = std::min(sMin, sv);
                sMax = std::max(sMax, sv);
            }
            // A chord of 60 gives half axes 30 and 8.4; a chord of 100 gives 50 and 12, the upper
            // limit.
            const float a = (sMax - sMin) * 0.5f, b = std::min(12.0f, a * 0.28f);
            const Vec2 mid = p0 + right * ((sMin + sMax) * 0.5f);
            Poly ellipse;
            for (int k = 0; k < 24; ++k) {
                const float t = 2 * kPi * static_cast<float>(k) / 24;
                ellipse.Add(mid + right * (a * std::cos(t)) + up * (b * std::sin(t)));
            }
            Color rim = Shade(colors[top], 1.25f);
            rim.a = alpha * topFade;
            e.Fill(ellipse, rim);
            Poly inner;
            for (int k = 0; k < 24; ++k) {
                const float t = 2 * kPi * static_cast<float>(k) / 24;
                // Smaller and 1.5 units lower than the rim: with b = 12 the rim shows 5.1 units at
                // the back and 2.1 at the front.
                inner.Add(mid + right * (a * 0.86f * std::cos(t)) + up * (b * 0.7f * std::sin(t) - 1.5f));
            }
            Color face = Shade(colors[top], 1.08f);
            face.a = alpha * topFade;
            e.Fill(inner, face);
        } else if (waveType > 0.5f && waveTex != 0) {
            // The wave picture runs along the surface, its crests at the top edge.
            float sMin = 0, sMax = 0;
            for (int v = 0; v < band.n; ++v) {
                const float sv = Dot(band.p[v] - p0, right);
                sMin = std::min(sMin, sv);
                sMax = std::max(sMax, sv);
            }
            // The frame starts 1 unit above the surface and the strip reaches 7 below it, hence
            // the thickness of 8. The minimum length of 1 avoids a division by zero.
            const Emitter::Band frame{p0 + right * sMin + up * 1.0f, right, up * -1.0f, std::max(1.0f, sMax - sMin), 8};
            e.Fill(band, Color{1, 1, 1, c.a}, waveTex, &frame);
        }
        else if (waveType < 0.5f)
            e.Fill(band, c);
    }

    if (m.GetFloat("_SymbolMode") > 0.5f) {
        const auto& symbols = m.GetFloatArray("_Symbols");
        float lower = -1e9f;
        int k = 0;
        for (int i = 0; i <= top && i < static_cast<int>(symbols.size()); ++i) {
            const float h = heights[i].x;
            if (h <= 0) continue;
            // Skips the same empty layers as the drawing loop, so k stays in step with the stored
            // surfaces.
            const float upper = k < offsetCount ? offsets[k++] : lower;
            // The lowest layer has no surface beneath it, so its bottom is estimated from its
            // upright height.
            const float lowest = lower > -1e8f ? lower : upper - h * r.h;
            const Vec2 at = pointAt((lowest + upper) * 0.5f);
            lower = upper;
            // Tested after `lower` has moved on, so a layer too thin for a symbol still counts as
            // the floor of the next.
            if (h * r.h < 30) continue;
            const Color lc = colors[i];
            const float lum = 0.299f * lc.r + 0.587f * lc.g + 0.114f * lc.b;
            // Dark ink on light liquid and white on dark: yellow (1, 1, 0) has a luminance of
            // 0.886 and gets the dark ink.
            const Color ink = lum > 0.6f ? Color{0.1f, 0.08f, 0.2f, 0.7f * alpha} : Color{1, 1, 1, 0.88f * alpha};
            DrawSymbol(e, static_cast<int>(symbols[i]), at, std::min(34.0f, r.w * 0.34f), ink);
        }
    }
}

}  // namespace Tovalen::Game
