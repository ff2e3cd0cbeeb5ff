// Building the frame's draw list: order, opacity, clipping, batching and
// what each drawing component adds.
#include <gtest/gtest.h>

#include "SceneFakes.h"
#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/SpriteAnimator.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Engine/Scene/UiDump.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::Engine {
namespace {

using Render::DrawList;

// Makes a node with a plain coloured Image and returns the Image; the node is reached through
// GetNode(). With the default anchors and pivot, position {0, 0} centres the box in its parent,
// which is where the expected coordinates below come from.
Image& Box(Scene& scene, const char* name, Vec2 pos, Vec2 size, Color color, Node* parent = nullptr) {
    Node& n = scene.CreateNode(name, parent);
    n.SetAnchoredPosition(pos);
    n.SetSizeDelta(size);
    Image& img = n.AddComponent<Image>();
    img.color = color;
    return img;
}

// Bounds of the vertices of one batch, canvas units.
Rect BatchBounds(const DrawList& list, const Render::DrawBatch& b) {
    // The bounds start inside out so that the first vertex sets each side. The batch must hold at
    // least one index, or the result has a negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
        const Vec2 p = list.Vertices()[list.Indices()[i]].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(SceneDraw, SiblingOrderIsDrawOrderAndCanvasIsYDown) {
    Scene scene;
    Box(scene, "Red", {0, 0}, {100, 100}, {1, 0, 0, 1});
    Image& green = Box(scene, "Green", {0, 0}, {100, 100}, {0, 1, 0, 1});
    Box(scene, "Hidden", {0, 0}, {100, 100}, {0, 0, 1, 1}).GetNode().SetActive(false);
    Node& top = scene.CreateNode("TopBar");
    // Anchored to both top corners, so a width delta of 0 means the full parent width. The pivot
    // at the top edge makes the 200 units hang downwards.
    top.SetAnchors({0, 1}, {1, 1});
    top.SetPivot({0.5f, 1});
    top.SetSizeDelta({0, 200});
    top.AddComponent<Image>();

    DrawList list;
    scene.BuildDrawList(list);
    ASSERT_EQ(list.Vertices().size(), 12u);  // red, green, top bar; hidden skipped
    EXPECT_EQ(list.Vertices()[0].color.r, 1);
    EXPECT_EQ(list.Vertices()[4].color.g, 1);
    ASSERT_EQ(list.Batches().size(), 1u);  // untextured quads share one batch
    // The bar at the top of the world is at the top of the canvas.
    EXPECT_FLOAT_EQ(list.Vertices()[8].position.y, 0);
    // The bar is the third quad, so its vertices start at 8. Vertex 10 is the corner opposite
    // vertex 8, at the bottom edge.
    EXPECT_FLOAT_EQ(list.Vertices()[10].position.y, 200);

    green.GetNode().SetAsFirstSibling();
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_EQ(list.Vertices()[0].color.g, 1);
}

TEST(SceneDraw, OpacityGroupsMultiplyAndClipMasksNest) {
    Scene scene;
    Node& group = scene.CreateNode("Group");
    group.AddComponent<OpacityGroup>().alpha = 0.5f;
    Node& inner = scene.CreateNode("Inner", &group);
    inner.AddComponent<OpacityGroup>().alpha = 0.5f;
    Box(scene, "Leaf", {0, 0}, {10, 10}, {1, 1, 1, 0.8f}, &inner);

    Node& mask = scene.CreateNode("Mask");
    mask.SetSizeDelta({200, 100});
    mask.AddComponent<ClipMask>();
    Box(scene, "Clipped", {0, 0}, {400, 400}, {1, 1, 1, 1}, &mask);
    Box(scene, "After", {0, 0}, {10, 10}, {1, 1, 1, 1});

    DrawList list;
    scene.BuildDrawList(list);
    // The leaf's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.2f, 1e-6);
    // The boxes share texture and blend mode, so the clip alone splits them into leaf, clipped and
    // after.
    ASSERT_EQ(list.Batches().size(), 3u);
    const auto& clipped = list.Batches()[1];
    ASSERT_TRUE(clipped.clipped);
    // The mask is 200 x 100, centred on the 1080 x 1920 canvas: 540 - 100 = 440 and 960 - 50 =
    // 910.
    EXPECT_FLOAT_EQ(clipped.clip.x, 440);
    EXPECT_FLOAT_EQ(clipped.clip.y, 910);
    EXPECT_FLOAT_EQ(clipped.clip.w, 200);
    EXPECT_FLOAT_EQ(clipped.clip.h, 100);
    EXPECT_FALSE(list.Batches()[2].clipped);

    group.GetComponent<OpacityGroup>()->alpha = 0;  // nothing below is drawn
    list.Clear();
    scene.BuildDrawList(list);
    // The leaf's batch is gone altogether, not kept with zero alpha; the clipped box and the last
    // one remain.
    EXPECT_EQ(list.Batches().size(), 2u);
}

TEST(SceneDraw, ImageFillCutsGeometryAndUv) {
    Scene scene;
    Image& img = Box(scene, "Fill", {0, 0}, {100, 200}, {1, 1, 1, 1});
    img.sprite.texture = 7;
    // The sprite is the right half of its texture, so the cuts below must be worked out inside u
    // 0.5 to 1, not over the full texture.
    img.sprite.uv = {0.5f, 0, 0.5f, 1};
    img.fillMethod = FillMethod::Vertical;
    img.fillAmount = 0.25f;
    DrawList list;
    scene.BuildDrawList(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, 7u);
    const Rect b = BatchBounds(list, list.Batches()[0]);
    // A quarter of 200 is 50. The box ends at 960 + 100 = 1060, so the filled part runs from 1010
    // to 1060.
    EXPECT_FLOAT_EQ(b.h, 50);
    EXPECT_FLOAT_EQ(b.y + b.h, 1060);  // the bottom quarter stays
    // The v range is cut along with the geometry, 0.75 to 1, so the remaining part shows its own
    // piece of the sprite without being squeezed.
    EXPECT_FLOAT_EQ(list.Vertices()[0].uv.y, 0.75f);
    EXPECT_FLOAT_EQ(list.Vertices()[2].uv.y, 1);

    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0.5f;
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_FLOAT_EQ(BatchBounds(list, list.Batches()[0]).w, 50);
    // Half of the sprite's u range: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(list.Vertices()[1].uv.x, 0.75f);

    // An empty fill adds no batch, not even one of zero size.
    img.fillAmount = 0;
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_TRUE(list.Batches().empty());
}

TEST(SceneDraw, PreserveAspectAndSlicedSprites) {
    Scene scene;
    Image& icon = Box(scene, "Icon", {0, 0}, {200, 100}, {1, 1, 1, 1});
    icon.sprite = {3, {0, 0, 1, 1}, {40, 40}, "Icon"};
    icon.preserveAspect = true;
    DrawList list;
    scene.BuildDrawList(list);
    Rect b = BatchBounds(list, list.Batches()[0]);
    // The 40 x 40 sprite may grow 5 times in width but 2.5 times in height; the smaller factor
    // wins and gives 100 x 100. Centred, its left edge is 540 - 50 = 490.
    EXPECT_FLOAT_EQ(b.w, 100);  // a square fitted into 200x100, centred
    EXPECT_FLOAT_EQ(b.x, 490);

    Image& panel = Box(scene, "Panel", {0, 0}, {300, 200}, {1, 1, 1, 1});
    panel.sprite = {4, {0.5f, 0, 0.5f, 1}, {100, 100}, "Panel"};
    panel.sprite.borderLeft = panel.sprite.borderRight = 20;
    panel.sprite.borderTop = 30;
    panel.sprite.borderBottom = 10;
    panel.type = ImageType::Sliced;
    list.Clear();
    scene.BuildDrawList(list);
    ASSERT_EQ(list.Batches().size(), 2u);
    const auto& batch = list.Batches()[1];
    // Nine cells, each of two triangles: 9 * 6 = 54 indices.
    EXPECT_EQ(batch.indexCount, 54u);
    // The checks below read the batch as a 4 x 4 grid of vertices stored row by row: 1 is the next
    // column, 4 the next row and 15 the far corner. The pointer goes into the list's storage, so
    // it must be taken again after a rebuild.
    const Render::Vertex* v = &list.Vertices()[list.Indices()[batch.firstIndex]];
    // Top-left corner: 20 x 30 units, a fifth and three tenths of the sprite.
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 20);
    EXPECT_FLOAT_EQ(v[4].position.y - v[0].position.y, 30);
    // The left border is 20 of the sprite's 100 pixels, and the sprite covers half the texture
    // width: 0.5 + 0.5 * 0.2 = 0.6.
    EXPECT_FLOAT_EQ(v[1].uv.x, 0.5f + 0.5f * 0.2f);
    EXPECT_FLOAT_EQ(v[4].uv.y, 0.3f);
    EXPECT_FLOAT_EQ(v[15].position.x - v[0].position.x, 300);
    EXPECT_FLOAT_EQ(v[15].position.y - v[0].position.y, 200);

    // Opposite borders add up to 40 on both axes but have 20 to share, so they are halved: the
    // left one goes from 20 to 10, the top one from 30 to 15.
    panel.GetNode().SetSizeDelta({20, 20});  // smaller than the borders: they shrink in ratio
    list.Clear();
    scene.BuildDrawList(list);
    v = &list.Vertices()[list.Indices()[list.Batches()[1].firstIndex]];
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 10);
    EXPECT_FLOAT_EQ(v[4].position.y - v[0].position.y, 15);
}

