/*
 * Checks the tweens that animate a node through its handle, stepping the TweenManager by hand in
 * sixtieths of a second. The tests cover reaching the end values on time, a node destroyed
 * halfway, and killing tweens by handle.
 */
#include <gtest/gtest.h>

#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Tween/Ease.h"

using namespace Tovalen::Engine;

namespace {

// The node is created from the scene, so scene must stay declared before it.
struct Fixture {
    Scene scene;
    TweenManager tweens;
    Node& node = scene.CreateNode("Box");

    void Frames(int n) {
        for (int i = 0; i < n; ++i) tweens.Step(1.0 / 60.0, 1.0 / 60.0);
    }
};

}  // namespace

TEST(NodeTweens, MoveScaleRotateSizeAndFadeReachTheirEndsOnTime) {
    Fixture f;
    const NodeHandle h = f.node.Handle();
    DoMove(f.tweens, f.scene, h, {100, -50}, 1.0).SetEase(Ease::Linear);
    DoScale(f.tweens, f.scene, h, 2.0f, 0.5);
    DoRotate(f.tweens, f.scene, h, 90, 1.0).SetEase(Ease::Linear);
    DoSize(f.tweens, f.scene, h, {300, 40}, 1.0);
    DoFade(f.tweens, f.scene, h, 0.0f, 1.0);
    // Half a second: the linear one-second tweens are halfway, at 50 and 45 degrees.
    f.Frames(30);
    EXPECT_NEAR(f.node.AnchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(f.node.Rotation(), 45, 1e-3);
    EXPECT_NEAR(f.node.LocalScale().x, 2, 1e-5);  // the half-second tween is done
    f.Frames(30);
    EXPECT_NEAR(f.node.AnchoredPosition().y, -50, 1e-4);
    EXPECT_NEAR(f.node.SizeDelta().x, 300, 1e-3);
    // The test adds no OpacityGroup; DoFade has to supply the one it animates.
    ASSERT_NE(f.node.GetComponent<OpacityGroup>(), nullptr);
    EXPECT_NEAR(f.node.GetComponent<OpacityGroup>()->alpha, 0, 1e-5);
}

TEST(NodeTweens, ADestroyedNodeIsNeverTouchedAndKillUsesTheHandle) {
    Fixture f;
    const NodeHandle h = f.node.Handle();
    bool completed = false;
    DoMove(f.tweens, f.scene, h, {100, 0}, 1.0).OnComplete([&] { completed = true; });
    f.Frames(10);
    f.scene.Destroy(f.node);
    // Destroy and then this flush, so the handle is stale before the tween steps again.
    f.scene.FlushDestroyed();
    f.Frames(60);  // would write through a dangling node if the handle were not checked
    EXPECT_FALSE(completed);
    // Starting a tween on a dead node gives back an empty handle.
    EXPECT_FALSE(DoMove(f.tweens, f.scene, h, {1, 1}, 1.0).Handle());

    Node& other = f.scene.CreateNode("Other");
    DoRotate(f.tweens, f.scene, other.Handle(), 90, 1.0);
    EXPECT_EQ(KillNodeTweens(f.tweens, other.Handle(), true), 1);
    EXPECT_NEAR(other.Rotation(), 90, 1e-5);  // completed on kill
}
