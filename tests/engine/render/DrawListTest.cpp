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
    list.AddQuad(7, BlendMode::Additive, kSquare, {});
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
