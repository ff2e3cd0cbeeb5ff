/*
 * Checks how DrawList groups quads into batches, applies nested clips, handles bad indices and
 * compares two lists. The tests add geometry with a texture, blend mode and colour, optionally
 * between PushClip and PopClip, then read back the batches, vertices and indices. No renderer is
 * involved.
 */
#include <gtest/gtest.h>

#include "Tovalen/Engine/Render/DrawList.h"

using namespace Tovalen::Engine::Render;

namespace {
const Vec2 kSquare[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}

TEST(DrawList, MergesConsecutiveDrawsThatShareState) {
    DrawList list;
    list.AddQuad(0, BlendMode::Blend, kSquare, {});
    list.AddQuad(0, BlendMode::Blend, kSquare, {});
    list.AddQuad(7, BlendMode::Blend, kSquare, {});  // another texture: a new batch
    list.AddQuad(7, BlendMode::Additive, kSquare, {});
    list.PushClip({0, 0, 5, 5});
    list.AddQuad(7, BlendMode::Additive, kSquare, {});  // clipped: a new batch
    list.AddQuad(7, BlendMode::Additive, kSquare, {});
    list.PopClip();
    // The state equals that of the batch before the clip, but a draw joins just the latest batch;
    // merging further back would change the paint order.
    list.AddQuad(7, BlendMode::Additive, kSquare, {});
    // Seven quads fall into groups of 2, 1, 1, 2 and 1. A quad is 6 indices, so a pair has 12, and
    // 7 quads make 14 triangles.
    ASSERT_EQ(list.Batches().size(), 5u);
    EXPECT_EQ(list.Batches()[0].indexCount, 12u);
    EXPECT_EQ(list.Batches()[3].indexCount, 12u);
    EXPECT_TRUE(list.Batches()[3].clipped);
    EXPECT_FALSE(list.Batches()[4].clipped);
    EXPECT_EQ(list.TriangleCount(), 14u);
}

TEST(DrawList, NestedClipsIntersectAndBadInputStaysInBounds) {
    DrawList list;
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});
    list.AddQuad(0, BlendMode::Blend, kSquare, {});
    // The clips span 0 to 100 and 50 to 150 on both axes, so they share 50 to 100. The square lies
    // outside that, yet its batch is still recorded.
    const Rect c = list.Batches().back().clip;
    EXPECT_FLOAT_EQ(c.x, 50);
    EXPECT_FLOAT_EQ(c.w, 50);
    EXPECT_FLOAT_EQ(c.h, 50);

    const Vertex v[3] = {};
    const uint32_t bad[4] = {0, 1, 9, 2};  // 9 is out of range, 4th index incomplete
    list.AddTriangles(0, BlendMode::Blend, v, 3, bad, 4);
    for (uint32_t i : list.Indices()) EXPECT_LT(i, list.Vertices().size());
    EXPECT_EQ(list.Indices().size() % 3, 0u);
}

TEST(DrawList, SameAsTellsAnyChangeThatPaintsDifferently) {
    // Builds the same two-quad list each time and lets the callback alter the second quad just
    // before it is added, so a failed comparison points at one property.
    auto build = [](auto change) {
        DrawList list;
        list.AddQuad(3, BlendMode::Blend, kSquare, {1, 0, 0, 1});
        list.PushClip({0, 0, 5, 5});
        Vec2 moved[4] = {kSquare[0], kSquare[1], kSquare[2], kSquare[3]};
        Color color{0, 1, 0, 1};
        TextureId texture = 4;
        BlendMode blend = BlendMode::Blend;
        change(moved, color, texture, blend);
        list.AddQuad(texture, blend, moved, color);
        list.PopClip();
        return list;
    };
    const DrawList base = build([](Vec2*, Color&, TextureId&, BlendMode&) {});
    // Two separately built lists compare equal, so SameAs looks at content, not identity.
    EXPECT_TRUE(base.SameAs(build([](Vec2*, Color&, TextureId&, BlendMode&) {})));
    EXPECT_TRUE(DrawList().SameAs(DrawList()));
    EXPECT_FALSE(base.SameAs(DrawList()));
    const struct {
        const char* what;
        void (*change)(Vec2*, Color&, TextureId&, BlendMode&);
    } cases[] = {
        {"a corner a hair away", [](Vec2* q, Color&, TextureId&, BlendMode&) { q[2].x += 0.001f; }},
        {"a fainter colour", [](Vec2*, Color& c, TextureId&, BlendMode&) { c.a = 0.99f; }},
        {"another texture", [](Vec2*, Color&, TextureId& t, BlendMode&) { t = 5; }},
        {"another blend", [](Vec2*, Color&, TextureId&, BlendMode& b) { b = BlendMode::Additive; }},
    };
    for (const auto& c : cases) EXPECT_FALSE(base.SameAs(build(c.change))) << c.what;
    // The same triangles under another clip paint another picture.
    DrawList wider;
    wider.AddQuad(3, BlendMode::Blend, kSquare, {1, 0, 0, 1});
    // The clip width, 6 instead of 5, is the sole difference from base.
    wider.PushClip({0, 0, 6, 5});
    wider.AddQuad(4, BlendMode::Blend, kSquare, {0, 1, 0, 1});
    wider.PopClip();
    EXPECT_FALSE(base.SameAs(wider));
}