TEST(SceneDraw, RichTextTagsAreNotShown) {
    // Known tags are removed even when left unclosed; an unknown tag or a lone "<" is ordinary
    // text and stays. Placeholders such as {0} pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"After <color=#ffce2d>{0}</color> tasks", "After {0} tasks"},
        {"<b>Bold</b> and <i>it</i> <size=40>big</size>", "Bold and it big"},
        {"a < b and <unknown> stays", "a < b and <unknown> stays"},
        {"<color=red>open", "open"},
        {"trailing <", "trailing <"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StripRichText(in), out) << in;

    Testing::FakeRenderer renderer;
    Testing::FakeText raster;
    Scene scene({1080, 1920, {&renderer, &raster}});
    Text& t = scene.CreateNode("Tip").AddComponent<Text>();
    t.SetText("Win <color=#ffce2d>3</color>!");
    DrawList list;
    scene.BuildDrawList(list);
    ASSERT_EQ(raster.calls.size(), 1u);
    // The rasteriser receives the stripped text, so tags take up no width in the label.
    EXPECT_EQ(raster.calls[0], "Win 3!");
    EXPECT_EQ(t.GetText(), "Win <color=#ffce2d>3</color>!");  // the text itself keeps its tags
}

TEST(SceneDraw, RoundedRectsAreHorizontalStripsInsideTheRect) {
    DrawList list;
    // Flips y and moves it by 1000, turning y-up local coordinates into the y-down canvas.
    const Affine toCanvas{1, 0, 0, -1, 0, 1000};
    Geometry::AddRoundedRect(list, toCanvas, {0, 0, 200, 100}, 40, {1, 1, 1, 1}, 4);
    // 2 arcs of 4 strips and the middle one, 2 triangles each.
    EXPECT_EQ(list.TriangleCount(), 18u);
    const Rect b = BatchBounds(list, list.Batches()[0]);
    EXPECT_FLOAT_EQ(b.w, 200);
    EXPECT_FLOAT_EQ(b.h, 100);
    // The radius of 40 at the top and bottom leaves a middle band of 100 - 80 = 20 units, the
    // tallest span a triangle may have.
    for (uint32_t i = 0; i < list.Indices().size(); i += 3) {  // no triangle spans more than one band
        float y0 = 1e9f, y1 = -1e9f;
        for (int k = 0; k < 3; ++k) {
            const float y = list.Vertices()[list.Indices()[i + static_cast<uint32_t>(k)]].position.y;
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        EXPECT_LE(y1 - y0, 20.0f + 1e-3f);
    }
    // A radius larger than half the height is clamped.
    list.Clear();
    // The radius is limited to 50, half the height, so the two arcs meet and the shape keeps its
    // 100 units.
    Geometry::AddRoundedRect(list, toCanvas, {0, 0, 200, 100}, 500, {1, 1, 1, 1}, 4);
    EXPECT_FLOAT_EQ(BatchBounds(list, list.Batches()[0]).h, 100);

    list.Clear();
    const Vec2 hexagon[] = {{0, 10}, {5, 0}, {15, 0}, {20, 10}, {15, 20}, {5, 20}};
    Geometry::AddConvexPolygon(list, {}, hexagon, {1, 1, 1, 1});
    // A convex polygon of n corners splits into n - 2 triangles, here 6 - 2 = 4.
    EXPECT_EQ(list.TriangleCount(), 4u);
    double area = 0;
    for (uint32_t i = 0; i < list.Indices().size(); i += 3) {
        const Vec2 a = list.Vertices()[list.Indices()[i]].position,
                   b2 = list.Vertices()[list.Indices()[i + 1]].position,
                   c = list.Vertices()[list.Indices()[i + 2]].position;
        // Half the cross product of two edges is the triangle's area; taking the absolute value
        // makes winding irrelevant. The hexagon is two trapezoids of (10 + 20) / 2 * 10 = 150
        // each. A gap would lower the sum and an overlap would raise it.
        area += std::abs((b2.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b2.y - a.y)) * 0.5;
    }
    EXPECT_NEAR(area, 300, 1e-3);  // the triangles tile the hexagon exactly
}

TEST(SceneDraw, TextIsRasterisedOncePerChangeAndAligned) {
    Testing::FakeRenderer renderer;
    Testing::FakeText text;
    Scene scene({1080, 1920, {&renderer, &text}});
    Node& n = scene.CreateNode("Label");
    n.SetSizeDelta({400, 100});
    Text& t = n.AddComponent<Text>();
    t.SetText("Hello");  // 5 bytes * 20 = 100 wide, 40 tall
    t.hAlign = HAlign::Left;
    t.vAlign = VAlign::Top;

    DrawList list;
    // Repeated builds of an unchanged label have to reuse its texture: three frames, one raster
    // call.
    for (int i = 0; i < 3; ++i) {
        list.Clear();
        scene.BuildDrawList(list);
    }
    EXPECT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(renderer.live.size(), 1u);
    const Rect b = BatchBounds(list, list.Batches()[0]);
    // The 400 x 100 box is centred, so its top-left is 540 - 200 = 340 and 960 - 50 = 910. The
    // drawn quad has the size of the text, not of the box.
    EXPECT_FLOAT_EQ(b.x, 340);
    EXPECT_FLOAT_EQ(b.y, 910);
    EXPECT_FLOAT_EQ(b.w, 100);
    EXPECT_FLOAT_EQ(b.h, 40);

    t.SetText("Hello");  // unchanged: no new raster
    // Setting the text does not raster at once. The next build makes one call for the final text,
    // which brings the count to 2.
    t.SetText("Hi");
    t.hAlign = HAlign::Right;
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_EQ(text.calls.size(), 2u);
    EXPECT_EQ(renderer.live.size(), 1u);  // the old texture went back
    // The box ends at 540 + 200 = 740, and "Hi" is 2 * 20 = 40 wide.
    EXPECT_FLOAT_EQ(BatchBounds(list, list.Batches()[0]).x, 740 - 40);

    t.SetWrap(true);
    t.SetText(std::string(60, 'x'));  // 1200 wide at 400: 3 lines
    EXPECT_FLOAT_EQ(t.PreferredSize().y, 120);  // known before the next frame
    // Counted after PreferredSize, which has already rasterised the new text to measure it. The
    // build must reuse that result instead of making a second one.
    const size_t calls = text.calls.size();
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_EQ(text.calls.size(), calls);

    n.Destroy();
    // Destroying the node takes effect at this flush, and the label's texture must be released
    // with it.
    scene.FlushDestroyed();
    EXPECT_TRUE(renderer.live.empty());
}

// The fake draws 0.5 x size per byte, size tall: "Hello" is 2.5 x size wide.
TEST(SceneDraw, ALabelShrinksToItsBoxDownToItsFloor) {
    Testing::FakeRenderer renderer;
    Testing::FakeText text;
    Scene scene({1080, 1920, {&renderer, &text}});
    Node& n = scene.CreateNode("Label");
    n.SetSizeDelta({100, 60});
    Text& t = n.AddComponent<Text>();
    t.SetFontSize(50);  // 125 wide: too wide
    t.SetText("Hello");
    DrawList list;
    scene.BuildDrawList(list);
    // 5 * 0.5 * 50 = 125, wider than the box of 100. Shrinking needs a non-zero minFontSize.
    EXPECT_FLOAT_EQ(t.RenderedSize().x, 125) << "no floor: the size is fixed";

    t.minFontSize = 30;
    t.SetText("Hallo");
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_LE(t.RenderedSize().x, 100);
    // Size 40 would fit exactly, 2.5 * 40 = 100. The search moves in steps and may stop a little
    // short, so the lower bound allows down to size 35, which is 87.5 wide.
    EXPECT_GE(t.RenderedSize().x, 100 * 0.9f - 2.5f) << "the largest step that fits";
    t.SetText("Hello there");  // 5.5 x size: no size from 30 fits 100
    list.Clear();
    // At the floor the text is still 5.5 * 30 = 165 wide. It overflows the box rather than become
    // smaller than 30.
    scene.BuildDrawList(list);
    EXPECT_FLOAT_EQ(t.RenderedSize().y, 30) << "stops at the floor";
    // At 50 the text is 275 wide and fits. The box alone changes here, so the fit has to depend on
    // the box size as well as on the text.
    n.SetSizeDelta({1000, 60});  // a wider box: the size comes back
    list.Clear();
    scene.BuildDrawList(list);
    EXPECT_FLOAT_EQ(t.RenderedSize().y, 50);

    // The search alone: a box that fits the size, or no floor, keeps it.
    auto measure = [](float size) { return Vec2{size * 2, size}; };
    // At 40 the text measures 80 x 40 and fits, so the size is kept. A floor of 0 in the next case
    // turns the search off, although the box is far too narrow.
    EXPECT_FLOAT_EQ(FitFontSize(measure, {100, 100}, 40, 20), 40);
    EXPECT_FLOAT_EQ(FitFontSize(measure, {10, 100}, 40, 0), 40);
    // The width is twice the size, so a box of 60 allows at most 30.
    EXPECT_LE(FitFontSize(measure, {60, 100}, 40, 20) * 2, 60);
    EXPECT_FLOAT_EQ(FitFontSize(measure, {100, 10}, 40, 20), 20);  // too tall even at the floor
}

TEST(SceneDraw, LabelsWithTheSameTextAndStyleShareOneTexture) {
    Testing::FakeRenderer renderer;
    Testing::FakeText text;
    Scene scene({1080, 1920, {&renderer, &text}});
    std::vector<Text*> labels;
    for (int i = 0; i < 3; ++i) {
        Node& n = scene.CreateNode("Get" + std::to_string(i));
        n.SetAnchoredPosition({0, 100.0f * static_cast<float>(i)});
        labels.push_back(&n.AddComponent<Text>());
        labels.back()->SetText("Get");
    }
    labels[2]->SetBold(true);  // another style: its own raster
    DrawList list;
    scene.BuildDrawList(list);
    // Three labels need two rasters, one for the plain style and one for bold. Sharing is also
    // what lets the two plain labels fall into one batch.
    EXPECT_EQ(text.calls.size(), 2u);
    EXPECT_EQ(renderer.live.size(), 2u);
    EXPECT_EQ(list.Batches().size(), 2u);  // the two plain labels batch together

    labels[0]->SetText("Got");
    list.Clear();
    scene.BuildDrawList(list);
    // The live textures are now "Got", plain "Get" and bold "Get". A shared texture must survive
    // until its last label lets go, or the second label would draw a freed one.
    EXPECT_EQ(renderer.live.size(), 3u);  // "Get" is still shown by the second label
    scene.Find("Get1")->Destroy();
    scene.Find("Get2")->Destroy();
    scene.FlushDestroyed();
    // Both users of "Get" are gone after the flush, so "Got" remains, in the renderer and in the
    // scene's text cache alike.
    EXPECT_EQ(renderer.live.size(), 1u);
    EXPECT_EQ(scene.Texts().Size(), 1u);
}

TEST(SceneDraw, MaterialRoutineDrawsInPlaceOfTheImage) {
    Scene scene;
    Image& img = Box(scene, "Liquid", {0, 0}, {100, 400}, {1, 1, 1, 1});
    Material& m = img.GetNode().AddComponent<Material>();
    m.SetFloat("_SkewAngle", 12.5f);
    m.SetColorArray("_Colors", {{1, 0, 0, 1}, {0, 0, 1, 1}});
    m.SetVectorArray("_Heights", {{0.2f, 0, 0, 0}, {0.4f, 0, 0, 0}});
    m.SetFloatArray("_UseTextureMask", {0, 1});
    m.SetTexture("_WaveTex", 9);
    EXPECT_FLOAT_EQ(m.GetFloat("_SkewAngle"), 12.5f);
    // An unset name is no error: the float getter returns the fallback passed in, the array getter
    // an empty array and the texture getter 0.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", -1), -1);
    EXPECT_TRUE(m.GetFloatArray("_Missing").empty());
    EXPECT_EQ(m.GetTexture("_WaveTex"), 9u);
    EXPECT_EQ(m.GetTexture("_ColorTexture"), 0u);

    Rect seen{};
    // The routine replaces the image's own drawing, so it has to apply the node's transform and
    // inherited opacity itself, through ctx.toCanvas and ctx.alpha. It captures seen by reference,
    // so seen must outlive the builds that call it.
    m.drawRoutine = [&](const Material& mat, const DrawContext& ctx, DrawList& list) {
        seen = ctx.rect;
        // One band per layer, bottom first, as a liquid would be drawn.
        float y = ctx.rect.y;
        const auto& heights = mat.GetVectorArray("_Heights");
        const auto& colors = mat.GetColorArray("_Colors");
        for (size_t i = 0; i < heights.size(); ++i) {
            // Heights are fractions of the rect: 0.2 * 400 = 80 and 0.4 * 400 = 160. The second
            // band starts where the first ends, which makes 240 together.
            const float h = heights[i].x * ctx.rect.h;
            Geometry::AddRect(list, ctx.toCanvas, {ctx.rect.x, y, ctx.rect.w, h}, MulAlpha(colors[i], ctx.alpha));
            y += h;
        }
    };
    DrawList list;
    scene.BuildDrawList(list);
    EXPECT_FLOAT_EQ(seen.w, 100);
    EXPECT_FLOAT_EQ(seen.h, 400);
    ASSERT_EQ(list.Vertices().size(), 8u);  // the two bands, no image quad
    EXPECT_EQ(list.Vertices()[0].color.r, 1);
    // The second band's vertices start at 4 and take the second colour, so layers keep their array
    // order.
    EXPECT_EQ(list.Vertices()[4].color.b, 1);
    EXPECT_FLOAT_EQ(BatchBounds(list, list.Batches()[0]).h, 240);
}

TEST(SceneDraw, ParticlesAreDeterministicForASeed) {
    // Returns x, y and age for each live particle in one flat list, so two runs can be compared
    // whole and the particle count is the length divided by 3.
    auto run = [](uint64_t seed) {
        Scene scene;
        ParticleEmitter& e = scene.CreateNode("Fx").AddComponent<ParticleEmitter>(seed);
        e.rate = 30;
        e.lifetime = 0.5f;
        e.gravity = {0, -500};
        e.Burst(5);
        for (int i = 0; i < 20; ++i) scene.Update(1.0f / 60);
        std::vector<float> out;
        for (const auto& p : e.Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.age});
        return out;
    };
    const auto a = run(42), b = run(42), c = run(43);
    // Compares floats for exact equality: one seed and the same steps must reproduce the run bit
    // for bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // 20 frames at 30/s is 10 emitted; the burst of 5 is still alive at 0.33 s.
    EXPECT_EQ(a.size() / 3, 15u);

    Scene scene;
    ParticleEmitter& e = scene.CreateNode("Fx").AddComponent<ParticleEmitter>(1);
    // With steady emission off, particles come from Burst alone and the counts below are exact.
    e.emitting = false;
    e.lifetime = 0.1f;
    e.maxParticles = 3;
    e.Burst(10);
    // The burst asks for 10, but maxParticles stops it at 3. Each is drawn as a quad, hence 6
    // triangles.
    EXPECT_EQ(e.ParticleCount(), 3);
    DrawList list;
    scene.BuildDrawList(list);
    EXPECT_EQ(list.TriangleCount(), 6u);
    // One step of 0.2 s outlasts the 0.1 s lifetime.
    scene.Update(0.2f);
    EXPECT_EQ(e.ParticleCount(), 0);

    // In world space a moving emitter leaves its particles behind.
    e.worldSpace = true;
    // The long life and zero speed keep the particle alive and still, so its position depends on
    // where it was born.
    e.lifetime = 10;
    e.speedMin = e.speedMax = 0;
    e.GetNode().SetAnchoredPosition({100, 0});
    e.Burst(1);
    e.GetNode().SetAnchoredPosition({300, 0});
    scene.Update(0.1f);
    ASSERT_EQ(e.ParticleCount(), 1);
    // Born at 540 + 100 = 640. Following the emitter to 300 would put it at 840.
    EXPECT_FLOAT_EQ(e.Particles()[0].position.x, 640);
    list.Clear();
    scene.BuildDrawList(list);
    const Rect drawn = BatchBounds(list, list.Batches()[0]);
    // The stored position is already in world space, so drawing must not add the node's transform
    // a second time.
    EXPECT_FLOAT_EQ(drawn.x + drawn.w / 2, 640);
}

