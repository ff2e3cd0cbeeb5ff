// The shipped effects on real pixels: every layout builds without a
// complaint, and a star is seen leaving its start and reaching the box.
#include <gtest/gtest.h>

#include "EffectStage.h"
#include "TestSupport.h"

namespace Tovalen::Effect::Testing {
namespace {

using Engine::Vec2;

constexpr int kW = 540, kH = 960;  // half the canvas

// Gold pixels within `radius` canvas units of a world point.
int GoldNear(const Engine::Render::Image& image, Vec2 world, float radius) {
    const int cx = static_cast<int>(world.x / 2), cy = static_cast<int>((1920 - world.y) / 2),
              r = static_cast<int>(radius / 2);
    int n = 0;
    for (int y = std::max(0, cy - r); y < std::min(kH, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(kW, cx + r); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
            n += p[0] > 200 && p[1] > 140 && p[2] < 110;
        }
    return n;
}

struct RenderedEffects : testing::Test {
    EffectStage stage;
    void SetUp() override {
        if (!stage.Start()) GTEST_SKIP() << "no off-screen window or software renderer";
    }
    Engine::Render::Image Shot() {
        Engine::Render::Image image;
        EXPECT_TRUE(stage.Capture(kW, kH, image));
        return image;
    }
};

TEST_F(RenderedEffects, EveryShippedEffectBuildsWithoutAComplaint) {
    Tovalen::Testing::LogCapture log;
    for (std::string_view path : {EffectManager::Eff_GameWin, EffectManager::Eff_BottleComplete,
                                  EffectManager::Eff_Star, EffectManager::Eff_Coin}) {
        const EffectAsset* asset = stage.fx->LoadEffect(path);
        ASSERT_NE(asset, nullptr) << path;
        EXPECT_NE(stage.fx->PlayEffect(*asset, {540, 960}), nullptr) << path;
        // Bursts go back by themselves; fliers are taken back as they land.
        const bool burst = path == EffectManager::Eff_GameWin || path == EffectManager::Eff_BottleComplete;
        EXPECT_EQ(asset->autoDespawn, burst) << path;
    }
    Engine::Node& layer = stage.scene->CreateNode("Layer");
    int pieces = 0;
    stage.fx->BoomHide(EffectManager::Hide, layer, [&] { ++pieces; });
    stage.Advance(3);
    Shot();
    EXPECT_EQ(pieces, 6);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(RenderedEffects, AStarIsSeenLeavingItsStartAndReachingTheBox) {
    const Vec2 box = stage.starIcon->WorldPosition();
    const Vec2 from{540, 600};  // below the win panel, clear of its gold title
    // A clean frame first: the box's own icon is gold.
    ASSERT_EQ(GoldNear(Shot(), from, 150), 0);
    const int boxAlone = GoldNear(Shot(), box, 70);

    stage.fx->StarCollect(1, from, *stage.starIcon, stage.centre, 1.0f, true);
    stage.Advance(0.05);
    EXPECT_GT(GoldNear(Shot(), from, 80), 200);
    stage.Advance(0.9);  // nearly in: it has left and is closing on the box
    EXPECT_EQ(GoldNear(Shot(), from, 80), 0);
    stage.Advance(0.2);  // landed: the box is pulsing, larger than alone
    EXPECT_GT(GoldNear(Shot(), box, 70), boxAlone);
    stage.Advance(1.5);  // the pulse is over and the trail has faded
    EXPECT_EQ(GoldNear(Shot(), box, 70), boxAlone);
    EXPECT_EQ(GoldNear(Shot(), from, 150), 0);
}

}  // namespace
}  // namespace Tovalen::Effect::Testing
