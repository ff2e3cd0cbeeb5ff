// The liquid renderer: tilt maths, the per-frame rise and drain, the
// parameters it writes, and what its drawing routine puts on the canvas.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Fluid.h"
#include "Game/FluidDraw.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Game {
namespace {

using Engine::Color;

// Share of the tube's height that a full set of layers fills. With a capacity of 4, one layer is
// 0.86 / 4 = 0.215 high.
constexpr float kFactor = 0.86f;

struct FluidRig {
    Engine::Scene scene;
    Engine::Node& node = scene.CreateNode("Fluid");
    Fluid* fluid = nullptr;
    int rainbow = 0;

    explicit FluidRig(Engine::Vec2 size = {100, 200}, bool use3D = false) {
        node.SetSize(size);
        FluidEnv env;
        // Reads the field at call time through this, so a test can set rainbow after construction
        // but must do so before the call that writes the material. The rig has to stay where it
        // was built.
        env.rainbowColorId = [this] { return rainbow; };
        // A fixed clock, which makes the wobble's start time exactly 1.
        env.gameTime = [] { return 1.0; };
        fluid = &node.AddComponent<Fluid>(env, size);
        fluid->use3D = use3D;
    }
    // Ids run from the bottom layer to the top one, so infos.back() is the layer that pours first.
    static std::vector<FluidInfo> Layers(std::initializer_list<int> ids, int split = 4) {
        std::vector<FluidInfo> out;
        for (int id : ids) out.push_back({id, Color{0.2f * id, 0.5f, 0.3f, 1}, kFactor / split});
        return out;
    }
    void Init(std::initializer_list<int> ids, int split = 4) {
        fluid->InitInfos(Layers(ids, split), split, kFactor, 0.04f / split);
    }
    // Steps the fluid at 60 frames a second and returns the number of updates made, counting from
    // 1. Reaching the limit gives -1, which no expected frame count equals, so a stuck pour fails
    // instead of hanging.
    int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            fluid->Update(1.0f / 60);
            if (done()) return i;
        }
        return -1;
    }
};

TEST(FluidTest, CriticalAngleFollowsTheFillHeight) {
    FluidRig rig({100, 200});  // ratio 2
    struct Case {
        float h;
        float degrees;
    };
    // From half full up, the tangent is 2 * ratio * (1 - h): at 0.75 that is 1, or 45 degrees.
    // Below half the liquid is a wedge that no longer covers the bottom, and the tangent is ratio
    // / (2h): at 0.25 that is 4, or 75.96 degrees. Both give 2 at one half.
    for (const Case c : {Case{0, 90}, Case{0.5f, 63.4349f}, Case{0.25f, 75.9638f}, Case{0.75f, 45}}) {
        EXPECT_NEAR(rig.fluid->GetCriticalAngleWithHeight(c.h), c.degrees, 1e-3) << "h " << c.h;
    }
}

TEST(FluidTest, LiquidReachesTheLipOnlyPastTheCriticalAngle) {
    FluidRig rig({100, 200});
    const float critical = rig.fluid->GetCriticalAngleWithHeight(0.5f);
    for (float sign : {1.0f, -1.0f}) {
        rig.fluid->SetTubeSkewAngle(sign * (critical - 0.5f));
        EXPECT_FALSE(rig.fluid->CheckFluidIsToTop(0.5f));
        rig.fluid->SetTubeSkewAngle(sign * (critical + 0.5f));
        EXPECT_TRUE(rig.fluid->CheckFluidIsToTop(0.5f));
    }
}

TEST(FluidTest, TiltIsRoundedToHundredthsHalfToEven) {
    FluidRig rig;
    rig.fluid->SetTubeSkewAngle(12.345678f);
    EXPECT_FLOAT_EQ(rig.fluid->TubeSkewAngle(), 12.35f);
    // 0.125 and 0.0625 are exact in binary, so these are true ties; rounding half up would give
    // 0.13 and 0.063.
    EXPECT_FLOAT_EQ(RoundHalfEven(0.125f, 2), 0.12f);
    EXPECT_FLOAT_EQ(RoundHalfEven(0.0625f, 3), 0.062f);
}

TEST(FluidTest, OneLayerRisesAndDrainsInTheFramesTheStepGives) {
    for (int split : {3, 4, 6, 8}) {
        FluidRig rig;
        rig.Init({1}, split);
        const float full = kFactor / static_cast<float>(split);
        const float step = 0.04f / static_cast<float>(split);
        // Rising: the layer grows by one step a frame until it is within 0.001
        // of full, and is set full on the frame after.
        const int growFrames = static_cast<int>(std::ceil((full - 0.001f) / step - 1e-4f));
        // For capacity 4 the step is 0.01 and (0.215 - 0.001) / 0.01 = 21.4, so 22 frames grow the
        // layer and the 23rd sets it full and reports it.
        rig.fluid->addHeight = full;
        rig.fluid->AddInfo({2, Color{}, full});
        int risen = 0;
        rig.fluid->onInFinish = [&] { ++risen; };
        const int rise = rig.FramesUntil([&] { return risen > 0; });
        EXPECT_EQ(rise, growFrames + 1) << "capacity " << split;
        EXPECT_EQ(rig.fluid->action, PourAction::None);
        EXPECT_FLOAT_EQ(rig.fluid->infos.back().height, full);

        // Draining from the bottom needs no tilt: one step a frame until the
        // layer is below one step.
        int started = 0, finished = 0;
        rig.fluid->onOutStart = [&] { ++started; };
        rig.fluid->onOutFinish = [&] { ++finished; };
        rig.fluid->OnStartPourBottom(1);
        const int drain = rig.FramesUntil([&] { return finished > 0; });
        // Each frame's height is rounded to 0.001; the layer goes once it is below one step.
        int expected = 0;
        // For capacity 4 the height runs 0.215, 0.205 and so on down to 0.015, which is 21 passes;
        // the 0.005 left is less than a step. Step and layer both shrink with capacity, so the
        // count hardly changes.
        for (double h = full; h >= step; h = std::nearbyint((h - step) * 1000) / 1000) ++expected;
        EXPECT_EQ(drain, expected) << "capacity " << split;
        EXPECT_NEAR(drain, kFactor / 0.04f, 2) << "about 21 frames whatever the capacity";
        EXPECT_EQ(started, 1);
        EXPECT_EQ(rig.fluid->infos.size(), 1u);
        EXPECT_EQ(rig.fluid->infos[0].colorId, 2);
    }
}

TEST(FluidTest, TopDrainWaitsForTheLipAndStopsAtTheStopIndex) {
    FluidRig rig({100, 400});
    rig.Init({1, 2, 2});
    int started = 0, finished = 0;
    rig.fluid->onOutStart = [&] { ++started; };
    rig.fluid->onOutFinish = [&] { ++finished; };
    rig.fluid->OnStartPour(5);  // more than the top run holds
    // The index of the layer just under the top run, where the drain must stop although 5 were
    // asked for.
    EXPECT_EQ(rig.fluid->stopPourFluidIdx, 0);
    rig.fluid->Update(1.0f / 60);
    EXPECT_EQ(started, 0) << "upright: nothing pours";
    // The tilt stays fixed for the whole drain, so it must exceed the critical angle of the lowest
    // level reached. With ratio 4 and one layer of 0.215 left, that is about 83.9 degrees.
    rig.fluid->SetTubeSkewAngle(-89);
    rig.FramesUntil([&] { return finished > 0; });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(rig.fluid->infos.size(), 1u) << "the run of 2 drained, the layer below stays";
    EXPECT_EQ(rig.fluid->infos[0].colorId, 1);
    EXPECT_EQ(rig.fluid->action, PourAction::None);
}

TEST(FluidTest, RunLengthsOfTheDrawnLayers) {
    FluidRig rig;
    rig.Init({3, 3, 1, 1});
    EXPECT_EQ(rig.fluid->GetTopSameColorNum(), 2);
    EXPECT_EQ(rig.fluid->GetBottomSameColorNum(), 2);
    rig.Init({3});
    EXPECT_EQ(rig.fluid->GetTopSameColorNum(), 1);
    // A lone layer counts as the top run and not as a bottom run as well.
    EXPECT_EQ(rig.fluid->GetBottomSameColorNum(), 0);
    rig.Init({});
    EXPECT_EQ(rig.fluid->GetTopSameColorNum(), 0);
}