TEST(SceneDraw, SpriteAnimatorLoopsOrHolds) {
    Scene scene;
    Node& dog = scene.CreateNode("Dog");
    Node& head = scene.CreateNode("Head", &dog);
    Image& headImg = head.AddComponent<Image>();
    Image& body = dog.AddComponent<Image>();
    SpriteAnimator& anim = dog.AddComponent<SpriteAnimator>();
    auto frame = [](uint32_t t) { return Sprite{t, {0, 0, 1, 1}, {10, 10}, "f" + std::to_string(t)}; };
    // A clip pairs child paths with their frames; the empty path means the animator's own node.
    // Eight frames a second makes a step 0.125 s, and the last value sets looping.
    anim.AddClip("Sleep", {{{"Head", {frame(1), frame(2), frame(3)}}, {"", {frame(10)}}}, 8, true});
    anim.AddClip("Wake", {{{"Head", {frame(4), frame(5)}}}, 8, false});
    {
        // The capture is scoped to this block, around the warning expected for an unknown clip
        // name.
        Testing::LogCapture log;
        EXPECT_FALSE(anim.Play("Bark"));
        EXPECT_TRUE(log.Has("[SpriteAnimator]", "Bark"));
    }
    ASSERT_TRUE(anim.Play("Sleep"));
    // Play shows the first frame at once, before an Update has run.
    EXPECT_EQ(headImg.sprite.texture, 1u);
    EXPECT_EQ(body.sprite.texture, 10u);
    // Three frames wrap from 3 back to 1. The step of 0.125 is exact in binary, so no rounding can
    // shift a frame boundary.
    for (uint32_t expect : {2u, 3u, 1u, 2u}) {
        scene.Update(0.125f);
        EXPECT_EQ(headImg.sprite.texture, expect);
    }
    anim.Play("Wake");
    // Five steps run well past the two frames: a clip that does not loop holds its last frame and
    // stops playing.
    for (int i = 0; i < 5; ++i) scene.Update(0.125f);
    EXPECT_EQ(headImg.sprite.texture, 5u);
    EXPECT_FALSE(anim.IsPlaying());
}

