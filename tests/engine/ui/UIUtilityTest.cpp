// The background fitter, the keep-alive marker and the sprite look-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/UI/BackgroundScaler.h"
#include "Tovalen/Engine/UI/DontDestroyThis.h"
#include "UIFixture.h"

namespace Tovalen::Engine {
namespace {

using Testing::UIFixture;
using Tovalen::Testing::LogCapture;

TEST(BackgroundScaler, CoversTheViewByTheLargerRatioThenAppliesItsOwnScaleAndOffset) {
    Scene scene;
    Node& bg = scene.CreateNode("Wallpaper");
    Image& img = bg.AddComponent<Image>();
    img.sprite.texture = 1;
    img.sprite.size = {256, 512};
    BackgroundScaler& fit = bg.AddComponent<BackgroundScaler>();
    fit.scale = {1, 1.1f};
    fit.offset = {0, 40};
    ASSERT_TRUE(fit.Fit());
    // The view is 1080 by 1920: 1080 / 256 = 4.21875 beats 1920 / 512 = 3.75, so both axes start
    // from 4.21875 and no edge stays bare. The component's own scale then makes y 4.21875 * 1.1 =
    // 4.640625.
    EXPECT_FLOAT_EQ(bg.LocalScale().x, 1080.0f / 256);  // wider than tall: the width decides
    EXPECT_FLOAT_EQ(bg.LocalScale().y, 1080.0f / 256 * 1.1f);
    EXPECT_EQ(bg.AnchoredPosition().y, 40);

    ViewCamera cam;
    cam.perspective = true;
    cam.fovDegrees = 90;
    cam.aspect = 0.5f;
    cam.distance = 256;  // the view there is 512 tall, 256 wide
    // Once set, the camera decides the view size. Its height is 2 * 256 * tan(45 degrees) = 512
    // and its width 512 * 0.5 = 256, just the sprite's size, hence a scale of 1.
    fit.camera = &cam;
    fit.scale = {1, 1};
    ASSERT_TRUE(fit.Fit());
    EXPECT_NEAR(bg.LocalScale().x, 1.0f, 1e-4);
}

TEST(BackgroundScaler, SaysOnceWhyItCannotWork) {
    LogCapture log;
    Scene scene;
    Node& bare = scene.CreateNode("Bare");
    BackgroundScaler& a = bare.AddComponent<BackgroundScaler>();
    EXPECT_FALSE(a.Fit());
    // The second call fails in the same way but adds no log line, so repeated fitting does not
    // flood the log.
    EXPECT_FALSE(a.Fit());
    Node& lost = scene.CreateNode("Lost");
    lost.AddComponent<Image>();
    BackgroundScaler& b = lost.AddComponent<BackgroundScaler>();
    // With the canvas off and no camera, nothing gives the size of the view.
    b.useCanvas = false;
    EXPECT_FALSE(b.Fit());
    EXPECT_EQ(log.errors, (std::vector<std::string>{"Neither SpriteRenderer nor MeshRenderer found on Bare",
                                                     "Target Camera is null on Lost"}));
}

TEST(DontDestroyThis, OnlyMarkedNodesSurviveASceneChange) {
    Scene scene;
    Node& client = scene.CreateNode("Client");
    client.AddComponent<DontDestroyThis>();
    scene.CreateNode("Level");
    scene.CreateNode("Board");
    EXPECT_EQ(ChangeScene(scene), 2);
    // The 2 counts the unmarked nodes. Their destruction is completed by the flush, so the
    // children are counted after it.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Root().ChildCount(), 1);
    EXPECT_EQ(scene.Root().Child(0), &client);
}

TEST_F(UIFixture, MissingSpritesAndSetsAreLoggedByName) {
    LogCapture log;
    EXPECT_FALSE(ui->GetSprite("UI", "Btn_Green"));
    EXPECT_FALSE(ui->GetSprite("Image/Nothing"));
    EXPECT_TRUE(log.Has("Not exist atlas: UI"));
    EXPECT_TRUE(log.Has("Not exist sprite: Image/Nothing"));
}

}  // namespace
}  // namespace Tovalen::Engine
