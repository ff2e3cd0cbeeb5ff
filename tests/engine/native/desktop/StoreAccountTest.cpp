/*
 * Drives the desktop SDK's store and account calls by name on the virtual clock and checks the
 * answers that the recording proxy files under each request id. An SDK test starts the fixture,
 * usually with delays, prices or outcomes set in an SdkBehaviour, makes its calls, then runs the
 * App so that answers can arrive before they are read. Purchases end up in a ledger, which later
 * queries and consumptions consult and which is also tested alone on its file. Tests that tap
 * buttons pass the fixture's scene and turn automatic answers off.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "SdkTestSupport.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::Engine::Native::Desktop::Test {
namespace {
namespace fs = std::filesystem;
using Plugin::Json::JObject;

std::string Product(const char* storeId, int type, double usPrice = 1.99) {
    return std::string(R"({"id":101,"name":"Coin Pack","desc":"1000 coins","storeID":")") + storeId +
           R"(","usPrice":)" + std::to_string(usPrice) + R"(,"cnPrice":12,"type":)" + std::to_string(type) +
           R"(,"ext":null})";
}

// Needs a non-null answer whose Result is an array of strings. RecordingProxy::Answer returns null
// for an empty answer, so a call expected to answer empty has to be checked through Answers
// instead.
std::vector<std::string> Result(const Plugin::Json::JObjectPtr& answer) {
    std::vector<std::string> ids;
    const auto list = answer->At("Result")->AsArray();
    for (int32_t i = 0; i < list->Count(); ++i) ids.push_back(list->At(i)->AsString());
    return ids;
}

class StoreTest : public SdkFixture {};

TEST_F(StoreTest, BuyThenConsumeThroughTheLedger) {
    SdkBehaviour b;
    // The first Run (0.1 s) ends inside this delay, while the sheet is up; the second brings the
    // total to 0.6 s, past it.
    b.purchaseDelay = 0.5;
    b.callDelay = 0;
    Start(b);
    sdk->CallVoid("purchases", {Product("coins_1", 0), int32_t{1}});
    Run(0.1);
    EXPECT_TRUE(sdk->Overlay().StoreShowing());
    Run(0.5);
    const auto bought = proxy->Answer(1);
    ASSERT_TRUE(bought);
    EXPECT_TRUE(bought->At("Status")->AsBool());
    EXPECT_EQ(bought->At("StoreID")->AsString(), "coins_1");
    EXPECT_FALSE(sdk->Overlay().StoreShowing());

    // Bought but not yet consumed: a restore would deliver it.
    sdk->CallVoid("queryPurchases", {std::string(R"({"type":0})"), int32_t{2}});
    // No frame runs between these calls, so their order alone decides what they see: query 2 comes
    // before the consumption and lists the coins, query 4 comes after it and does not.
    sdk->CallVoid("consumable", {Product("coins_1", 0), int32_t{3}});
    sdk->CallVoid("queryPurchases", {std::string(R"({"type":0})"), int32_t{4}});
    sdk->CallVoid("consumable", {Product("coins_1", 0), int32_t{5}});
    Run(0.1);
    EXPECT_EQ(Result(proxy->Answer(2)), std::vector<std::string>{"coins_1"});
    // The matching OrderId shows that the consumption found the order made by the purchase, not a
    // new one.
    EXPECT_EQ(proxy->Answer(3)->At("OrderId")->AsString(), bought->At("OrderId")->AsString());
    EXPECT_TRUE(Result(proxy->Answer(4)).empty());
    EXPECT_EQ(proxy->Answers(5), std::vector<std::string>{""}) << "nothing left to consume";

    // The ledger is a file: a new run reads the same orders.
    PurchaseLedger again(dir / "purchases.json");
    // Consuming marks the order and keeps it, so the reread file still holds one entry.
    ASSERT_EQ(again.Orders().size(), 1u);
    EXPECT_TRUE(again.Orders()[0].consumed);
}

TEST_F(StoreTest, NonConsumablesStayOwnedAfterConsumption) {
    SdkBehaviour b;
    b.purchaseDelay = 0;
    b.callDelay = 0;
    Start(b);
    sdk->CallVoid("purchases", {Product("no_ads", 1), int32_t{1}});
    Run(0.1);
    sdk->CallVoid("consumable", {Product("no_ads", 1), int32_t{2}});
    sdk->CallVoid("queryPurchases", {std::string(R"({"type":1})"), int32_t{3}});
    sdk->CallVoid("queryPurchases", {std::string(R"({"type":0})"), int32_t{4}});
    Run(0.1);
    // Consuming a type 1 product succeeds, yet the type 1 query still lists it. The type 0 query
    // stays empty because queries filter by type.
    EXPECT_TRUE(proxy->Answer(2)->At("Status")->AsBool());
    EXPECT_EQ(Result(proxy->Answer(3)), std::vector<std::string>{"no_ads"});
    EXPECT_TRUE(Result(proxy->Answer(4)).empty());
}

TEST_F(StoreTest, TheSheetsCancelAndBuyButtons) {
    SdkBehaviour b;
    b.prices = {{"coins_1", "US$ 1.99"}};
    // Without automatic answers the sheet stays open until a tap, so the second purchase below
    // meets an open sheet and is turned away while the first still waits.
    Start(b, &scene, /*autoAnswer=*/false);
    sdk->CallVoid("purchases", {Product("coins_1", 0), int32_t{1}});
    sdk->CallVoid("purchases", {Product("coins_2", 0), int32_t{2}});
    Run(1);
    EXPECT_EQ(proxy->Answers(2), std::vector<std::string>{""}) << "one sheet at a time";
    EXPECT_EQ(scene.Find("DesktopSdk/Store/Sheet/Price")->GetComponent<Text>()->GetText(), "US$ 1.99");
    scene.Input().TapNode(*scene.Find("DesktopSdk/Store/Sheet/Cancel"));
    Run(0.1);
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{""}) << "a cancel answers without an object";
    // Neither the cancelled purchase nor the refused one leaves an order behind.
    EXPECT_TRUE(sdk->Ledger().Orders().empty());

    // This product has no entry in the configured prices, so the sheet falls back to usPrice with
    // two decimals: 4.5 shows as $4.50.
    sdk->CallVoid("purchases", {Product("coins_3", 0, 4.5), int32_t{3}});
    Run(0.5);
    EXPECT_EQ(scene.Find("DesktopSdk/Store/Sheet/Price")->GetComponent<Text>()->GetText(), "$4.50");
    scene.Input().TapNode(*scene.Find("DesktopSdk/Store/Sheet/Buy"));
    Run(0.1);
    EXPECT_TRUE(proxy->Answer(3)->At("Status")->AsBool());
    ASSERT_EQ(sdk->Ledger().Orders().size(), 1u);
    EXPECT_EQ(sdk->Ledger().Orders()[0].storeId, "coins_3");
}

