// Pooled effects, the star and coin flights and the layer shatter, timed on
// frames of unscaled time.
#include <gtest/gtest.h>

#include "Effect/AutoDespawn.h"
#include "EffectFixture.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/ParticleEmitter.h"

namespace Tovalen::Effect::Testing {
namespace {

using Engine::Node;
using Engine::Vec2;

// Slack for positions, in canvas units.
constexpr float kTol = 0.5f;

// GoEffList holds handles, which the scene turns into nodes.
Node* Instance(EffectFixture& f, Engine::NodeHandle h) { return f.scene.Resolve(h); }

TEST_F(EffectFixture, StarsScatterStaggerFlyInAndLandWithASoundAndAPulseEach) {
    const Vec2 start{200, 300};
    // The first star scatters for 0.2 s and flies for 1 s, landing at 1.2 s. Each next one runs
    // 0.05 s later, so the third sets off at 0.1 s and lands at 1.3 s.
    fx->StarCollect(3, start, target, nullptr, 1.0f, true, 0.2f, 0.5f, 0.25f);
    ASSERT_EQ(Flying(EffectManager::Eff_Star), 3u);
    ASSERT_EQ(fx->GoEffList().size(), 3u);
    Node* first = Instance(*this, fx->GoEffList()[0]);
    Node* last = Instance(*this, fx->GoEffList()[2]);
    EXPECT_NEAR(first->WorldPosition().x, start.x, kTol);

    Seconds(0.1);  // the last sets off only now
    EXPECT_NEAR(last->WorldPosition().x, start.x, kTol);
    Seconds(0.1);  // the first has scattered
    const Vec2 scatter = first->WorldPosition();
    EXPECT_LE(std::abs(scatter.x - start.x), 0.5f * EffectManager::kViewUnit);
    EXPECT_LE(std::abs(scatter.y - start.y), 0.25f * EffectManager::kViewUnit);
    EXPECT_NE(scatter.x, start.x);

    Seconds(0.5);  // half the flight: ease in-quad has covered a quarter of the way
    const Vec2 end = target.WorldPosition();
    EXPECT_NEAR(first->WorldPosition().x, scatter.x + (end.x - scatter.x) * 0.25f, kTol);
    EXPECT_NEAR(first->WorldPosition().y, scatter.y + (end.y - scatter.y) * 0.25f, kTol);

    Seconds(0.5 - kFrame);  // 1.2 s less a frame: nothing has landed
    EXPECT_EQ(Flying(EffectManager::Eff_Star), 3u);
    EXPECT_EQ(audio.Count("Get_Star"), 0);
    // One frame separates no landing from the first, which pins the flight time to the frame.
    Frames(1);
    EXPECT_EQ(Flying(EffectManager::Eff_Star), 2u);
    EXPECT_EQ(audio.Count("Get_Star"), 1);
    Seconds(0.05);
    EXPECT_EQ(audio.Count("Get_Star"), 2);
    Seconds(0.05);
    EXPECT_EQ(Flying(EffectManager::Eff_Star), 0u);
    // Landed stars wait in the pool and are not destroyed.
    EXPECT_EQ(fx->Pool().DespawnedCount(EffectManager::Eff_Star), 3u);
    EXPECT_EQ(audio.Count("Get_Star"), 3);

    Seconds(0.2);  // the last pulse is at its peak
    // The third star landed at 1.3 s, so its pulse peaks at 1.5 s and ends at 1.7 s. The pulses
    // overlap, being 0.05 s apart, and must still neither add up beyond 1.1 nor leave the target
    // enlarged.
    EXPECT_NEAR(target.LocalScale().x, 1.1f, 1e-4);
    Seconds(0.2);
    EXPECT_NEAR(target.LocalScale().x, 1.0f, 1e-4);

    // The next flight reuses the three instances; the list still names each once.
    fx->StarCollect(3, start, target, nullptr, 1.0f, false);
    // Three were waiting and none is left, so all three were taken again.
    EXPECT_EQ(fx->Pool().DespawnedCount(EffectManager::Eff_Star), 0u);
    EXPECT_EQ(fx->GoEffList().size(), 3u);
    Seconds(1.2);
    EXPECT_EQ(audio.Count("Get_Star"), 3);  // no sound and no pulse without DoScale
    EXPECT_EQ(target.LocalScale().x, 1.0f);
}

TEST_F(EffectFixture, NoStarsMeansNothingSpawnedAndNoSound) {
    for (int count : {0, -2}) {
        fx->StarCollect(count, {0, 0}, target, nullptr, 1.0f, true);
        fx->CoinCollect(count, {0, 0}, target, nullptr, 1.0f, [] { FAIL() << "no coin to land"; });
    }
    // Longer than a whole flight, so a late landing or sound would show.
    Seconds(1.5);
    // Waiting instances are counted as well, so a star that was spawned and put straight back
    // would also fail this.
    EXPECT_EQ(fx->Pool().SpawnedCount(EffectManager::Eff_Star) + fx->Pool().DespawnedCount(EffectManager::Eff_Star),
              0u);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(EffectFixture, CoinsPlayOneSoundAndCallBackOncePerCoinAsEachLands) {
    Node& parent = scene.CreateNode("Centre");
    int landed = 0;
    fx->CoinCollect(
        4, {540, 960}, target, &parent, 0.8f, [&] { ++landed; }, 0.2f, 1, 0.2f);
    // The coin sound belongs to the launch: it is there before any frame has run, and the count is
    // still 1 after all four have landed.
    EXPECT_EQ(audio.Count("Get_Coin"), 1);
    EXPECT_EQ(parent.ChildCount(), 4);
    // Moves scene time only. The trails grow, at 60 particles a second, while the tweens stand
    // still, so the flights below are still timed from the launch.
    scene.Update(0.5f);  // the coins leave a trail
    for (Node* coin : parent.Children())
        EXPECT_GT(coin->Find("Trail")->GetComponent<Engine::ParticleEmitter>()->ParticleCount(), 0);
    Seconds(1.0 - kFrame);
    EXPECT_EQ(landed, 0);
    Frames(1);
    EXPECT_EQ(landed, 1);
    // The coins follow each other by 0.05 s, so the fourth lands 0.15 s after the first.
    Seconds(0.15);
    EXPECT_EQ(landed, 4);
    EXPECT_EQ(Flying(EffectManager::Eff_Coin), 0u);
    EXPECT_EQ(target.LocalScale().x, 1.0f);
    EXPECT_EQ(audio.Count("Get_Coin"), 1);

    // Reused, a coin starts with no trail: the last flight's dust does not
    // reappear where it landed.
    fx->CoinCollect(1, {540, 960}, target, &parent, 0.8f);
    // One child and not five: the landed coins have left the parent.
    ASSERT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(fx->GoEffList().size(), 4u);
    EXPECT_EQ(parent.Child(0)->Find("Trail")->GetComponent<Engine::ParticleEmitter>()->ParticleCount(), 0);
}

TEST_F(EffectFixture, AShatterCallsBackOncePerPieceAndLeavesNothingBehind) {
    Node& content = scene.CreateNode("Layer");
    auto& cover = content.AddComponent<Engine::Image>();
    int calls = 0;
    fx->BoomHide(EffectManager::Hide, content, [&] { ++calls; });
    // The cover turns transparent at once, as the pieces take its place.
    EXPECT_EQ(cover.color.a, 0.0f);
    ASSERT_EQ(content.ChildCount(), 6);
    // Start positions in child order; the loop below pairs them with the pieces by index.
    std::vector<Vec2> from;
    for (Node* piece : content.Children()) {
        const Vec2 p = piece->AnchoredPosition();
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_GE(p.x, -70);
        EXPECT_LE(p.y, 69);
        EXPECT_GE(piece->LocalScale().x, 0.5f);
        EXPECT_LE(piece->LocalScale().x, 1.0f);
        from.push_back(p);
    }
    Seconds(0.3);
    for (int i = 0; i < 6; ++i) {
        Node* piece = content.Child(i);
        // Pieces move straight out from the centre: one that started at x = -50 is now at -90. The
        // fade is linear, so 0.3 s of 0.5 s leaves an alpha of 0.4.
        EXPECT_NEAR(piece->AnchoredPosition().x, from[static_cast<size_t>(i)].x * 1.8f, 1e-3);
        EXPECT_GE(piece->Rotation(), -90);
        EXPECT_LE(piece->Rotation(), 89);
        EXPECT_NEAR(piece->GetComponent<Engine::Image>()->color.a, 0.4f, 1e-3);  // fading over 0.5 s
    }
    EXPECT_EQ(calls, 0);
    Seconds(0.2);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(content.ChildCount(), 0);
    // Time past the end must bring no further calls.
    Seconds(1);
    EXPECT_EQ(calls, 6);
}

TEST_F(EffectFixture, EffectsGoBackToThePoolOnTimeAndReplayTheirBurstWhenReused) {
    Node& anchor = scene.CreateNode("Anchor");
    // With a turned parent, the world position below is right only if the effect is placed in
    // world space and not by a local offset.
    anchor.SetRotation(30);
    const EffectAsset* asset = fx->LoadEffect("Effect/Eff_Burst");
    ASSERT_NE(asset, nullptr);
    // The same pointer comes back, so a path is loaded once and its asset stays in place.
    EXPECT_EQ(fx->LoadEffect("Effect/Eff_Burst"), asset);
    EXPECT_TRUE(asset->autoDespawn);
    // The time comes from the entry for this path in AutoDespawn.json.
    EXPECT_EQ(asset->destroyTime, 0.5f);

    Node* go = fx->PlayEffect("Effect/Eff_Burst", {300, 400}, &anchor);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Parent(), &anchor);
    EXPECT_EQ(go->Rotation(), 0);
    EXPECT_NEAR(go->WorldPosition().x, 300, kTol);
    EXPECT_NEAR(go->WorldPosition().y, 400, kTol);
    // Stays valid through the test because the instance is pooled and reused, not destroyed.
    auto* sparks = go->Find("Sparks")->GetComponent<Engine::ParticleEmitter>();
    // The burst fires on spawning, before any frame has run.
    EXPECT_EQ(sparks->ParticleCount(), 7);
    Seconds(0.5 - kFrame);
    EXPECT_TRUE(go->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(fx->Pool().DespawnedCount("Effect/Eff_Burst"), 1u);

    // Taken back early by hand: the reused instance gets its full half second.
    Node* again = fx->PlayEffect(*asset, {0, 0});
    EXPECT_EQ(again, go);
    // Scene time ages the particles but not the return timer, which has its full 0.5 s left after
    // this.
    scene.Update(0.3f);  // the burst dies down (its particles live 0.2 s)
    EXPECT_EQ(sparks->ParticleCount(), 0);
    Seconds(0.3);
    fx->DeSpawn(*again);
    EXPECT_EQ(fx->PlayEffect(*asset, {0, 0}), go);
    EXPECT_EQ(sparks->ParticleCount(), 7);
    // The first play was cut off at 0.3 s. Had its timer survived, it would fire 0.2 s into this
    // one, so still being active at 0.4 s shows that it was cancelled.
    Seconds(0.4);
    EXPECT_TRUE(go->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(EffectFixture, AnEffectThatDoesNotLoadIsOneLogLineAndNoEffect) {
    Write("Effect/Eff_Broken.json", "{ not json");
    // Removed before any star is spawned, so the layout has not been loaded yet.
    std::filesystem::remove(dir / "Effect/Eff_Star.json");
    Tovalen::Testing::LogCapture log;
    size_t lines = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::string_view path : {"Effect/Eff_Missing", "Effect/Eff_Broken"}) {
            EXPECT_EQ(fx->PlayEffect(path, {0, 0}), nullptr) << path;
            EXPECT_TRUE(log.Has("[EffectManager]", path)) << path;
        }
        fx->StarCollect(2, {0, 0}, target, nullptr, 1.0f, true);
        Seconds(1.2);
        // The first round logs each failure; the second must add nothing, so failed paths are
        // remembered too.
        if (round == 0) lines = log.errors.size();
    }
    EXPECT_EQ(log.errors.size(), lines);  // once per path, whatever the number of tries
    EXPECT_TRUE(log.Has("[EffectManager]", "Eff_Star"));
    EXPECT_TRUE(fx->GoEffList().empty());
    EXPECT_TRUE(audio.played.empty());

    Node& content = scene.CreateNode("Layer");
    int calls = 0;
    // With no pieces the callback does not run at all, so a caller must not depend on it to carry
    // on.
    fx->BoomHide("Prefab/Nope", content, [&] { ++calls; });
    Seconds(1);
    EXPECT_EQ(content.ChildCount(), 0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Tovalen::Effect::Testing
