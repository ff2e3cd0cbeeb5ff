// The standard pop animations: their steps, when the caller's callback
// runs, real time against the game's time scale, the input block of a close
// and a later animation stopping an earlier one.
#include <gtest/gtest.h>

#include "Tovalen/Engine/UI/UIExtensions.h"
#include "UIFixture.h"

namespace Tovalen::Engine {
namespace {

using Testing::UIFixture;

class UIExtensionsTest : public UIFixture {
protected:
    Node& node = scene.CreateNode("Content");
    float Scale() const { return node.LocalScale().x; }
};

TEST_F(UIExtensionsTest, WindowOpenOvershootsThenSettlesAndItsCallbackRunsAtTheSecondStep) {
    app->GetTime().SetTimeScale(0);  // a paused game still pops its windows
    int called = 0;
    UIExtensions::DoWindowOpen(*ui, node, [&] { ++called; });
    EXPECT_EQ(Scale(), 0);
    Frames(9);  // 0.15 s
    EXPECT_NEAR(Scale(), 1.15f, 1e-4);
    EXPECT_EQ(called, 1);
    Frames(6 + 3);  // back to 1, then up to 1.01
    EXPECT_NEAR(Scale(), 1.01f, 1e-4);
    Frames(6);
    EXPECT_NEAR(Scale(), 1.01f, 1e-4);  // the last settle follows the game's time
    app->GetTime().SetTimeScale(1);
    Frames(4);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4);
    EXPECT_EQ(called, 1);
}

TEST_F(UIExtensionsTest, WindowCloseBlocksInputUntilItEnds) {
    node.SetLocalScale({1, 1});
    bool done = false;
    UIExtensions::DoWindowClose(*ui, node, [&] {
        EXPECT_FALSE(scene.Input().IsBlocked());
        done = true;
    });
    EXPECT_TRUE(scene.Input().IsBlocked());
    Frames(6);
    EXPECT_NEAR(Scale(), 1.15f, 1e-4);
    EXPECT_FALSE(done);
    Frames(6);
    EXPECT_TRUE(done);
    EXPECT_EQ(Scale(), 0);
    EXPECT_FALSE(scene.Input().IsBlocked());
}

TEST_F(UIExtensionsTest, ButtonShowWaitsForItsDelayAndScalesToTheGivenScale) {
    int called = 0;
    UIExtensions::DoButtonShow(*ui, node, [&] { ++called; }, 2.0f, 0.6, 0.5);
    Frames(30);
    EXPECT_EQ(Scale(), 0);
    Frames(12);  // duration/3
    EXPECT_NEAR(Scale(), 2.3f, 1e-4);
    EXPECT_EQ(called, 1);
    Frames(12 + 6 + 6);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4);
}

TEST_F(UIExtensionsTest, ALaterAnimationStopsTheEarlierOneAndItsCallback) {
    bool first = false, second = false;
    UIExtensions::DoItemShow(*ui, node, [&] { first = true; }, 1.0f, 0.4, 0.2);
    Frames(6);
    UIExtensions::DoButtonHide(*ui, node, [&] { second = true; }, 1.0f, 0.2);
    Seconds(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(Scale(), 0);

    // A node destroyed mid-animation: no callback, no crash.
    bool gone = false;
    Node& other = scene.CreateNode("Other");
    UIExtensions::DoWindowOpen(*ui, other, [&] { gone = true; });
    other.Destroy();
    Seconds(1);
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace Tovalen::Engine