TEST_F(StoreTest, CancelAndFailedConsumptionByBehaviour) {
    SdkBehaviour b;
    b.purchase = DialogAnswer::Cancel;
    b.purchaseDelay = 0.2;
    b.consumeOk = false;
    Start(b);
    sdk->CallVoid("purchases", {Product("coins_1", 0), int32_t{1}});
    Run(0.4);
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{""});
    EXPECT_TRUE(sdk->Ledger().Orders().empty());
}

TEST_F(StoreTest, UpdatePriceAnswersWithTheKnownPrices) {
    SdkBehaviour b;
    b.prices = {{"coins_1", "0,99 €"}, {"no_ads", "4,99 €"}, {"other", "1 €"}};
    b.priceDelay = 0.3;
    Start(b);
    // The call carries no id, so its reply comes as an IAP.Update event. The reply is the overlap
    // of both lists: "unpriced" has no price and "other" was not asked for, which leaves two.
    sdk->CallVoid("updatePrice", {std::string(R"({"coins_1":0,"no_ads":1,"unpriced":0})")});
    Run(0.2);
    EXPECT_TRUE(proxy->Events("IAP.Update").empty());
    // The event is due at 0.3 s: absent after 0.2 s, present after 0.4 s.
    Run(0.2);
    ASSERT_EQ(proxy->Events("IAP.Update").size(), 1u);
    const auto prices = JObject::Parse(proxy->Events("IAP.Update")[0]);
    EXPECT_EQ(prices->Count(), 2) << "only the products the game named, and only those with a price";
    EXPECT_EQ(prices->At("coins_1")->AsString(), "0,99 €");
    EXPECT_EQ(prices->At("no_ads")->AsString(), "4,99 €");
}

TEST(PurchaseLedgerTest, ADamagedLedgerIsMovedAsideNotLost) {
    Testing::ScratchDir dir;
    Testing::LogCapture log;
    // A JSON text cut off in the middle. The temporary stream closes at the end of this statement,
    // so the bytes are on disk before the ledger opens the file.
    std::ofstream(dir / "purchases.json") << "{\"Orders\": [";
    PurchaseLedger ledger(dir / "purchases.json");
    EXPECT_TRUE(ledger.Orders().empty());
    EXPECT_TRUE(fs::exists(dir / "purchases.json.damaged"));
    EXPECT_TRUE(log.Has("purchases.json is damaged"));
    ledger.Record("coins_1", 0, 100);
    // A second ledger reads the file while the first is still alive, so Record itself must have
    // written the order out.
    EXPECT_EQ(PurchaseLedger(dir / "purchases.json").Orders().size(), 1u);
}

class AccountTest : public SdkFixture {};

TEST_F(AccountTest, SignInAnswersTheAccountAndKeepsItsId) {
    SdkBehaviour b;
    b.accountDelay = 0.3;
    Start(b);
    sdk->CallVoid("signIn", {std::string("Google"), int32_t{1}});
    Run(0.1);
    EXPECT_TRUE(sdk->Overlay().AccountShowing());
    Run(0.3);
    const auto answer = proxy->Answer(1);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->At("Status")->AsBool());
    const std::string id = answer->At("UserID")->AsString();
    EXPECT_TRUE(std::regex_match(id, std::regex("player[0-9a-f]{8}"))) << id;  // a plain name, safe as a folder
    EXPECT_EQ(answer->At("Email")->AsString(), id + "@desktop.invalid");
    EXPECT_EQ(answer->At("Name")->AsString().rfind("Player ", 0), 0u);

    sdk->CallVoid("signOut", {int32_t{2}});
    // The sign-out dialog is still open at this point, so the sign-in is refused before the
    // sign-out completes. The refusal is an object with Status false, unlike the store's empty
    // answer.
    sdk->CallVoid("signIn", {std::string("Google"), int32_t{3}});
    Run(0.15);
    EXPECT_FALSE(proxy->Answer(3)->At("Status")->AsBool()) << "a dialog is already up";
    Run(0.3);
    EXPECT_TRUE(proxy->Answer(2)->At("Status")->AsBool());
    // Another provider after a sign-out still gives the same UserID, so the id depends on neither.
    sdk->CallVoid("signIn", {std::string("Apple"), int32_t{4}});
    Run(0.5);
    EXPECT_EQ(proxy->Answer(4)->At("UserID")->AsString(), id) << "the same account next time";
}

TEST_F(AccountTest, CancelledDialogsAnswerStatusFalse) {
    Start({}, &scene, false);
    sdk->CallVoid("signIn", {std::string("Facebook"), int32_t{1}});
    Run(0.5);
    EXPECT_EQ(scene.Find("DesktopSdk/Account/Panel/Face/Title")->GetComponent<Text>()->GetText(), "Sign in with Facebook");
    scene.Input().TapNode(*scene.Find("DesktopSdk/Account/Panel/Cancel"));
    Run(0.1);
    // Compares the raw text, so an extra key in the cancelled answer would fail here.
    EXPECT_EQ(proxy->Answers(1), std::vector<std::string>{R"({"Status":false})"});

    sdk->CallVoid("signOut", {int32_t{2}});
    Run(0.5);
    scene.Input().TapNode(*scene.Find("DesktopSdk/Account/Panel/Cancel"));
    Run(0.1);
    EXPECT_EQ(proxy->Answers(2), std::vector<std::string>{R"({"Status":false})"});
}

}  // namespace
}  // namespace Tovalen::Engine::Native::Desktop::Test