// Values a layout may carry (any finite number) must not overflow or blow up.
TEST(SceneDraw, ExtremeSettingsStayBounded) {
    Testing::FakeRenderer renderer;
    Testing::FakeText raster;
    Scene scene({1080, 1920, {&renderer, &raster}});
    ParticleEmitter& fx = scene.CreateNode("Fx").AddComponent<ParticleEmitter>(3);
    // At this rate, the number of particles due in one step is far beyond an integer's range, so
    // the cap has to apply before a conversion or a loop uses it.
    fx.rate = 1e30f;
    fx.maxParticles = 50;
    SpriteAnimator& anim = scene.CreateNode("Anim").AddComponent<SpriteAnimator>();
    scene.CreateNode("Anim").AddComponent<Image>();
    std::vector<Sprite> frames(3);
    for (uint32_t i = 0; i < 3; ++i) frames[i].texture = i + 1;
    anim.AddClip("Fast", {{{"", frames}}, 1e30f, true});
    anim.Play("Fast");
    Text& text = scene.CreateNode("Huge").AddComponent<Text>();
    text.SetFontSize(1e30f);
    text.SetText("x");
    text.SetWrap(true);
    text.GetNode().SetSizeDelta({1e30f, 10});
    // Steps of 1000 s multiply the huge rates further. The frame index must still come out as 0, 1
    // or 2, since it selects an entry in the frame list.
    for (int i = 0; i < 3; ++i) scene.Update(1e3f);
    Render::DrawList list;
    scene.BuildDrawList(list);
    EXPECT_EQ(fx.ParticleCount(), 50);
    EXPECT_GE(anim.Frame(), 0);
    EXPECT_LT(anim.Frame(), 3);
    // The font size is clamped to 1024, which bounds the raster a layout can ask for.
    EXPECT_FLOAT_EQ(text.FontSize(), 1024);
}

TEST(SceneDraw, UiDumpCarriesPathsActiveTextAndSprites) {
    Scene scene;
    Node& window = scene.CreateNode("Window_Game");
    Node& level = scene.CreateNode("Level", &window);
    level.AddComponent<Text>().SetText("Level 12");
    Node& icon = scene.CreateNode("Icon", &window);
    icon.SetActive(false);
    icon.AddComponent<Image>().sprite.name = "Icon_Coin";
    Node& gone = scene.CreateNode("Gone", &window);
    // Destroyed but not flushed, so the dump itself has to leave out nodes that are waiting for
    // removal.
    gone.Destroy();

    auto dump = DumpUi(scene);
    auto nodes = dump->At("nodes")->OptArray();
    ASSERT_EQ(nodes->Count(), 1);
    auto win = nodes->At(0);
    EXPECT_EQ(win->At("path")->OptString(""), "Window_Game");
    auto kids = win->At("children")->OptArray();
    ASSERT_EQ(kids->Count(), 2);  // the destroyed node is left out
    EXPECT_EQ(kids->At(0)->At("path")->OptString(""), "Window_Game/Level");
    EXPECT_EQ(kids->At(0)->At("text")->OptString(""), "Level 12");
    // A node without an image still has the sprite key, holding none.
    EXPECT_TRUE(kids->At(0)->At("sprite")->IsNone());
    EXPECT_EQ(kids->At(1)->At("sprite")->OptString(""), "Icon_Coin");
    // The fallback is the opposite of the expected value, so a missing key fails the test instead
    // of passing by default. The other flags below are read the same way.
    EXPECT_FALSE(kids->At(1)->At("active")->OptBool(true));
    auto rect = kids->At(0)->At("rect")->OptArray();
    // The rect starts with its top-left corner on the canvas. The node was given no size and is
    // 100 x 100, centred: 540 - 50 = 490 and 960 - 50 = 910.
    EXPECT_FLOAT_EQ(rect->At(0)->OptFloat(0), 490);
    EXPECT_FLOAT_EQ(rect->At(1)->OptFloat(0), 910);
    EXPECT_TRUE(kids->At(0)->At("visible")->OptBool(false));

    // A faded-out window: its nodes are there, active, and not visible.
    window.AddComponent<OpacityGroup>().alpha = 0;
    auto faded = DumpUi(scene)->At("nodes")->OptArray()->At(0)->At("children")->OptArray()->At(0);
    EXPECT_TRUE(faded->At("active")->OptBool(false));
    EXPECT_FALSE(faded->At("visible")->OptBool(true));
    EXPECT_FLOAT_EQ(faded->At("opacity")->OptFloat(1), 0);
}

}  // namespace
}  // namespace Tovalen::Engine