TEST(FluidTest, MaterialCarriesColoursHeightsAndTheRainbowMask) {
    FluidRig rig;
    rig.rainbow = 2;
    rig.Init({1, 2, 3});
    const auto& m = *rig.fluid->GetMaterial();
    // The arrays keep eight entries whatever the number of layers; unused entries are zero, as the
    // mask and the fourth height show.
    ASSERT_EQ(m.GetColorArray("_Colors").size(), 8u);
    EXPECT_EQ(m.GetColorArray("_Colors")[0].a, 1.0f);
    EXPECT_EQ(m.GetFloatArray("_UseTextureMask"), (std::vector<float>{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(m.GetVectorArray("_Heights")[2].x, kFactor / 4);
    EXPECT_FLOAT_EQ(m.GetVectorArray("_Heights")[3].x, 0);
    EXPECT_EQ(m.GetFloat("_WaveType", -1), 0);
    EXPECT_EQ(m.GetFloat("_TopLayerFade", -1), 1);
    // The top layer fades as it drains away.
    rig.fluid->OnStartPour(1);
    // A tenth of a full layer is left, which gives a fade of one half. The height is changed
    // behind the fluid's back and no Update follows, so SetTubeSkewAngle is what writes the new
    // fade to the material.
    rig.fluid->infos.back().height = 0.1f * kFactor / 4;
    rig.fluid->SetTubeSkewAngle(5);
    EXPECT_EQ(m.GetFloat("_WaveType"), 2);
    EXPECT_NEAR(m.GetFloat("_TopLayerFade"), 0.5f, 1e-4);
}

TEST(FluidTest, WobbleOnlyInTheThreeDLook) {
    FluidRig flat({100, 200}, false);
    flat.fluid->PlaySurfaceWobble(0.7f);
    EXPECT_EQ(flat.fluid->wobbleStrength, 0);
    EXPECT_FALSE(flat.fluid->GetMaterial()->HasFloat("_WobbleStrength"));

    FluidRig deep({100, 200}, true);
    deep.fluid->PlaySurfaceWobble(0.5f);
    deep.fluid->PlaySurfaceWobble(0.45f);  // a weaker one does not lower it
    EXPECT_FLOAT_EQ(deep.fluid->wobbleStrength, 0.5f);
    EXPECT_FLOAT_EQ(deep.fluid->GetMaterial()->GetFloat("_WobbleStartTime"), 1.0f);
    deep.fluid->Update(0.5f);
    EXPECT_NEAR(deep.fluid->wobbleStrength, 0.2f, 1e-5);
    EXPECT_NEAR(deep.fluid->GetMaterial()->GetFloat("_WobbleStrength"), 0.2f, 1e-5);
}

// Where the drawing routine puts the liquid: the mean of its vertices on the
// canvas, against the tube's own bottom and top.
struct Drawn {
    Engine::Vec2 centroid;
    Engine::Vec2 bottom, top;  // canvas points of the node's bottom and top centre
    size_t vertices = 0;
    float surfaceSpan = 0;  // width of the liquid's highest points: a level surface is wide
};

// Draws one red layer of the given fill and measures it on the canvas. No frame is stepped, so the
// fill stays as given.
Drawn DrawAt(float rotation, float fill, bool nested = false, bool draining = false) {
    FluidRig rig({100, 400});
    rig.node.SetAnchoredPosition({0, 0});  // the canvas centre
    rig.node.SetRotation(rotation);
    if (nested) {
        // As in a cup: the tube turned about a corner pivot, the liquid in a
        // bottom-anchored mask.
        Engine::Node& tube = rig.scene.CreateNode("Tube");
        tube.SetSize({130, 404});
        tube.SetPivot({0.02f, 0.995f});
        tube.SetRotation(rotation);
        Engine::Node& mask = rig.scene.CreateNode("Mask", &tube);
        mask.SetAnchors({0.5f, 0}, {0.5f, 0});
        mask.SetPivot({0.5f, 0});
        // The mask starts 4 above the tube's bottom and is 400 high, so it ends level with the
        // tube's top at 404.
        mask.SetAnchoredPosition({0, 4});
        mask.SetSize({100, 400});
        rig.node.SetParent(&mask, false);
        // The tube now carries the rotation; keeping it on the liquid too would turn it twice.
        rig.node.SetRotation(0);
        // Stretched anchors with no size delta make the liquid fill the mask, 100 by 400 as when
        // it stands alone.
        rig.node.SetAnchors({0, 0}, {1, 1});
        rig.node.SetSizeDelta({0, 0});
    }
    rig.fluid->InitInfos({{1, Color{1, 0, 0, 1}, fill}}, 4, kFactor, 0.01f);
    // The fluid is told the tilt separately from the node's rotation, and the two must agree for
    // the surface to come out level.
    rig.fluid->SetTubeSkewAngle(rotation);
    // Sets the wave type a pour uses without starting one, so no liquid is lost.
    if (draining) rig.fluid->GetMaterial()->SetFloat("_WaveType", 2);
    rig.fluid->GetMaterial()->drawRoutine = DrawFluidMaterial;
    Engine::Render::DrawList list;
    rig.scene.BuildDrawList(list);
    Drawn d;
    for (const auto& v : list.Vertices()) {
        d.centroid.x += v.position.x;
        d.centroid.y += v.position.y;
    }
    d.vertices = list.Vertices().size();
    // With nothing drawn the centroid stays at zero and the span is meaningless, so callers check
    // the vertex count first.
    if (d.vertices) d.centroid = {d.centroid.x / d.vertices, d.centroid.y / d.vertices};
    // Canvas y points down, so the highest point has the smallest y. A level surface has both ends
    // within half a unit of it; a sloping one would have a single corner there and a span near
    // zero.
    float topY = 1e9f;
    for (const auto& v : list.Vertices()) topY = std::min(topY, v.position.y);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list.Vertices())
        if (v.position.y < topY + 0.5f) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
        }
    d.surfaceSpan = maxX - minX;
    const Engine::Affine m = rig.scene.CanvasFromWorld() * rig.node.WorldMatrix();
    // Local y points up, so r.y is the bottom edge, the reverse of the canvas.
    const Engine::Rect r = rig.node.LocalRect();
    d.bottom = m.Apply({r.x + r.w / 2, r.y});
    d.top = m.Apply({r.x + r.w / 2, r.y + r.h});
    return d;
}

TEST(FluidDrawTest, LiquidLiesAtTheLowEndOfATiltedTube) {
    // At a fill of 0.2 and ratio 4 the lip is reached at about 84.3 degrees, so 83.3 is steep but
    // still short of pouring.
    for (float rotation : {0.0f, 30.0f, -30.0f, 75.0f, -75.0f, 83.3f}) {
      for (int variant = 0; variant < 3; ++variant) {
        const bool nested = variant == 1;
        SCOPED_TRACE(variant == 0 ? "alone" : variant == 1 ? "in a cup" : "draining, with its wave");
        const Drawn d = DrawAt(rotation, 0.2f, nested, variant == 2);
        ASSERT_GT(d.vertices, 0u);
        // Nearer the tube's bottom than its top, and (canvas y down) never
        // above the tube's middle.
        const auto dist = [](Engine::Vec2 a, Engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
        EXPECT_LT(dist(d.centroid, d.bottom), dist(d.centroid, d.top)) << "rotation " << rotation;
        // Alone, the liquid is centred on the canvas at y 960. In a cup it swings about the tube's
        // corner pivot, so its middle lies elsewhere.
        if (!nested) {
            EXPECT_GT(d.centroid.y, 960 - 1) << "rotation " << rotation;
        }
        // The wave bends the surface, so the level check does not apply to it. Upright, a level
        // surface is 100 wide, which leaves 40 a loose bound.
        if (variant != 2) {
            EXPECT_GT(d.surfaceSpan, 40) << "rotation " << rotation << ": the surface is not level";
        }
      }
    }
}

TEST(FluidDrawTest, SymbolsFollowTheColourIds) {
    EXPECT_EQ(SymbolFor(1), ColorSymbol::Circle);
    EXPECT_EQ(SymbolFor(12), ColorSymbol::Cross);
    // Ids start at 1 and the symbols repeat after twelve, so 13 shares its symbol with 1.
    EXPECT_EQ(SymbolFor(13), ColorSymbol::Circle);
}

}  // namespace
}  // namespace Tovalen::Game
