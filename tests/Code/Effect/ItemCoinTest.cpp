// The coin counter: what it shows, the fly-in it plays on the event bus and
// the roll-up's pace; and the drifting decorations.
#include <gtest/gtest.h>

#include "../Client/Modules/ModuleTestSupport.h"
#include "Effect/RotateUI.h"
#include "EffectFixture.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Items/Item_Coin.h"

namespace Tovalen::Effect::Testing {
namespace {

using Engine::Node;
using GameClient::EventEnum;
using GameUI::Item_Coin;

struct CoinCounter : EffectFixture {
    Tovalen::Testing::ClientHarness harness;
    int32_t bag = 1000;
    Item_Coin* coin = nullptr;
    Node& centre = scene.CreateNode("Center");

    CoinCounter() {
        harness.client->PreLoad();
        centre.SetWorldPosition({540, 960});
        Item_Coin::MinusCoin = 50;
        coin = &MakeCounter(true);
    }
    ~CoinCounter() override { Item_Coin::MinusCoin = 0; }

    Item_Coin& MakeCounter(bool isMinus) {
        Node& node = scene.CreateNode("Item_Coin");
        scene.CreateNode("Amount", &node).AddComponent<Engine::Text>();
        scene.CreateNode("EndPos", &node);
        scene.CreateNode("Mask", &node);
        node.SetWorldPosition({900, 1800});
        auto& c = node.AddComponent<Item_Coin>(tweens);
        c.coinSource = [this] { return bag; };
        c.uiCenter = centre.Handle();
        c.isMinus = isMinus;
        c.Refresh();
        return c;
    }
    std::string Label(const Item_Coin& c) const { return c.amount->GetText(); }
    GameClient::ModEvent& Bus() { return *harness.client->Event; }
};

TEST_F(CoinCounter, ACounterHoldingBackShowsTheBalanceLessTheHeldCoinsUntilTheFlyInRollsItUp) {
    Item_Coin& plain = MakeCounter(false);
    EXPECT_EQ(Label(*coin), "950");
    EXPECT_EQ(coin->currentCoinAmount, 950);
    EXPECT_EQ(Label(plain), "1000");
    plain.OnDisable();  // one counter on screen plays the fly-in

    bool closed = false;
    Bus().SendEvent(EventEnum::PlayCoinAnimRefresh, {std::function<void()>([&] {
                        // The window's close step runs first: the mask is up, no coin is out yet.
                        EXPECT_TRUE(coin->objMask->ActiveSelf());
                        EXPECT_EQ(Flying(EffectManager::Eff_Coin), 0u);
                        closed = true;
                    })});
    EXPECT_TRUE(closed);
    EXPECT_EQ(Flying(EffectManager::Eff_Coin), 10u);  // from the centre, under it
    EXPECT_EQ(centre.ChildCount(), 10);
    EXPECT_EQ(audio.Count("Get_Coin"), 1);  // one chime for the flight

    Seconds(1.1);  // the wait, then the bump to 1.05
    EXPECT_EQ(Label(*coin), "950");
    EXPECT_NEAR(coin->GetNode().LocalScale().x, 1.05f, 1e-4);
    EXPECT_TRUE(coin->objMask->ActiveSelf());
    Seconds(0.05);
    EXPECT_EQ(Label(*coin), "975");
    Seconds(0.05);  // 50 coins at 500 a second
    EXPECT_EQ(Label(*coin), "1000");
    EXPECT_EQ(coin->currentCoinAmount, 1000);
    EXPECT_FALSE(coin->objMask->ActiveSelf());
    Seconds(0.1);
    EXPECT_NEAR(coin->GetNode().LocalScale().x, 1.0f, 1e-4);
    EXPECT_EQ(Flying(EffectManager::Eff_Coin), 3u);  // 0.05 s apart, the tenth lands at 1.45 s
    Seconds(0.15);
    EXPECT_EQ(Flying(EffectManager::Eff_Coin), 0u);
}

TEST_F(CoinCounter, TheRollUpCountsAtFiveHundredCoinsASecond) {
    struct Case {
        int32_t shown, balance;
        double seconds;
    };
    for (const Case& c : {Case{0, 1000, 2.0}, Case{700, 1200, 1.0}, Case{1200, 1000, 0.4}}) {
        coin->currentCoinAmount = c.shown;
        bag = c.balance;
        coin->PlayCoinAnim({});
        Seconds(1.1 + c.seconds - 2 * kFrame);
        EXPECT_NE(coin->currentCoinAmount, c.balance) << c.shown << " -> " << c.balance;
        EXPECT_TRUE(coin->objMask->ActiveSelf());
        Frames(2);
        EXPECT_EQ(coin->currentCoinAmount, c.balance) << c.shown << " -> " << c.balance;
        EXPECT_FALSE(coin->objMask->ActiveSelf());
        Seconds(1);
    }
}

TEST_F(CoinCounter, OnlyAnEnabledCounterListensAndAShopRefreshShowsTheBalanceAgain) {
    bag = 400;
    Bus().SendEvent(EventEnum::ShopRefresh);
    EXPECT_EQ(Label(*coin), "350");
    coin->OnDisable();
    bag = 500;
    Bus().SendEvent(EventEnum::ShopRefresh);
    Bus().SendEvent(EventEnum::PlayCoinAnimRefresh);
    EXPECT_EQ(Label(*coin), "350");
    EXPECT_EQ(Flying(EffectManager::Eff_Coin), 0u);
    coin->OnEnable();  // showing again reads the balance
    EXPECT_EQ(Label(*coin), "450");
    coin->OnEnable();
    EXPECT_EQ(Bus().ListenerCount(EventEnum::ShopRefresh), 1u);
}

TEST_F(CoinCounter, EffectsKeepTheGameRenderingAtFullRate) {
    harness.client->System->HoldDemandRendering(4);
    ASSERT_EQ(harness.app->GetTime().RenderFrameInterval(), 4);
    fx->BoomHide(EffectManager::Hide, target);
    EXPECT_EQ(harness.app->GetTime().RenderFrameInterval(), 1);
    EXPECT_FALSE(harness.client->System->isHoldingRendering);
    EXPECT_EQ(harness.client->System->fpsTimeInterval, 5);
}

TEST(RotateUI, ElementsInsideTheRangeStayAndOthersWalkBackAtTwiceTheSpeed) {
    Engine::Scene scene;
    auto& drift = scene.CreateNode("Drift").AddComponent<RotateUI>();
    drift.moveSpeed = 10;
    struct Case {
        Engine::Vec2 from, to;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},        // inside
        {{-230, 5}, {-228, 5}},  // on the left limit: walks right, no rise yet
        {{-300, 0}, {-298, 1}},  // left of the range: right and up
        {{191, 0}, {191, 0}},    // on the right limit: the steps still cancel
        {{250, 0}, {248, -1}},   // right of the range: left and down
    };
    std::vector<Node*> nodes;
    for (const Case& c : cases) {
        Node& n = scene.CreateNode("E", &drift.GetNode());
        n.SetAnchoredPosition(c.from);
        drift.uiElements.push_back(n.Handle());
        nodes.push_back(&n);
    }
    drift.Update(0.1f);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_NEAR(nodes[i]->AnchoredPosition().x, cases[i].to.x, 1e-4) << i;
        EXPECT_NEAR(nodes[i]->AnchoredPosition().y, cases[i].to.y, 1e-4) << i;
    }
}

}  // namespace
}  // namespace Tovalen::Effect::Testing
