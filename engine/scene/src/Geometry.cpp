/*
 * Turns rectangles, rounded rectangles and convex polygons into triangles on a draw list, mapping
 * each local point to the canvas on the way. Local y runs up, while canvas y and texture rows run
 * down. Vertices and indices are built in per-thread buffers that the next shape on the same
 * thread empties and refills, so a shape is handed to the list before another is begun.
 */
#include "Tovalen/Engine/Scene/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovalen::Engine::Geometry {
namespace {

// Per-thread scratch so a frame of shapes allocates nothing after warm-up.
std::vector<Render::Vertex>& ScratchVertices() {
    thread_local std::vector<Render::Vertex> v;
    v.clear();
    return v;
}
std::vector<uint32_t>& ScratchIndices() {
    thread_local std::vector<uint32_t> i;
    i.clear();
    return i;
}

// Unlike the two above, this one comes back with its old contents, so the caller clears it.
std::vector<uint32_t>& ScratchSequence() {
    thread_local std::vector<uint32_t> s;
    return s;
}

}  // namespace

void AddRect(Render::DrawList& list, const Affine& toCanvas, const Rect& r, Color color, Render::TextureId texture,
             Rect uv, Render::BlendMode blend) {
    // Top-left, top-right, bottom-right, bottom-left: the larger local y is the top, which matches
    // uv.y as the upper texture row.
    const Vec2 corners[4] = {toCanvas.Apply({r.x, r.y + r.h}), toCanvas.Apply({r.x + r.w, r.y + r.h}),
                             toCanvas.Apply({r.x + r.w, r.y}), toCanvas.Apply({r.x, r.y})};
    list.AddQuad(texture, blend, corners, color, {uv.x, uv.y}, {uv.x + uv.w, uv.y + uv.h});
}

void AddRoundedRect(Render::DrawList& list, const Affine& toCanvas, const Rect& r, float radius, Color color,
                    int segments) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0 || segments < 1) {
        AddRect(list, toCanvas, r, color);
        return;
    }
    auto& v = ScratchVertices();
    auto& idx = ScratchIndices();
    const float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    // Each level is a left and right vertex pair at one height, and neighbouring levels are joined
    // by two triangles. With 4 segments the two arcs give 10 levels, 20 vertices and 54 indices.
    auto level = [&](float y, float inset) {
        v.push_back({toCanvas.Apply({x0 + inset, y}), color, {0, 0}});
        v.push_back({toCanvas.Apply({x1 - inset, y}), color, {0, 0}});
    };
    constexpr float kHalfPi = 1.57079632679f;
    for (int k = 0; k <= segments; ++k) {  // bottom arc, upwards
        const float t = kHalfPi * static_cast<float>(k) / static_cast<float>(segments);
        level(y0 + radius * (1 - std::cos(t)), radius * (1 - std::sin(t)));
    }
    for (int k = segments; k >= 0; --k) {  // top arc, upwards
        const float t = kHalfPi * static_cast<float>(k) / static_cast<float>(segments);
        level(y1 - radius * (1 - std::cos(t)), radius * (1 - std::sin(t)));
    }
    const auto levels = static_cast<uint32_t>(v.size() / 2);
    for (uint32_t l = 0; l + 1 < levels; ++l) {
        const uint32_t a = 2 * l, b = a + 1, c = a + 3, d = a + 2;
        idx.insert(idx.end(), {a, b, c, a, c, d});
    }
    list.AddTriangles(0, Render::BlendMode::Blend, v.data(), static_cast<uint32_t>(v.size()), idx.data(),
                      static_cast<uint32_t>(idx.size()));
}

void AddConvexPolygon(Render::DrawList& list, const Affine& toCanvas, std::span<const Vec2> points, Color color) {
    const auto n = static_cast<uint32_t>(points.size());
    if (n < 3) return;
    auto& v = ScratchVertices();
    auto& idx = ScratchIndices();
    uint32_t top = 0;
    for (uint32_t i = 0; i < n; ++i) {
        v.push_back({toCanvas.Apply(points[i]), color, {0, 0}});
        if (v[i].position.y < v[top].position.y) top = i;
    }
    // A zig-zag strip from the topmost point: top, one step along one side,
    // one along the other, ... so every triangle spans one band.
    std::vector<uint32_t>& seq = ScratchSequence();
    seq.clear();
    seq.push_back(top);
    // Five points with the topmost at 0 give the order 0, 1, 4, 2, 3 and so the triangles 0-1-4,
    // 1-4-2 and 4-2-3. The second size test keeps the last point from being added twice when n is
    // even.
    for (uint32_t step = 1; seq.size() < n; ++step) {
        seq.push_back((top + step) % n);
        if (seq.size() < n) seq.push_back((top + n - step) % n);
    }
    for (uint32_t k = 0; k + 2 < n; ++k) idx.insert(idx.end(), {seq[k], seq[k + 1], seq[k + 2]});
    list.AddTriangles(0, Render::BlendMode::Blend, v.data(), n, idx.data(), static_cast<uint32_t>(idx.size()));
}

}  // namespace Tovalen::Engine::Geometry
