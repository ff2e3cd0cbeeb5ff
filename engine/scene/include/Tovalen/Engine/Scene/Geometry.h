#pragma once
// Shape helpers that add triangles to a draw list. Shapes are built from
// horizontal strips (in node space) rather than fans from a centre: a
// software rasteriser walks each triangle's bounding box, so long thin
// diagonal triangles cost far more than strips.

#include <span>

#include "Tovalen/Engine/Render/DrawList.h"
#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine::Geometry {

// A rectangle with circular corners (radius clamped to half the shorter
// side), `segments` strips per corner arc. Node-space rect, y-up.
void AddRoundedRect(Render::DrawList& list, const Affine& toCanvas, const Rect& rect, float radius, Color color,
                    int segments = 6);
// A convex polygon (points in order, either winding), triangulated as a
// zig-zag strip between its two sides.
void AddConvexPolygon(Render::DrawList& list, const Affine& toCanvas, std::span<const Vec2> points, Color color);
// A textured or plain quad over a node-space rectangle; uv is top-left origin.
void AddRect(Render::DrawList& list, const Affine& toCanvas, const Rect& rect, Color color,
             Render::TextureId texture = 0, Rect uv = {0, 0, 1, 1},
             Render::BlendMode blend = Render::BlendMode::Blend);

}  // namespace Tovalen::Engine::Geometry
