// Item records over the fixture catalogue: the construction forms and their
// failures, reward lists from pairs, prices, restoring and timed amounts.
#include "EconomyFixture.h"

namespace Tovalen::GameClient::Testing {
namespace {

using Plugin::Json::JArray;

// A record that cannot be resolved still constructs: Data stays null and a log line says why, so
// callers must test Data before relying on the item.
TEST_F(EconomyTest, RecordsFromJsonPairsLogWhatTheyCannotRead) {
    Boot();
    // The constructor takes the array by reference and Parse's result is dereferenced at once, so
    // each text used here has to parse as an array, even the ones whose content is wrong.
    const ItemInfo coins(*JArray::Parse("[1001, 30]"));
    ASSERT_TRUE(coins.Data);
    EXPECT_EQ(coins.GetItemEnum(), ItemEnum::Coin);
    EXPECT_EQ(coins.Amount(), 30);
    EXPECT_EQ(coins.Format(), "30 <Coins>");

    const ItemInfo shortPair(*JArray::Parse("[1001]"));
    EXPECT_FALSE(shortPair.Data);
    EXPECT_TRUE(logs.Has("[ItemInfo] Item Info Error: [1001]"));
    const ItemInfo unknown(*JArray::Parse("[4242, 1]"));
    EXPECT_FALSE(unknown.Data);
    EXPECT_TRUE(logs.Has("[ItemInfo] Item Data is not Exist! ItemEnum: 4242"));
    // An amount without a row is not enough: 3 is given, yet the record has no Data, and a reward
    // built from it has none either.
    const ItemInfo noRow(nullptr, 3);
    EXPECT_FALSE(noRow.Data);
    EXPECT_FALSE(RewardItemInfo(noRow).Data);

    // A record without a row changes nothing and is refused by the bag.
    ItemInfo broken(*JArray::Parse("[]"));
    // Both calls answer false instead of failing on the null row, so a bad record can travel
    // through reward code without a check at each step.
    EXPECT_FALSE(broken.ChangeAmount(5));
    EXPECT_FALSE(Bag().AddReward(broken, "Task"));
}

// An odd length rejects the whole list, while an unknown id costs only its own pair: in {1001, 50,
// 4242, 9, 3001, 1} the 4242 and its 9 are dropped together, so 3001 is still read as an item with
// amount 1.
TEST_F(EconomyTest, RewardListsFromPairsSkipWhatIsMalformed) {
    Boot();
    struct Case {
        const char* what;
        std::vector<int32_t> pairs;
        std::vector<std::pair<int32_t, int32_t>> rewards;
        const char* logged;
    };
    const Case cases[] = {
        {"pairs in order", {1001, 50, 3001, 2}, {{1001, 50}, {3001, 2}}, nullptr},
        {"empty", {}, {}, nullptr},
        {"odd length: nothing", {1001, 50, 3001}, {}, "[Shop 7] Reward list must hold [item, amount] pairs: [1001,50,3001]"},
        {"unknown item skipped", {1001, 50, 4242, 9, 3001, 1}, {{1001, 50}, {3001, 1}}, "[Shop 7] Unknown item 4242"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's log is shared by the rows, so it is emptied first; otherwise a message
        // from an earlier row could satisfy this row's check.
        logs.lines.clear();
        const auto rewards = RewardItemInfo::FromPairs(c.pairs, "Shop 7");
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const auto& r : rewards) got.emplace_back(ToInt(r.GetItemEnum()), r.Amount());
        EXPECT_EQ(got, c.rewards);
        if (c.logged) {
            EXPECT_TRUE(logs.Has(c.logged));
        }
    }
}

TEST_F(EconomyTest, RewardNowAmountReadsTheBag) {
    Boot();
    // The reward's own 3 plays no part in NowAmount: the bag starts with 2 hints, and the later 3
    // is those 2 plus the 1 added.
    const RewardItemInfo reward(ItemEnum::Hint, 3);
    EXPECT_EQ(reward.NowAmount(), 2);
    Bag().AddItem(ItemEnum::Hint, 1, "Main");
    EXPECT_EQ(reward.NowAmount(), 3);
    // Erasing the bag's record directly leaves the reward with its catalogue row but nothing held
    // to read, which gives 0 and a log line naming the item.
    Bag().ItemInfos.erase(ToInt(ItemEnum::Hint));
    EXPECT_EQ(reward.NowAmount(), 0);
    EXPECT_TRUE(logs.Has("[RewardItemInfo] Item Info is not Exist! ItemEnum: Hint"));
}

TEST_F(EconomyTest, PriceIsTheRowsFirstPairAndIsKept) {
    Boot();
    BagItemInfo& addBottle = Held(ItemEnum::AddBottle);  // Cost [1001, 200, 7]
    // Only the leading pair counts: [1001, 200, 7] gives 200 of item 1001, and the trailing 7 is
    // ignored.
    const ItemInfo* price = addBottle.Cost();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetItemEnum(), ItemEnum::Coin);
    EXPECT_EQ(price->Amount(), 200);
    // The second read returns the same object, so the price is built once and kept.
    EXPECT_EQ(addBottle.Cost(), price);

    BagItemInfo& night = Held(kNight);  // Cost [1001]: logged on every read
    EXPECT_EQ(night.Cost(), nullptr);
    EXPECT_EQ(night.Cost(), nullptr);
    EXPECT_EQ(logs.Count("[ItemInfo] Item Cost is Error!"), 2u);
}

TEST_F(EconomyTest, UseReportsTheChargeAndAmountEventsCarryOldAndNew) {
    Boot();
    BagItemInfo& hint = Held(ItemEnum::Hint);
    std::vector<std::pair<int32_t, int32_t>> seen;
    // Add returns the key that Remove needs further down; the handler receives the old amount
    // first, then the new one.
    const int32_t key = hint.OnAmountChange.Add([&](int32_t o, int32_t n) { seen.emplace_back(o, n); });
    std::vector<bool> results;
    // Starting from 2 hints, the first use leaves 1 and reports true. Asking for 5 reports false
    // and raises no amount event. The last use has an empty callback, which is accepted, and takes
    // 1 to 0. Hence two results and the two events {2, 1} and {1, 0}.
    hint.Use(1, [&](bool ok) { results.push_back(ok); });
    hint.Use(5, [&](bool ok) { results.push_back(ok); });
    hint.Use(1, {});
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {1, 0}}));
    // With nothing left, an ask for 0 is refused just like an ask for 1, while -1 passes, so
    // CanUse is not a plain "held >= asked" comparison.
    EXPECT_TRUE(hint.CanUse(0) == false && hint.CanUse(-1) && !hint.CanUse(1));
    hint.OnAmountChange.Remove(key);
    // The amount does change here, from 0 to 4, so an unchanged event count proves that the
    // handler is gone.
    hint.SetAmount(4);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EconomyTest, RestoringAndTimedAmountsLiveInTheirValues) {
    Boot();
    BagItemInfo& energy = Held(kEnergy);
    ASSERT_TRUE(energy.RestoreAmount);
    // Costs of a restoring item come out of RestoreAmount: spending all 5 makes the next cost of 1
    // fail, although Amount() still reads 5 at the end.
    EXPECT_TRUE(Bag().CostItem(kEnergy, 5, false, "Main"));
    EXPECT_FALSE(Bag().CostItem(kEnergy, 1, false, "Main"));
    now += 61;
    EXPECT_TRUE(Bag().CanCostItem(kEnergy, 1, false, "Main"));  // one unit came back
    now += 600;
    EXPECT_EQ(energy.RestoreAmount->NowValue(), 5);  // never past the maximum by itself
    EXPECT_EQ(energy.Amount(), 5);                   // the plain amount is untouched

    BagItemInfo& doubleCoins = Held(kDoubleCoins);
    ASSERT_TRUE(doubleCoins.TimingAmount);
    EXPECT_FALSE(doubleCoins.RestoreAmount);
    // For a timed item the amount is seconds, and a further grant extends what is left instead of
    // replacing it: 100 - 40 = 60 remaining, plus 100 gives 160.
    EXPECT_TRUE(Bag().AddItem(kDoubleCoins, 100, "IAP"));
    now += 40;
    EXPECT_TRUE(Bag().AddItem(kDoubleCoins, 100, "IAP"));
    EXPECT_EQ(doubleCoins.TimingAmount->RemainTime(), 160);

    // A copy takes row and amount and starts its values afresh.
    const RewardItemInfo copy(energy);
    ASSERT_TRUE(copy.RestoreAmount);
    EXPECT_EQ(copy.RestoreAmount->NowValue(), energy.Amount());
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing

namespace Tovalen::GameClient::Testing {
namespace {

// Module shapes the default links must recognise once the real modules land.
struct NoMembers {};
// Offers the level as a data member, while LevelAccessor offers the same name as a method; the
// link has to accept either form.
struct LevelField { int32_t UnlockedLevel = 12; };
struct LevelAccessor { int32_t UnlockedLevel() const { return 34; } };
struct Localizer { std::string ToLocal(const std::string& s) { return "fr:" + s; } };
struct Ads { int removed = 0; void RemoveAd() { ++removed; } };
// False is the opposite of the fallback for a module without the member, so the check can tell a
// value that was read from the default.
struct ConfigField { bool IAPEnable = false; };

TEST(ItemLinkDetect, DefaultLinksUseTheRealModuleWhenItHasTheMember) {
    NoMembers none;
    LevelField field;
    LevelAccessor accessor;
    EXPECT_EQ(ItemLinkDetect::UnlockedLevelOf(&field), 12);
    EXPECT_EQ(ItemLinkDetect::UnlockedLevelOf(&accessor), 34);
    // Without the member the level is the largest int32_t, so a gate asking for a minimum level
    // lets the player through.
    EXPECT_EQ(ItemLinkDetect::UnlockedLevelOf(&none), INT32_MAX);

    Localizer local;
    EXPECT_EQ(ItemLinkDetect::LocalizeWith(&local, "Coins"), "fr:Coins");
    // The cast gives the null pointer a type that does have ToLocal, so this covers an absent
    // module, and the next line covers a module lacking the method. Both return the text
    // unchanged.
    EXPECT_EQ(ItemLinkDetect::LocalizeWith(static_cast<Localizer*>(nullptr), "Coins"), "Coins");
    EXPECT_EQ(ItemLinkDetect::LocalizeWith(&none, "Coins"), "Coins");

    Ads ads;
    EXPECT_TRUE(ItemLinkDetect::RemoveAdWith(&ads));
    EXPECT_EQ(ads.removed, 1);
    EXPECT_FALSE(ItemLinkDetect::RemoveAdWith(&none));

    ConfigField config;
    EXPECT_FALSE(ItemLinkDetect::IAPEnableOf(&config));
    EXPECT_TRUE(ItemLinkDetect::IAPEnableOf(&none));
}

TEST_F(EconomyTest, AClearedLinkFallsBackToItsStandIn) {
    Boot();
    Client::LogEnable = true;  // the stand-in toast is a log line; the shipped configuration hides those
    ItemModule().Links.ShowTip = nullptr;
    ItemModule().Links.Localize = nullptr;
    EXPECT_FALSE(Bag().CostItem(ItemEnum::Coin, 1000, false, "Main"));
    EXPECT_TRUE(logs.Has("[Component_CommonTip] Coins not Enough"));
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing
