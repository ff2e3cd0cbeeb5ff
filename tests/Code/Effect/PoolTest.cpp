// The object pool: reuse before building, the spawn and despawn notices, and
// the shared instance per tag type.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "Util/Pool.h"

namespace Tovalen::Effect::Testing {
namespace {

using Engine::Node;
using Plugin::Util::IPoolObject;
using Plugin::Util::Pool;

// Counts the pool's notices on an instance's child.
struct Counter final : Engine::Component, IPoolObject {
    using Component::Component;
    int spawns = 0, despawns = 0;
    void OnPoolSpawn() override { ++spawns; }
    void OnPoolDespawn() override { ++despawns; }
};

TEST_F(EffectFixture, APoolReusesWhatItTookBackAndTellsTheInstance) {
    Node& home = scene.CreateNode("Pool");
    auto& pool = home.AddComponent<Pool<>>(*assets);
    Node* a = pool.Spawn("Effect/Eff_Star", Engine::Vec2{10, 20}, 45.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->WorldPosition().x, 10, 1e-3);
    EXPECT_EQ(a->Rotation(), 45);
    // The counter joins the instance after its first spawn, so that spawn goes uncounted and the
    // reuse below brings spawns to 1.
    Counter& c = scene.CreateNode("Part", a).AddComponent<Counter>();

    // The first call sends the despawn notice to the child; the two refused calls must send none,
    // or despawns would pass 1.
    EXPECT_TRUE(pool.Despawn(*a));
    EXPECT_FALSE(pool.Despawn(*a));      // already back
    EXPECT_FALSE(pool.Despawn(target));  // never the pool's
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &home);
    EXPECT_EQ(c.despawns, 1);

    Node* again = pool.Spawn("Effect/Eff_Star");
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &scene.Root());
    EXPECT_EQ(c.spawns, 1);
    Node* b = pool.Spawn("Effect/Eff_Star");
    Node* coin = pool.Spawn("Effect/Eff_Coin");
    EXPECT_NE(b, a);
    EXPECT_EQ(*pool.TemplateOf(*coin), "Effect/Eff_Coin");
    EXPECT_EQ(pool.Spawn("Effect/Nowhere"), nullptr);

    // Both stars, a and b, are out here, so two become idle; the coin comes from another template
    // and stays out.
    pool.DespawnAll("Effect/Eff_Star");
    EXPECT_EQ(pool.SpawnedCount("Effect/Eff_Star"), 0u);
    EXPECT_EQ(pool.DespawnedCount("Effect/Eff_Star"), 2u);
    EXPECT_EQ(pool.SpawnedCount("Effect/Eff_Coin"), 1u);

    // An instance destroyed behind the pool's back is forgotten, not reused.
    b->Destroy();
    scene.FlushDestroyed();
    EXPECT_EQ(pool.DespawnedCount("Effect/Eff_Star"), 1u);
    // With b gone, a is the one idle star left, so the exact pointer can be expected.
    EXPECT_EQ(pool.Spawn("Effect/Eff_Star"), a);

    // Handles can be checked after their nodes are gone, unlike the pointers, so they are taken
    // before the clean. Both nodes are out at this point, so Clean(true) has to destroy spawned
    // instances too.
    const Engine::NodeHandle ha = a->Handle(), hc = coin->Handle();
    pool.Clean(true);
    scene.FlushDestroyed();
    EXPECT_FALSE(scene.IsAlive(ha));
    EXPECT_FALSE(scene.IsAlive(hc));
    EXPECT_EQ(pool.SpawnedCount("Effect/Eff_Coin"), 0u);
}

TEST_F(EffectFixture, TheSharedPoolOfATagIsTheLastMadeUntilItGoes) {
    // A tag local to this test gives a Pool type no other test can create, so its instance starts
    // null whatever ran before.
    struct Tag {};
    EXPECT_EQ(Pool<Tag>::Instance(), nullptr);
    Node& first = scene.CreateNode("A");
    Node& second = scene.CreateNode("B");
    auto& a = first.AddComponent<Pool<Tag>>(*assets);
    EXPECT_EQ(Pool<Tag>::Instance(), &a);
    auto& b = second.AddComponent<Pool<Tag>>(*assets);
    EXPECT_EQ(Pool<Tag>::Instance(), &b);
    // The older pool goes first: clearing the shared pointer without checking whose it is would
    // leave null while b still lives.
    first.Destroy();
    scene.FlushDestroyed();
    EXPECT_EQ(Pool<Tag>::Instance(), &b);            // destroying another leaves it
    EXPECT_EQ(EffectPool::Instance(), &fx->Pool());  // other tags have their own
    second.Destroy();
    scene.FlushDestroyed();
    EXPECT_EQ(Pool<Tag>::Instance(), nullptr);
}

}  // namespace
}  // namespace Tovalen::Effect::Testing
