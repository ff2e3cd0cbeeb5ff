// The coin counter over the real bag: with no source of its own it shows the
// bag's coins, and a shop refresh shows what the bag holds now.
#include <gtest/gtest.h>

#include "../Client/Modules/Bag/EconomyFixture.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "UI/Items/Item_Coin.h"

namespace Tovalen::GameClient::Testing {
namespace {

TEST_F(EconomyTest, TheCoinCounterShowsTheBagsCoins) {
    Boot();
    Engine::Scene scene;
    Engine::TweenManager tweens;
    Engine::Node& node = scene.CreateNode("Item_Coin");
    scene.CreateNode("Amount", &node).AddComponent<Engine::Text>();
    scene.CreateNode("EndPos", &node);
    scene.CreateNode("Mask", &node);
    auto& counter = node.AddComponent<GameUI::Item_Coin>(tweens);
    EXPECT_EQ(counter.amount->GetText(), "100");  // the catalogue's starting coins
    ASSERT_TRUE(Bag().AddItem(ItemEnum::Coin, 40, "IAP"));
    client->Event->SendEvent(EventEnum::ShopRefresh);
    EXPECT_EQ(counter.currentCoinAmount, 140);
    counter.OnDisable();
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing
