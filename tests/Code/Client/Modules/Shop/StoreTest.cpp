// Purchases end to end through the desktop SDK: its store sheet answers by
// the behaviour, its ledger keeps the orders across restarts and its call
// log holds the analytics.

#include <filesystem>
#include <fstream>

#include "ShopFixture.h"

namespace Tovalen::GameClient::Testing {
namespace {

using Plugin::Json::JObject;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class StoreTest : public ShopTest {
protected:
    StoreTest() {
        behaviour.videoSeconds = 1;
        behaviour.prices["tovalen.coins.600"] = "0,99 €";
    }
    // The player module's restore (the settings button), run to its end.
    void Restore() {
        client->Player->RestoreIAP(true);
        Run(4);
    }
    void WriteLedger(const std::string& text) {
        std::ofstream(scratch / "data" / "purchases.json") << text;
    }
};

TEST_F(StoreTest, EveryKindOfOfferIsBoughtOnceAndReported) {
    Boot();
    SetCoins(1000);
    const int32_t hints = Held(3001);
    const int32_t undos = Held(3002);
    EXPECT_EQ(Buy(1001), 1);                          // coin pack
    EXPECT_EQ(Coins(), 1600);
    EXPECT_EQ(Buy(2001), 1);                          // bundle: 1500 coins, two of every prop
    EXPECT_EQ(Coins(), 3100);
    ASSERT_EQ(Shop().OfferItem()->Index(), 3001);     // limited-time offer
    EXPECT_EQ(Buy(3001), 1);
    EXPECT_EQ(Coins(), 5600);
    EXPECT_EQ(Buy(4002), 1);                          // three Undos for a video
    EXPECT_EQ(Buy(5101, 0), 1);                       // 50 free coins
    EXPECT_EQ(Buy(9001, 0), 1);                       // three Hints for 400 coins
    EXPECT_EQ(Coins(), 5250);
    EXPECT_EQ(Buy(6012), 1);                          // a premium skin, kept for good
    EXPECT_EQ(Held(6012), 1);
    EXPECT_EQ(Held(3001), hints + 2 + 5 + 3);
    EXPECT_EQ(Held(3002), undos + 2 + 5 + 3);
    bool removed = false;                             // a remove-ads subscription
    client->Player->RemoveAds([&] { removed = true; }, 5002, "remove_ad");
    Run(4);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(client->Ad->IsRemoveAd());
    EXPECT_FALSE(Shop().HasRemoveAdItem());

    const auto shop = Saved("ModShop");
    for (const char* id : {"1001", "2001", "3001", "4002", "5101", "9001", "6012", "5002"})
        EXPECT_EQ(shop->At(id)->At("GetCount")->OptInt(-1), 1) << id;
    EXPECT_GT(shop->At("3001")->At("StartShowTime")->OptLong(0), 0);
    const auto iap = Saved("ModIAP");
    EXPECT_FALSE(iap->At("IsFirstIAP")->OptBool(true));
    EXPECT_EQ(iap->At("FirstPayTime")->OptLong(0), now);
    EXPECT_NEAR(iap->At("TotalPayAmount")->OptDouble(0), 0.99 + 2.99 + 1.99 + 1.99 + 6.99, 1e-9);
    EXPECT_EQ(Saved("ModBank")->At("Balance")->OptInt(-1), 0);

    // Five store purchases: clicked and succeeded, the first one first.
    const auto clicks = Events("IAP_Any_Click");
    const auto wins = Events("IAP_Any_Success");
    ASSERT_EQ(clicks.size(), 5u);
    ASSERT_EQ(wins.size(), 5u);
    EXPECT_EQ(clicks[0]->At("iap_good_id")->OptString(""), "tovalen.coins.600");
    EXPECT_EQ(clicks[0]->At("order_entrance")->OptString(""), "test");
    EXPECT_EQ(wins[0]->At("iap_order_name")->OptString(""), "Coins|600");
    EXPECT_TRUE(wins[0]->At("if_first")->OptBool(false));
    EXPECT_FALSE(wins[1]->At("if_first")->OptBool(true));
    EXPECT_EQ(wins[4]->At("order_entrance")->OptString(""), "remove_ad");
    EXPECT_TRUE(Events("IAP_Any_Failed").empty());
    std::ifstream in(scratch / "data" / "sdk-log.jsonl");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Count(log, "first_pay_time"), 1u) << "set by the first purchase only";
    EXPECT_EQ(Count(log, "acc_pay"), 5u);
    // Consumables are consumed; the skin and the subscription stay owned.
    int consumed = 0;
    for (const auto& o : sdk->Ledger().Orders()) consumed += o.consumed;
    EXPECT_EQ(sdk->Ledger().Orders().size(), 5u);
    EXPECT_EQ(consumed, 3);
}

TEST_F(StoreTest, ACancelledOrFailedPurchaseGivesNothing) {
    behaviour.purchase = Engine::Native::Desktop::DialogAnswer::Cancel;
    Boot();
    const int32_t coins = Coins();
    std::vector<std::string> texts;
    IAP().Links.ShowWait = [&](const std::string& t) { texts.push_back(t); };
    IAP().Links.SetWaitText = [&](const std::string& t) { texts.push_back(t); };
    int result = -1;
    Shop().GetItem(1003)->Get([&](bool ok) { result = ok; }, "Shop", "test");
    Run(1);
    EXPECT_TRUE(IAP().IsConsuming) << "interstitials wait while the outcome shows";
    EXPECT_EQ(result, -1) << "the answer waits for the tip's two seconds";
    Run(2);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(IAP().IsConsuming);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Shop().GetItem(1003)->GetCount, 0);
    ASSERT_EQ(Events("IAP_Any_Failed").size(), 1u);
    EXPECT_TRUE(Events("IAP_Any_Failed")[0]->At("if_first")->OptBool(false));
    EXPECT_TRUE(IAP().IsFirstIAP);
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading...", "Purchase Failed"}));
}

TEST_F(StoreTest, APaymentWhoseConsumptionFailedIsDeliveredOnceAtTheNextStart) {
    behaviour.consumeOk = false;
    Boot();
    const int32_t coins = Coins();
    EXPECT_EQ(Buy(1002), 0);
    EXPECT_EQ(Coins(), coins);
    // The piggy bank too: the balance stays when its purchase fails.
    Bank().Balance = 1200;
    bool paid = true;
    Bank().Transfer([&](bool ok) { paid = ok; }, "test");
    Run(4);
    EXPECT_FALSE(paid);
    EXPECT_EQ(Bank().Balance, 1200);
    behaviour.consumeOk = true;
    Restart();
    EXPECT_EQ(Coins(), coins + 2000 + 1200);
    EXPECT_EQ(Bank().Balance, 0);
    EXPECT_EQ(Saved("ModBank")->At("Balance")->OptInt(-1), 0);
    Restart();
    EXPECT_EQ(Coins(), coins + 2000 + 1200) << "delivered once";
}

TEST_F(StoreTest, ARestoredSubscriptionRemovesAdsForGood) {
    // A new device: an empty save, and the store remembers a monthly
    // subscription, a premium skin and an order of a product the game no
    // longer sells.
    WriteLedger(R"({"NextOrder": 4, "Orders": [
        {"OrderId": "1", "StoreID": "tovalen.noads.monthly", "Type": 2, "Time": 1, "Consumed": false, "Acknowledged": true},
        {"OrderId": "2", "StoreID": "tovalen.skin.8006", "Type": 1, "Time": 2, "Consumed": false, "Acknowledged": true},
        {"OrderId": "3", "StoreID": "tovalen.retired.thing", "Type": 1, "Time": 3, "Consumed": false, "Acknowledged": true}]})");
    Boot();
    EXPECT_FALSE(client->Ad->IsRemoveAd());
    Restore();
    EXPECT_TRUE(client->Ad->IsRemoveAd());
    EXPECT_EQ(Held(8006), 1);
    EXPECT_TRUE(logs.Has("tovalen.retired.thing", "refused"));
    EXPECT_TRUE(tips.empty());
    Restart();
    EXPECT_TRUE(client->Ad->IsRemoveAd());
    // Restoring again delivers nothing more.
    Restore();
    EXPECT_EQ(Shop().GetItem(5002)->GetCount, 1);
    EXPECT_EQ(Shop().GetItem(8006)->GetCount, 1);
}

TEST_F(StoreTest, ADamagedLedgerRestoresNothingAndSaysSo) {
    WriteLedger("{\"Orders\": [ this is not json");
    Boot();
    Restore();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Nothing to Restore");
    EXPECT_TRUE(std::filesystem::exists(scratch / "data" / "purchases.json.damaged"));
    // The store works on from an empty ledger.
    EXPECT_EQ(Buy(1001), 1);
}

TEST_F(StoreTest, PricesComeFromTheStoreElseInDollars) {
    Boot();
    EXPECT_TRUE(IAP().IsIAPInited);
    EXPECT_EQ(IAP().GetIAP(101)->LocalPrice(), "0,99 €");
    EXPECT_EQ(IAP().GetIAP(201)->LocalPrice(), "$2.99");
    EXPECT_EQ(IAP().GetIAP(403)->LocalPrice(), "$29.99");
    EXPECT_EQ(IAP().GetIAP(101)->ToJson()->At("ext")->ToString(), "null");
    // A second purchase while one runs is refused.
    int first = -1, second = -1;
    Shop().GetItem(1001)->Get([&](bool ok) { first = ok; }, "Shop", "test");
    Shop().GetItem(1002)->Get([&](bool ok) { second = ok; }, "Shop", "test");
    EXPECT_EQ(second, 0);
    Run(4);
    EXPECT_EQ(first, 1);
}

TEST_F(StoreTest, AnswersForAnotherProductOrTwiceAreRefused) {
    Boot();
    VaskBridge& bridge = *client->Vask->mBridge;
    const int32_t coins = Coins();
    // The store's word names another product: refused, nothing delivered,
    // and the sheet's own answer later finds nobody waiting.
    int result = -1;
    Shop().GetItem(1001)->Get([&](bool ok) { result = ok; }, "Shop", "test");
    bridge.OnCallback(bridge.callbackID, R"({"Status": true, "StoreID": "tovalen.coins.50000"})");
    Run(4);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(logs.Has("names tovalen.coins.50000", "refused"));
    // The store's answers come again (a second delivery of the same
    // callbacks): one delivery.
    result = -1;
    const int32_t first = bridge.callbackID + 1;
    Shop().GetItem(1002)->Get([&](bool ok) { result = ok; }, "Shop", "test");
    Run(1);
    const std::string answer = R"({"Status": true, "StoreID": "tovalen.coins.2000"})";
    for (int32_t id = first; id <= bridge.callbackID; ++id) bridge.OnCallback(id, answer);
    Run(4);
    for (int32_t id = first; id <= bridge.callbackID; ++id) bridge.OnCallback(id, answer);
    Run(4);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Coins(), coins + 2000);
    EXPECT_EQ(Shop().GetItem(1002)->GetCount, 1);
    // The refused payment is still the store's: the next start finds it
    // unconsumed and delivers it once.
    Restart();
    EXPECT_EQ(Coins(), coins + 2000 + 600);
}

TEST_F(StoreTest, PiggyBankTiersAndDeposits) {
    unlockedLevel = 5;
    Boot();
    struct Case {
        int32_t balance;
        int32_t tier;
        const char* tip;
    };
    for (const Case& c : {Case{0, 300, "Add at least 300"}, Case{450, 1500, "Break Piggy Bank to collect"},
                          Case{1500, 1500, "Break Piggy Bank to collect"}, Case{4000, 4000, "Piggy Bank is full"}}) {
        Bank().Balance = c.balance;
        EXPECT_EQ(Bank().CurrentBankInfo()->Data.Limit, c.tier) << c.balance;
        EXPECT_EQ(Bank().TransferTip().rfind(c.tip, 0), 0u) << c.balance;
    }
    Bank().Balance = 3970;
    bool ok = false;
    Bank().Withdraw([&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Bank().Balance, 4000) << "capped at the largest tier";
    EXPECT_FALSE(Bank().CanWithdraw());
    // Bought through the store at the full tier.
    const int32_t coins = Coins();
    Bank().Transfer([&](bool r) { ok = r; }, "test");
    Run(4);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Coins(), coins + 4000);
    EXPECT_EQ(Bank().Balance, 0);
    EXPECT_EQ(Events("IAP_Any_Success").back()->At("iap_good_id")->OptString(""), "tovalen.bank.4000");
    // Locked below level 5: nothing goes in.
    client->Level->UnlockedLevel = 4;
    Bank().Withdraw([&](bool r) { ok = r; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Bank().Balance, 0);
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing
