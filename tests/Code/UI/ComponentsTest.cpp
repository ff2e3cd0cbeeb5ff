// The shared components: toasts that fade on their own, the floating tip,
// the wait overlay and its pause, the fade through black, the hand cursor
// and the reward cell.
#include <gtest/gtest.h>

#include "Client/Modules/Item/ItemInfo.h"
#include "Client/Table/ItemData.h"
#include "GameUIFixture.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Components/Component_AwardItem.h"
#include "UI/Components/Component_CommonTip.h"
#include "UI/Components/Component_Cursor.h"
#include "UI/Components/Component_FadeBG.h"
#include "UI/Components/Component_InfoTip.h"
#include "UI/Components/Component_WaitTip.h"

namespace Tovalen::GameUI {
namespace {

using Testing::GameUIFixture;

// Needs a node that carries an opacity group, since the component is used without a null check.
// The same holds for the path and text component in the helper below.
float Alpha(const Engine::Node* n) { return n->GetComponent<Engine::OpacityGroup>()->alpha; }
std::string TextAt(const Engine::Node* n, const char* path) {
    return n->Find(path)->GetComponent<Engine::Text>()->GetText();
}

TEST_F(GameUIFixture, TwoToastsInARowBothShowAndEachFadesOnItsOwn) {
    app->GetTime().SetTimeScale(0);  // a paused game still shows its toasts
    Engine::Node* first = Component_CommonTip::Show("Not enough coins");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), &ui->LayerNode(Engine::UILayer::Top));
    EXPECT_EQ(TextAt(first, "Panel/Text"), "Not enough coins");
    // The toasts destroy themselves, so the test keeps handles and resolves them again instead of
    // holding on to node pointers.
    const Engine::NodeHandle a = first->Handle();
    Seconds(1);
    const Engine::NodeHandle b = Component_CommonTip::Show("Saved")->Handle();
    Seconds(1.5);  // 2.5 s into the first, 1.5 s into the second
    ASSERT_TRUE(scene.IsAlive(a));
    EXPECT_LT(Alpha(scene.Resolve(a)), Alpha(scene.Resolve(b)));
    EXPECT_NEAR(Alpha(scene.Resolve(b)), 0.5f, 0.02f);  // in-out quad is half way at half time
    // The first toast is now 3.1 s old and the second 2.1 s, so one is gone while the other still
    // fades. Both must run on time that ignores the scale of 0.
    Seconds(0.6);
    EXPECT_FALSE(scene.IsAlive(a));
    EXPECT_TRUE(scene.IsAlive(b));
    Seconds(1.0);
    EXPECT_FALSE(scene.IsAlive(b));
}

TEST_F(GameUIFixture, TheInfoTipFadesInWhileItRisesThenFadesOut) {
    Engine::Node* tip = Component_InfoTip::Show("+1 Hint");
    ASSERT_NE(tip, nullptr);
    const Engine::NodeHandle h = tip->Handle();
    // Has to be read before any frame runs, while the tip is still at its starting height.
    const float target = tip->AnchoredPosition().y + Component_InfoTip::kRise;
    EXPECT_EQ(Alpha(tip), 0);
    // The fade in is over before the rise is: at 0.2 s the tip is opaque but still below its
    // target.
    Seconds(0.2);
    EXPECT_NEAR(Alpha(tip), 1, 1e-4);
    EXPECT_LT(tip->AnchoredPosition().y, target);
    Seconds(0.6);
    EXPECT_NEAR(tip->AnchoredPosition().y, target, 0.01);
    EXPECT_NEAR(Alpha(tip), 1, 1e-4);
    // At 1.1 s the tip is partly faded, and the last wait takes it to 1.45 s, past its end.
    Seconds(0.3);
    EXPECT_GT(Alpha(tip), 0);
    EXPECT_LT(Alpha(tip), 1);
    Seconds(0.35);
    EXPECT_FALSE(scene.IsAlive(h));
}

TEST_F(GameUIFixture, TheWaitTipPausesTheGameUntilItsDelayedHide) {
    Component_WaitTip::Show("Loading the ad", true, true);
    ASSERT_TRUE(Component_WaitTip::IsShown());
    Engine::Node* panel = Component_WaitTip::Panel();
    EXPECT_TRUE(panel->Find("Panel/AdIcon")->ActiveSelf());
    EXPECT_EQ(app->GetTime().TimeScale(), 0);
    Component_WaitTip::SetInfo("Almost there");
    EXPECT_EQ(TextAt(panel, "Panel/Text"), "Almost there");

    int done = 0;
    // The time scale is 0 at this point, so the delay must count real time; on game time the hide
    // would never come and the game would stay paused.
    Component_WaitTip::Hide(1, [&] { ++done; });
    Seconds(0.9);
    EXPECT_TRUE(Component_WaitTip::IsShown());
    EXPECT_EQ(done, 0);
    Seconds(0.2);
    EXPECT_FALSE(Component_WaitTip::IsShown());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(app->GetTime().TimeScale(), 1);

    // A new Show cancels a pending hide; Hide(0) is at once.
    Component_WaitTip::Show("Again", false, false);
    // The panel pointer was taken before the first hide and is used again here, so hiding must
    // keep the node and a new Show must reuse it.
    EXPECT_FALSE(panel->Find("Panel/AdIcon")->ActiveSelf());
    Component_WaitTip::Hide(0.5, [&] { ++done; });
    Component_WaitTip::Show("Again", false, false);
    Seconds(1);
    EXPECT_TRUE(Component_WaitTip::IsShown());
    Component_WaitTip::Hide(0, [&] { ++done; });
    EXPECT_FALSE(Component_WaitTip::IsShown());
    // Two callbacks ran, those of the first and the last hide. The cancelled hide drops its
    // callback together with its timer.
    EXPECT_EQ(done, 2);
}

TEST_F(GameUIFixture, TheFadeCallsBackWhenTheScreenIsBlackAndThenGoes) {
    int done = 0;
    Component_FadeBG::Show([&] { ++done; });
    Engine::Node* panel = Component_FadeBG::Panel();
    ASSERT_NE(panel, nullptr);
    const Engine::NodeHandle h = panel->Handle();
    // The callback comes at the dark middle of the fade: not yet at 0.25 s, done by 0.5 s, and the
    // panel is gone by 1 s.
    Seconds(0.25);
    EXPECT_EQ(done, 0);
    Seconds(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(Alpha(panel), 1, 1e-4);
    Seconds(0.5);
    EXPECT_FALSE(scene.IsAlive(h));
    EXPECT_EQ(Component_FadeBG::Panel(), nullptr);
}

TEST_F(GameUIFixture, TheHandFollowsThePointerByAFractionOfTheDistanceEachFrame) {
    // Makes the screen as large as the canvas, so one pixel is one unit and the distances below
    // can be read directly.
    platform.size = {1080, 1920};
    ui->SetPointerPixels({540, 960});  // the centre
    Component_Cursor::Show(1.5f, 6);
    Engine::Node* hand = Component_Cursor::Hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->LocalScale().x, 1.5f);
    ui->SetPointerPixels({1080, 960});  // 540 units to the right
    Frames(1);
    EXPECT_NEAR(hand->AnchoredPosition().x, 540 * 0.1f, 0.01);  // 1/60 s x 6
    Frames(1);
    // Each frame covers a tenth of what is left: 54 of 540 first, then 48.6 of the remaining 486,
    // which gives 102.6. The hand slows down as it gets near.
    EXPECT_NEAR(hand->AnchoredPosition().x, 54 + 486 * 0.1f, 0.01);
    Component_Cursor::Hide();
    Frames(1);
    EXPECT_EQ(Component_Cursor::Hand(), nullptr);
}

std::shared_ptr<GameClient::ItemData> Row(int32_t id, GameClient::ItemType type, std::string name) {
    auto row = std::make_shared<GameClient::ItemData>();
    row->Id = id;
    row->ItemType = GameClient::ToInt(type);
    row->Name = std::move(name);
    return row;
}

TEST_F(GameUIFixture, TheRewardCellShowsWhatEachKindOfItemNeeds) {
    using GameClient::ItemType;
    // The flags say which child nodes should be active for an item of this type.
    struct Case {
        GameClient::ItemType type;
        bool num, name, frame;
    };
    const Case cases[] = {
        {ItemType::Currency, true, false, false}, {ItemType::Prop, true, false, false},
        {ItemType::AutoTiming, false, false, false}, {ItemType::NoAd, false, true, false},
        {ItemType::WallPaper, true, false, true},  {ItemType::BallTheme, true, false, true},
        {ItemType::BottleTheme, true, false, true},
    };
    Engine::Node& parent = scene.CreateNode("Cells");
    for (const Case& c : cases) {
        GameClient::ItemInfo item(Row(GameClient::ToInt(c.type) + 1, c.type, "No Ads"), 25);
        Component_AwardItem cell(parent);
        ASSERT_NE(cell.Root(), nullptr);
        cell.Open(item);
        const Engine::Node* root = cell.Root();
        // Adds the item type to any failure below, since all cases share the same checks.
        SCOPED_TRACE(GameClient::ToInt(c.type));
        EXPECT_EQ(root->Find("Num")->ActiveSelf(), c.num);
        // Holds for every case, even where the number is hidden: the text is filled in regardless,
        // and only the node's visibility depends on the type.
        EXPECT_EQ(TextAt(root, "Num"), "+25");
        EXPECT_EQ(root->Find("Name")->ActiveSelf(), c.name);
        if (c.name) {
            EXPECT_EQ(TextAt(root, "Name"), "No Ads");
        }
        EXPECT_EQ(root->Find("Frame")->ActiveSelf(), c.frame);
        // Icon and frame exclude each other, so each cell shows exactly one of the two.
        EXPECT_EQ(root->Find("Icon")->ActiveSelf(), !c.frame);
        EXPECT_EQ(cell.Props().actNum, c.num);
    }
}

}  // namespace
}  // namespace Tovalen::GameUI
