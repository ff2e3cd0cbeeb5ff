// The bag over a fixture catalogue: a new player's bag, grants and charges
// with their caps and failures, the shortfall tip and the shop, remove-ads,
// selection, write-through saving and the saved state across a reload.
#include "EconomyFixture.h"

namespace Tovalen::GameClient::Testing {
namespace {

using Plugin::Json::JObject;

TEST_F(EconomyTest, NewPlayerHoldsEveryCatalogueRowAtItsInitAmount) {
    Boot();
    ASSERT_EQ(Bag().ItemInfos.size(), ItemModule().ItemDatas.size());
    for (const auto& [id, row] : ItemModule().ItemDatas) {
        BagItemInfo& info = Held(static_cast<ItemEnum>(id));
        EXPECT_TRUE(info.IsNew) << id;
        const int32_t amount = info.IsAutoRestore() ? info.RestoreAmount->NowValue() : info.Amount();
        EXPECT_EQ(amount, row->InitAmount) << id;
    }
    EXPECT_NE(Bag().GetItem(kNight), nullptr);  // hidden rows too
    EXPECT_EQ(Bag().GetItem(static_cast<ItemEnum>(9999)), nullptr);

    // Listings: the catalogue skips hidden rows in table order, the bag lists
    // every record of the kind by identifier.
    auto rows = ItemModule().GetItems(ItemType::WallPaper);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Id, 6001);
    auto held = Bag().GetItems(ItemType::WallPaper);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0]->GetItemEnum(), kDusk);
    EXPECT_EQ(held[1]->GetItemEnum(), kNight);
}

TEST_F(EconomyTest, GrantsAndChargesFollowCapsAndRefuseWhatCannotBePaid) {
    Boot();
    struct Case {
        const char* what;
        ItemEnum item;
        int32_t grant;  // through AddItem when > 0, CostItem when < 0
        bool result;
        int32_t after;
    };
    const Case cases[] = {
        {"grant past the cap stores the cap and succeeds", ItemEnum::Hint, 10, true, 5},
        {"charge within the amount", ItemEnum::Hint, -4, true, 1},
        {"charge above the amount changes nothing", ItemEnum::Hint, -2, false, 1},
        {"coins have no cap", ItemEnum::Coin, 1'000'000, true, 1'000'100},
        {"a grant of 0 changes nothing and fails", ItemEnum::Coin, 0, false, 1'000'100},
        {"a huge grant saturates instead of wrapping", ItemEnum::Coin, INT32_MAX, true, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool ok = c.grant >= 0 ? Bag().AddItem(c.item, c.grant, "Main")
                                     : Bag().CostItem(c.item, -c.grant, false, "Main");
        EXPECT_EQ(ok, c.result);
        EXPECT_EQ(Held(c.item).Amount(), c.after);
    }

    // A count of 0 can be paid but spends nothing, so the charge fails; a
    // negative count would be a grant and is refused.
    EXPECT_TRUE(Bag().CanCostItem(ItemEnum::Hint, 0, false, "Main"));
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Hint, 0, false, "Main"));
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Hint, -3, false, "Main"));
    EXPECT_EQ(Held(ItemEnum::Hint).Amount(), 1);

    Held(ItemEnum::Hint).SetAmount(-7);
    EXPECT_EQ(Held(ItemEnum::Hint).Amount(), 0);
    EXPECT_TRUE(tips.size() == 1u);  // only the failed charge above showed the tip
}

TEST_F(EconomyTest, UnknownItemIsLoggedAndNeverEntersTheBag) {
    Boot();
    const auto before = Bag().ItemInfos.size();
    EXPECT_FALSE(Bag().AddItem(static_cast<ItemEnum>(9999), 5, "Task"));
    EXPECT_TRUE(logs.Has("[ModBag] Item 9999 not exist! ItemEnum: 9999"));
    EXPECT_EQ(Bag().ItemInfos.size(), before);
    EXPECT_FALSE(Bag().CostItem(nullptr, false, "Main"));
}

TEST_F(EconomyTest, ShortfallShowsTheTipAndOpensTheShopOnlyForCoinsWithPurchasesOn) {
    Boot();
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Coin, 500, true, "Hint"));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "<<Coins> not Enough>");  // pattern and name both localised
    EXPECT_EQ(shopOpens, std::vector<std::string>{"Hint"});
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 100);

    iapEnable = false;
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Coin, 500, true, "Hint"));
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Hint, 3, true, "Main"));  // a prop: only the tip
    iapEnable = true;
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Coin, 500, false, "Main"));  // not asked to show the way
    EXPECT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[2], "<<Hint> not Enough>");
    EXPECT_EQ(shopOpens.size(), 1u);

    // The price form charges the row's price.
    const ItemInfo* price = Held(ItemEnum::Hint).Cost();
    ASSERT_NE(price, nullptr);
    Bag().AddItem(ItemEnum::Coin, 100, "IAP");
    EXPECT_TRUE(Bag().CostItem(price, true, "Hint"));
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 50);
}

TEST_F(EconomyTest, RewardsAreGrantedInOrderAndNoAdSwitchesAdsOff) {
    Boot();
    const int32_t pairs[] = {1001, 50, 5001, 1, 3001, 1, 1001, 25};
    Bag().AddRewards(RewardItemInfo::FromPairs(pairs, "Test"), "DailyReward");
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 175);
    EXPECT_EQ(Held(ItemEnum::NoAd).Amount(), 1);
    EXPECT_EQ(Held(ItemEnum::Hint).Amount(), 3);
    EXPECT_EQ(removeAdCalls, 1);

    // A second NoAd stays at the cap of 1 and still switches ads off.
    EXPECT_TRUE(Bag().AddReward(RewardItemInfo(ItemEnum::NoAd, 1), "IAP"));
    EXPECT_EQ(Held(ItemEnum::NoAd).Amount(), 1);
    EXPECT_EQ(removeAdCalls, 2);
}

