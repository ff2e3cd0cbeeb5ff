/*
 * Draws small scenes through SdlRenderer and checks single pixels read back from the result, once
 * per render driver. A test fills a DrawList, Frame runs it through BeginFrame, Submit, EndFrame
 * and ReadPixels, and ExpectPixel compares colours with a tolerance. The canvas is taller than the
 * output, so expected positions must first be mapped through the scale and the side bars. Frame
 * also keeps the statistics of the last frame for tests that count draws.
 */
#include <gtest/gtest.h>

#include "SdlTestSupport.h"

namespace Tovalen::Engine::Backend::Sdl::Test {
namespace {
using Render::Color;
using Render::DrawList;
using Render::Image;
using Render::Rect;
using Render::Vec2;

constexpr Color kClear{0.1f, 0.1f, 0.3f, 1};
// kClear in bytes: 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5, both rounded up.
constexpr Rgb kClearRgb{26, 26, 77};

// Corners run round the rectangle from the top left. Texture 0 means plain colour.
void Quad(DrawList& list, Rect r, Color c, Render::TextureId texture = 0,
          Render::BlendMode blend = Render::BlendMode::Blend) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    list.AddQuad(texture, blend, corners, c);
}

// A 100x200 canvas into a 100x100 output: scale 0.5, bars 25 pixels wide on
// each side. Canvas (x, y) lands at output (25 + x/2, y/2).
class SdlRendererTest : public ::testing::TestWithParam<RenderDriver> {
protected:
    // Skipping and failing both keep gtest from running the body, so R() can dereference the
    // renderer unchecked.
    void SetUp() override {
        target_ = MakeTarget(GetParam(), 100, 100);
        if (!target_.renderer) {
            if (GetParam() == RenderDriver::Gles2) GTEST_SKIP() << "GLES2 does not start on this machine";
            FAIL() << "the software renderer must always start";
        }
    }
    SdlRenderer& R() { return *target_.renderer; }
    Image Frame(const DrawList& list, Color clear = kClear) {
        R().BeginFrame(100, 200, clear);
        R().Submit(list);
        stats_ = R().EndFrame();
        Image image;
        EXPECT_TRUE(R().ReadPixels(image));
        return image;
    }
    void ExpectPixel(const Image& image, int x, int y, Rgb want, int tolerance = 6) {
        const Rgb got = PixelAt(image, x, y);
        EXPECT_TRUE(Near(got, want, tolerance))
            << R().DriverName() << " at " << x << "," << y << ": " << ToString(got) << " want " << ToString(want);
    }

    // HeadlessTarget declares its renderer after its platform, so the renderer is destroyed first.
    HeadlessTarget target_;
    Render::FrameStats stats_;
};

TEST_P(SdlRendererTest, LetterboxesTheCanvasAndKeepsTheBarsClear) {
    DrawList list;
    Quad(list, {0, 0, 100, 200}, {0.5f, 0.5f, 0.5f, 1});
    Quad(list, {0, 0, 100, 100}, {1, 0, 0, 1});
    // Maps to output x 0 to 25, y 75 to 100, so without clipping to the canvas it would turn the
    // bar pixel (10, 87) green.
    Quad(list, {-50, 150, 50, 50}, {0, 1, 0, 1});  // outside the canvas: must not paint the bar
    const Image image = Frame(list);
    ASSERT_EQ(image.width, 100);
    ASSERT_EQ(image.height, 100);
    ExpectPixel(image, 5, 50, kClearRgb);
    ExpectPixel(image, 95, 50, kClearRgb);
    ExpectPixel(image, 10, 87, kClearRgb);
    ExpectPixel(image, 50, 25, {255, 0, 0});
    ExpectPixel(image, 50, 75, {128, 128, 128});
    EXPECT_EQ(image.rgba[3], 255);

    // The same frame drawn at another size lands at the same canvas places.
    Image small;
    // No list is submitted again, so the last frame must still be there to redraw. At 50x50 the
    // scale is 0.25 and the bars are 12.5 wide: pixel (25, 12) is canvas (50, 48), in the red
    // half.
    ASSERT_TRUE(R().RenderImage(50, 50, small));
    ASSERT_EQ(small.width, 50);
    ExpectPixel(small, 2, 25, kClearRgb);
    ExpectPixel(small, 25, 12, {255, 0, 0});
    ExpectPixel(small, 25, 37, {128, 128, 128});
    // Read-back does not disturb the window's own read-back.
    Image again;
    ASSERT_TRUE(R().ReadPixels(again));
    ExpectPixel(again, 50, 25, {255, 0, 0});
}

TEST_P(SdlRendererTest, ClipCutsAtTheMaskEdge) {
    DrawList list;
    list.PushClip({0, 100, 100, 100});
    Quad(list, {0, 0, 100, 200}, {0, 1, 0, 1});
    list.PopClip();
    const Image image = Frame(list);
    ExpectPixel(image, 50, 25, kClearRgb);
    // The clip edge at canvas y 100 is output row 50; rows 48 and 52 lie close on either side but
    // leave room for rounding.
    ExpectPixel(image, 50, 48, kClearRgb);
    ExpectPixel(image, 50, 52, {0, 255, 0});
    ExpectPixel(image, 50, 95, {0, 255, 0});
}

TEST_P(SdlRendererTest, VertexAlphaBlendsAndAdditiveAdds) {
    DrawList list;
    Quad(list, {0, 0, 100, 100}, {1, 1, 1, 0.5f});
    Quad(list, {0, 100, 100, 100}, {0.25f, 0.25f, 0.25f, 1});
    Quad(list, {0, 100, 100, 100}, {0.5f, 0, 0, 1}, 0, Render::BlendMode::Additive);
    const Image image = Frame(list, {0, 0, 0, 1});
    ExpectPixel(image, 50, 25, {128, 128, 128});
    // 0.25 + 0.5 = 0.75 gives about 192 in red, while green and blue stay at 64. Ordinary blending
    // at alpha 1 would have replaced them with 0.
    ExpectPixel(image, 50, 75, {192, 64, 64});
}

TEST_P(SdlRendererTest, TexturesAreSampledTintedAndCounted) {
    Image checker{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    Image white{1, 1, {255, 255, 255, 255}};
    const auto tex = R().CreateTexture(checker);
    const auto tint = R().CreateTexture(white);
    ASSERT_NE(tex, 0u);
    ASSERT_NE(tint, 0u);
    // An empty image yields 0, the same id that Quad uses for plain colour.
    EXPECT_EQ(R().CreateTexture(Image{}), 0u);
    const auto gone = R().CreateTexture(white);
    R().DestroyTexture(gone);

    DrawList list;
    Quad(list, {0, 0, 100, 100}, {1, 1, 1, 1}, tex);
    Quad(list, {0, 100, 50, 100}, {1, 0.5f, 0, 1}, tint);
    Quad(list, {50, 100, 50, 100}, {0.2f, 0.2f, 0.2f, 1});
    Quad(list, {50, 100, 50, 100}, {1, 1, 1, 1}, gone);  // skipped, never drawn or crashed on
    const Image image = Frame(list);
    // Texel centres of the 2x2 stretched over 50x50 output pixels.
    ExpectPixel(image, 37, 12, {255, 0, 0}, 12);
    ExpectPixel(image, 62, 12, {0, 255, 0}, 12);
    ExpectPixel(image, 37, 37, {0, 0, 255}, 12);
    ExpectPixel(image, 62, 37, {255, 255, 255}, 12);
    ExpectPixel(image, 37, 75, {255, 128, 0});
    ExpectPixel(image, 62, 75, {51, 51, 51});
    // Four quads were listed, but the one with the destroyed texture counts for nothing: three
    // draws of two triangles each.
    EXPECT_EQ(stats_.drawCalls, 3u);
    EXPECT_EQ(stats_.triangles, 6u);
}

// Anything but Software is labelled Gles2. gtest rejects duplicate names, so another driver in the
// list below needs its own label here.
std::string DriverLabel(const ::testing::TestParamInfo<RenderDriver>& info) {
    return info.param == RenderDriver::Software ? "Software" : "Gles2";
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlRendererTest, ::testing::Values(RenderDriver::Software, RenderDriver::Gles2),
                         DriverLabel);

}  // namespace
}  // namespace Tovalen::Engine::Backend::Sdl::Test
