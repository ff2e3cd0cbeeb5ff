// Rectangle transforms, the hierarchy, paths, handles and deferred removal.
#include <gtest/gtest.h>

#include "SceneFakes.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {
namespace {

// One row holds the layout inputs and the rectangle they must give. The root is 1080 by 1920
// units: in the Stretched row a size delta of -40 leaves 1040 by 1880.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect world;  // x, y = bottom-left, canvas units y-up
};

class RectTransform : public testing::TestWithParam<RectCase> {};

// The size is the anchor span in the parent plus the size delta. The pivot sits at the anchor
// point plus the position. BottomBar: width 1080 - 100 = 980 and pivot x 540, so the left edge is
// 540 - 490 = 50.
TEST_P(RectTransform, PlacesTheRectangleInTheParent) {
    const RectCase& c = GetParam();
    Scene scene;
    Node& n = scene.CreateNode("N");
    n.SetAnchors(c.anchorMin, c.anchorMax);
    n.SetPivot(c.pivot);
    n.SetAnchoredPosition(c.position);
    n.SetSizeDelta(c.sizeDelta);
    Vec2 w[4];
    n.WorldCorners(w);
    EXPECT_NEAR(w[0].x, c.world.x, 1e-3);
    EXPECT_NEAR(w[0].y, c.world.y, 1e-3);
    EXPECT_NEAR(w[2].x, c.world.x + c.world.w, 1e-3);
    EXPECT_NEAR(w[2].y, c.world.y + c.world.h, 1e-3);
    EXPECT_NEAR(n.Size().x, c.world.w, 1e-3);
    EXPECT_NEAR(n.Size().y, c.world.h, 1e-3);
}

// In TopLeft the pivot is the node's own top-left corner, at (0 + 10, 1920 - 20) = (10, 1900), so
// the bottom edge lies 50 lower at 1850.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransform,
    testing::Values(
        RectCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 200}, {490, 860, 100, 200}},
        RectCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        RectCase{"TopLeft", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1850, 100, 50}},
        RectCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 120}, {50, 30, 980, 120}},
        RectCase{"OffCentrePivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 100}, {440, 960, 100, 100}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SceneTree, ChildrenFollowTheParentsRotationAndScale) {
    Scene scene;
    Node& parent = scene.CreateNode("P");
    parent.SetRotation(90);  // counter-clockwise: +x turns into +y
    Node& child = scene.CreateNode("C", &parent);
    child.SetAnchoredPosition({100, 0});
    // The parent sits at the canvas centre (540, 960). The child's offset (100, 0) turned by 90
    // degrees is (0, 100), hence (540, 1060).
    EXPECT_NEAR(child.WorldPosition().x, 540, 1e-3);
    EXPECT_NEAR(child.WorldPosition().y, 1060, 1e-3);

    parent.SetRotation(0);
    parent.SetLocalScale({2, 3});
    child.SetAnchoredPosition({100, 10});
    // Each axis scales on its own: 540 + 100 * 2 = 740 and 960 + 10 * 3 = 990.
    EXPECT_NEAR(child.WorldPosition().x, 740, 1e-3);
    EXPECT_NEAR(child.WorldPosition().y, 990, 1e-3);

    // The world point has to go back through the parent's scale: the local offset becomes (100 -
    // 540) / 2 = -220 and (100 - 960) / 3, about -286.7.
    child.SetWorldPosition({100, 100});
    EXPECT_NEAR(child.WorldPosition().x, 100, 1e-3);
    EXPECT_NEAR(child.WorldPosition().y, 100, 1e-3);
}

TEST(SceneTree, SetParentKeepsTheWorldTransformOnRequest) {
    Scene scene;
    Node& a = scene.CreateNode("A");
    a.SetAnchoredPosition({-200, 300});
    a.SetRotation(30);
    a.SetLocalScale({2, 2});
    // Keeping the world matrix under b forces new local values on c: rotation 30 + 10 + 45 = 85
    // and scale 2 / 0.5 = 4. Both parents scale uniformly, so no shear arises that rotation and
    // scale could not express.
    Node& b = scene.CreateNode("B");
    b.SetAnchors({0, 0}, {0, 0});
    b.SetAnchoredPosition({100, 50});
    b.SetRotation(-45);
    b.SetLocalScale({0.5f, 0.5f});
    Node& c = scene.CreateNode("C", &a);
    c.SetAnchoredPosition({40, -70});
    c.SetRotation(10);
    const Affine before = c.WorldMatrix();

    c.SetParent(&b, true);
    ASSERT_EQ(c.Parent(), &b);
    const Affine after = c.WorldMatrix();
    for (auto [x, y] : {std::pair{before.a, after.a}, {before.b, after.b}, {before.c, after.c},
                        {before.d, after.d}, {before.tx, after.tx}, {before.ty, after.ty}})
        EXPECT_NEAR(x, y, 1e-2);

    const Vec2 local = c.AnchoredPosition();
    c.SetParent(&a, false);
    EXPECT_EQ(c.AnchoredPosition(), local);
    EXPECT_NE(c.WorldPosition().x, after.tx);
}

TEST(SceneTree, SetParentRefusesCycles) {
    Testing::LogCapture log;
    Scene scene;
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B", &a);
    // b is already under a, so this would cut both loose from the root in a loop. The call is
    // refused with a log line and leaves both links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), &scene.Root());
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_TRUE(log.Has("[Node]", "inside"));
}

TEST(SceneTree, PathsSiblingOrderAndFind) {
    Scene scene;
    Node& content = scene.CreateNode("Content");
    Node& top = scene.CreateNode("Top", &content);
    Node& level = scene.CreateNode("Level", &top);
    Node& text = scene.CreateNode("Text", &level);
    Node& other = scene.CreateNode("Text", &level);  // same name: the first one is found

    // Paths start below the root, whose name is not part of them, while Node::Find is relative to
    // its node.
    EXPECT_EQ(scene.Find("Content/Top/Level/Text"), &text);
    EXPECT_EQ(content.Find("Top/Level"), &level);
    EXPECT_EQ(scene.Find("Content/Missing/Text"), nullptr);
    EXPECT_EQ(content.Find(""), &content);
    EXPECT_EQ(text.Path(), "Content/Top/Level/Text");

    other.SetAsFirstSibling();
    EXPECT_EQ(scene.Find("Content/Top/Level/Text"), &other);
    EXPECT_EQ(text.SiblingIndex(), 1);
    // An index past the end is clamped: with two children 99 becomes 1. Child() does not clamp and
    // gives null instead.
    other.SetSiblingIndex(99);
    EXPECT_EQ(other.SiblingIndex(), 1);
    EXPECT_EQ(level.Child(0), &text);
    EXPECT_EQ(level.Child(2), nullptr);
}

TEST(SceneTree, ActiveInHierarchyNeedsEveryParent) {
    Scene scene;
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B", &a);
    a.SetActive(false);
    // Switching a parent off leaves the child's own flag alone, so switching the parent back on is
    // enough to restore the child.
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());
    a.SetActive(true);
    EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST(SceneTree, DestroyIsDeferredAndHandlesGoStale) {
    Scene scene;
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B", &a);
    const NodeHandle ha = a.Handle(), hb = b.Handle();
    EXPECT_FALSE(NodeHandle{});
    EXPECT_EQ(scene.Resolve(NodeHandle{}), nullptr);

    // Destroy marks the whole subtree at once, so b reports it without a call of its own, yet
    // handles and paths keep working until Update removes the nodes.
    a.Destroy();
    EXPECT_TRUE(scene.IsAlive(ha));  // still there until the end of the frame
    EXPECT_TRUE(b.IsDestroying());
    EXPECT_EQ(scene.Find("A/B"), &b);
    scene.Update(0.016f);
    EXPECT_FALSE(scene.IsAlive(ha));
    EXPECT_FALSE(scene.IsAlive(hb));
    EXPECT_EQ(scene.Find("A"), nullptr);
    EXPECT_EQ(scene.NodeCount(), 1u);

    // A reused slot gets a new generation: the old handle stays stale.
    Node& c = scene.CreateNode("C");
    EXPECT_FALSE(scene.IsAlive(ha));
    EXPECT_EQ(scene.Resolve(c.Handle()), &c);
    EXPECT_NE(c.Handle(), ha);
    EXPECT_NE(c.Handle(), hb);
}

// Destroys a node (maybe itself) from inside Update and counts its calls.
class Destroyer : public Component {
public:
    // The target is kept as a handle because the node may be gone by a later tick. The counter
    // must stay valid for as long as Update can run.
    Destroyer(Node& node, NodeHandle target, int* calls) : Component(node), target_(target), calls_(calls) {}
    void Update(float) override {
        ++*calls_;
        // Resolve gives null for an empty or stale handle. On the second tick A's target B is
        // gone, so A just counts.
        if (Node* t = GetNode().GetScene().Resolve(target_)) t->Destroy();
        // This also runs after the component has destroyed its own node. It relies on the deferred
        // removal, which keeps GetNode() valid here.
        GetNode().GetScene().CreateNode("MadeDuringUpdate");
    }

private:
    NodeHandle target_;
    int* calls_;
};

TEST(SceneTree, RemovalsDuringUpdateWaitForTheEndOfTheTick) {
    Scene scene;
    int first = 0, second = 0, third = 0;
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B");
    Node& c = scene.CreateNode("C");
    // A destroys B before B's turn: B is skipped. C destroys itself. The
    // node made during the update waits for the next tick.
    a.AddComponent<Destroyer>(b.Handle(), &first);
    b.AddComponent<Destroyer>(NodeHandle{}, &second);
    c.AddComponent<Destroyer>(c.Handle(), &third);
    scene.Update(0.016f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // marked for removal before its turn: skipped
    EXPECT_EQ(third, 1);
    EXPECT_EQ(scene.Find("B"), nullptr);
    EXPECT_EQ(scene.Find("C"), nullptr);
    EXPECT_NE(scene.Find("MadeDuringUpdate"), nullptr);
    scene.Update(0.016f);
    EXPECT_EQ(first, 2);
}

TEST(SceneTree, RootCannotBeDestroyed) {
    Testing::LogCapture log;
    Scene scene;
    scene.Root().Destroy();
    // Flushing at once shows that the root was refused, not merely queued for removal.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.NodeCount(), 1u);
    EXPECT_TRUE(log.Has("[Scene]", "root"));
}

}  // namespace
}  // namespace Tovalen::Engine