TEST_F(EconomyTest, OnlyUnlockedItemsWithAnAmountStaySelected) {
    Boot();
    BagItemInfo& locked = Held(ItemEnum::AddBottle);  // unlocks at level 10
    locked.SetSelected(true);
    EXPECT_FALSE(locked.IsSelected());
    unlockedLevel = 10;
    locked.SetSelected(true);
    EXPECT_TRUE(locked.IsSelected());
    unlockedLevel = 9;  // reading on a locked item clears the flag for good
    EXPECT_FALSE(locked.IsSelected());
    unlockedLevel = 10;
    EXPECT_FALSE(locked.IsSelected());

    BagItemInfo& empty = Held(kNight);
    empty.SetSelected(true);
    EXPECT_FALSE(empty.IsSelected());
    Held(kDusk).SetSelected(true);
    EXPECT_TRUE(Held(kDusk).IsSelected());
    ASSERT_TRUE(Bag().CostItem(kDusk, 1, false, "Main"));
    EXPECT_FALSE(Held(kDusk).IsSelected());
}

TEST_F(EconomyTest, EveryEffectiveChangeIsWrittenThrough) {
    Boot();
    archive->writes.clear();
    now += 5;
    ASSERT_TRUE(Bag().AddItem(ItemEnum::Coin, 40, "IAP"));
    ASSERT_EQ(archive->writes.size(), 1u);
    EXPECT_EQ(LastSavedBag()->At("1001")->At("Amount")->OptInt(0), 140);

    // No effective change, no write: a capped grant at the cap, a failed charge.
    now += 5;
    Held(ItemEnum::Hint).SetAmount(5);
    const auto writes = archive->writes.size();
    now += 5;
    EXPECT_TRUE(Bag().AddItem(ItemEnum::Hint, 1, "Main"));
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Coin, 1000, false, "Main"));
    EXPECT_EQ(archive->writes.size(), writes);

    // Restoring and timed values save through their own notifications.
    now += 5;
    ASSERT_TRUE(Bag().CostItem(kEnergy, 2, false, "Main"));
    EXPECT_EQ(LastSavedBag()->At("2001")->At("RestoreValue")->OptInt(-1), 3);
    now += 5;
    ASSERT_TRUE(Bag().AddItem(kDoubleCoins, 3600, "IAP"));
    EXPECT_EQ(LastSavedBag()->At("4001")->At("TimingEnd")->OptLong(0), now + 3600);
}

TEST_F(EconomyTest, SavedStateComesBackAfterAReload) {
    Boot();
    unlockedLevel = 20;
    now += 5;
    Bag().AddItem(ItemEnum::Coin, 23, "IAP");
    Bag().CostItem(kEnergy, 3, false, "Main");
    Bag().AddItem(kDoubleCoins, 600, "IAP");
    Held(ItemEnum::AddBottle).SetSelected(true);
    Held(ItemEnum::Hint).IsNew = false;
    Held(ItemEnum::Hint).CostCount = 4;
    client->SaveAllInfo();

    now += 130;  // two energy units come back while away
    Reload();
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 123);
    EXPECT_EQ(Held(kEnergy).RestoreAmount->NowValue(), 4);
    EXPECT_EQ(Held(kDoubleCoins).TimingAmount->RemainTime(), 600 - 130);
    EXPECT_TRUE(Held(ItemEnum::AddBottle).IsSelected());
    EXPECT_FALSE(Held(ItemEnum::Hint).IsNew);
    EXPECT_TRUE(Held(ItemEnum::Coin).IsNew);
    EXPECT_EQ(Held(ItemEnum::Hint).CostCount, 4);
}

TEST_F(EconomyTest, DamagedSavedStateLoadsWithDefaultsAndDropsUnknownKeys) {
    // Unknown and non-numeric keys, a value that is not an object, wrong
    // types, and a restoring item whose stored value contradicts "Amount".
    const char* saved = R"({"ModBag": {
        "9999": {"Amount": 7}, "coins": {"Amount": 7}, "1001x": {"Amount": 7},
        "3001": "broken",
        "1001": {"Amount": "lots", "Selected": 3, "New": "no", "CostCount": [1]},
        "3003": {"Amount": -5, "New": false},
        "2001": {"Amount": 99, "RestoreValue": 1, "RestoreStart": 0, "RestoreEnd": 0}
    }})";
    Boot(saved);
    EXPECT_EQ(Held(ItemEnum::Hint).Amount(), 0);  // present without an amount: 0
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 0);
    EXPECT_TRUE(Held(ItemEnum::Coin).IsNew);
    EXPECT_EQ(Held(ItemEnum::Coin).CostCount, 0);
    EXPECT_EQ(Held(ItemEnum::AddBottle).Amount(), 0);
    EXPECT_FALSE(Held(ItemEnum::AddBottle).IsNew);
    EXPECT_EQ(Held(kEnergy).RestoreAmount->NowValue(), 1);
    EXPECT_EQ(Held(ItemEnum::NoAd).Amount(), 0);  // not saved: its InitAmount

    client->SaveAllInfo();
    const auto bag = LastSavedBag();
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->Count(), static_cast<int32_t>(ItemModule().ItemDatas.size()));
    EXPECT_FALSE(bag->ContainsKey("9999"));
    EXPECT_FALSE(bag->ContainsKey("coins"));
}

TEST_F(EconomyTest, ABagEntryOfTheWrongKindIsANewPlayer) {
    Boot(R"({"ModBag": [1, 2]})");
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 100);
    EXPECT_TRUE(Held(ItemEnum::Coin).IsNew);
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing
