/*
 * Collects a frame's triangles into shared vertex and index arrays, cut into batches that each
 * cover a contiguous run of indices. Quads go through the triangle path, which asks BatchFor for a
 * batch matching the texture, blend mode and current clip. The clip on top of the stack applies to
 * whatever is added next, so clips must be pushed before the geometry they cut.
 */
#include "Tovalen/Engine/Render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace Tovalen::Engine::Render {
namespace {

// Clips {0,0,100,100} and {50,80,100,100} give {50,80,50,20}. Rectangles that don't overlap give a
// zero width or height, never a negative one.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

bool DrawList::SameAs(const DrawList& other) const {
    if (vertices_.size() != other.vertices_.size() || indices_ != other.indices_ ||
        batches_.size() != other.batches_.size())
        return false;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const DrawBatch &a = batches_[i], &b = other.batches_[i];
        if (a.texture != b.texture || a.blend != b.blend || a.clipped != b.clipped || a.firstIndex != b.firstIndex ||
            a.indexCount != b.indexCount || (a.clipped && !SameRect(a.clip, b.clip)))
            return false;
    }
    // Vertices are plain floats without padding: bytes equal is pixels equal.
    static_assert(sizeof(Vertex) == 8 * sizeof(float));
    // The empty check keeps a possibly null data() away from memcmp. Comparing bytes errs towards
    // "different": 0.0 and -0.0 do not match.
    return vertices_.empty() ||
           std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0;
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    // Drops clips left on the stack too, so they cannot cut the next frame.
    clipStack_.clear();
}

DrawBatch& DrawList::BatchFor(TextureId texture, BlendMode blend) {
    const bool clipped = !clipStack_.empty();
    const Rect clip = clipped ? clipStack_.back() : Rect{};
    // Only the last batch may be extended; joining an earlier one would change the draw order.
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            (!clipped || SameRect(last.clip, clip)))
            return last;
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.blend = blend;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.firstIndex = static_cast<uint32_t>(indices_.size());
    batches_.push_back(batch);
    return batches_.back();
}

void DrawList::AddTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, uint32_t vertexCount,
                            const uint32_t* indices, uint32_t indexCount) {
    if (vertexCount == 0 || indexCount < 3) return;
    // Must come before the indices are appended, because a new batch takes the current index count
    // as its start. The reference stays valid below, where only the other two arrays grow.
    DrawBatch& batch = BatchFor(texture, blend);
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Leftover indices that make no full triangle are ignored: 7 become 6.
    const uint32_t whole = indexCount - indexCount % 3;
    for (uint32_t i = 0; i < whole; ++i) {
        // An index past the given vertices is a caller bug; drawing vertex 0
        // keeps the list well-formed instead of reading out of bounds.
        indices_.push_back(base + (indices[i] < vertexCount ? indices[i] : 0));
    }
    batch.indexCount += whole;
}

void DrawList::AddQuad(TextureId texture, BlendMode blend, const Vec2 corners[4], Color color, Vec2 uv0, Vec2 uv1) {
    const Vertex v[4] = {
        {corners[0], color, {uv0.x, uv0.y}},
        {corners[1], color, {uv1.x, uv0.y}},
        {corners[2], color, {uv1.x, uv1.y}},
        {corners[3], color, {uv0.x, uv1.y}},
    };
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, blend, v, 4, kQuad, 6);
}

void DrawList::PushClip(const Rect& rect) {
    // Each stack entry is already cut by the ones below it, so the top alone is the effective clip
    // and a pop restores the enclosing one.
    clipStack_.push_back(clipStack_.empty() ? rect : Intersect(clipStack_.back(), rect));
}

void DrawList::PopClip() {
    assert(!clipStack_.empty() && "PopClip without PushClip");
    // With asserts compiled out, an unmatched pop does nothing.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace Tovalen::Engine::Render
