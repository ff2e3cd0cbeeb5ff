#pragma once
// One frame's drawing, built by the scene in draw order and handed to a
// renderer. Consecutive triangles that share texture, blend mode and clip
// are merged into one batch (one draw call).

#include <vector>

#include "Tovalen/Engine/Render/Types.h"

namespace Tovalen::Engine::Render {

struct DrawBatch {
    TextureId texture = 0;
    BlendMode blend = BlendMode::Blend;
    bool clipped = false;
    Rect clip;              // canvas units, valid when clipped
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    void Clear();

    // Triangles by index into the given vertices (indices relative to them).
    void AddTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, uint32_t vertexCount,
                      const uint32_t* indices, uint32_t indexCount);
    // An axis-aligned or rotated quad: corners in order top-left, top-right,
    // bottom-right, bottom-left; uv0/uv1 the texture's top-left/bottom-right.
    void AddQuad(TextureId texture, BlendMode blend, const Vec2 corners[4], Color color, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1});

    // Clips nest: the effective clip is the intersection with the enclosing
    // one. Every push needs its pop.
    void PushClip(const Rect& rect);
    void PopClip();

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    // The same triangles, textures, blends and clips, bit for bit: the two
    // lists paint the same picture (textures never change once made).
    bool SameAs(const DrawList& other) const;
    uint32_t TriangleCount() const { return static_cast<uint32_t>(indices_.size() / 3); }

private:
    DrawBatch& BatchFor(TextureId texture, BlendMode blend);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clipStack_;
};

}  // namespace Tovalen::Engine::Render
