// The refill and remove-ads windows over the whole program, headless, with
// the desktop SDK's store sheet and adverts answered by its behaviour.
#include <gtest/gtest.h>

#include <fstream>

#include "../engine/backend/sdl/SdlTestSupport.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Runner.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_BuyProp/Window_BuyProp.h"
#include "UI/Windows/Window_RemoveAds/Window_RemoveAds.h"

namespace Tovalen::App {
namespace {

using GameClient::ItemEnum;
using GameUI::WindowEnum;

// Each test boots with its own SDK answers, sets the stock it needs in the bag, presses the
// window's buttons by calling their methods, and then checks the bag, the open windows and the
// SDK's call log. Nothing but the scratch folder exists before Boot.
class ShopWindowsTest : public ::testing::Test {
protected:
    void Boot(const std::string& sdkConfig) {
        AppOptions o;
        o.headless = true;
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        o.dataDir = (scratch.Path() / "data").string();
        o.sdkConfigFile = (scratch.Path() / "sdk.json").string();
        // Written and closed in this one statement, so the Runner finds the complete file.
        std::ofstream(o.sdkConfigFile) << sdkConfig;
        runner = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner->LoadScript());
        ASSERT_TRUE(runner->Start());
        for (int i = 0; i < 1800 && !GameClient::Client::IsInited(); ++i) runner->RunFrames(1);
        ASSERT_TRUE(GameClient::Client::IsInited());
        runner->RunFrames(60);
    }
    GameClient::Client& Client() { return runner->GetClient(); }
    Engine::UIManager& Ui() { return runner->GetUi(); }
    // Gives the bag's own entry, so SetAmount through it changes what the game sees.
    GameClient::BagItemInfo& Held(ItemEnum item) { return *Client().Bag->GetItem(item); }
    // A question only: it opens nothing. Windows are opened through the links or the window's
    // Show.
    bool Open(WindowEnum id) { return Ui().IsOpen(ToInt(id)); }
    std::string Text(WindowEnum id, const std::string& path) {
        const Engine::Node* n = Ui().GetWindow(ToInt(id))->Root()->Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? n->GetComponent<Engine::Text>()->GetText() : "";
    }
    // A missing node gives false without failing the test, so use it for things that should show;
    // an EXPECT_FALSE would also pass on a wrong path.
    bool Shown(WindowEnum id, const std::string& path) {
        const Engine::Node* n = Ui().GetWindow(ToInt(id))->Root()->Find(path);
        return n && n->ActiveSelf();
    }
    template <class W>
    W& Window(WindowEnum id) {
        // Dereferences what the manager returns, so the window must have been shown before.
        return *Ui().GetWindow<W>(ToInt(id));
    }
    // The "IAP_Page_Close" reports in the SDK's call log.
    std::vector<std::string> PageCloses() const {
        // Reads the log from its start at each call, so the list grows through a test and the
        // newest report is at the back.
        std::ifstream log(scratch.Path() / "data" / "sdk-log.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(log, line);)
            if (line.find("IAP_Page_Close") != std::string::npos) out.push_back(line);
        return out;
    }

    Testing::ScratchDir scratch;
    std::unique_ptr<Runner> runner;
};

TEST_F(ShopWindowsTest, TheRefillBuysWithCoinsAndPresentsWhatWasBought) {
    Boot(R"({"ads": {"interReady": false}})");
    // Fixed amounts make the sums below independent of what a new player starts with.
    Held(ItemEnum::Undo).SetAmount(0);
    Held(ItemEnum::Coin).SetAmount(300);
    GameClient::Links().OpenBuyProp(ToInt(ItemEnum::Undo));
    runner->RunFrames(30);
    ASSERT_TRUE(Open(WindowEnum::BuyProp));
    EXPECT_EQ(Text(WindowEnum::BuyProp, "Content/Title"), "Undo");
    EXPECT_EQ(Text(WindowEnum::BuyProp, "Content/Item/Amount"), "+3");
    EXPECT_EQ(Text(WindowEnum::BuyProp, "Content/Item/Desc"), "Undoes your last pour");
    EXPECT_EQ(Text(WindowEnum::BuyProp, "Content/BtnBuy/Layout/Count"), "250");
    EXPECT_EQ(Text(WindowEnum::BuyProp, "Content/BtnFree/Text"), "Free+3");
    EXPECT_EQ(Text(WindowEnum::BuyProp, "Content/Coins/Count"), "300");
    auto& w = Window<GameUI::Window_BuyProp>(WindowEnum::BuyProp);
    w.BtnBuy();
    w.BtnBuy();  // the window is already going
    runner->RunFrames(60);
    // 300 - 250 = 50 coins and 0 + 3 = 3 undos. The second press must have neither charged nor
    // delivered.
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 50);
    EXPECT_EQ(Held(ItemEnum::Undo).Amount(), 3);
    EXPECT_FALSE(Open(WindowEnum::BuyProp));
    EXPECT_TRUE(Open(WindowEnum::AwardShow));
    // Two presses, one report. It is an ASSERT because the first entry is read next.
    ASSERT_EQ(PageCloses().size(), 1u);
    EXPECT_NE(PageCloses()[0].find(R"("page_name":"refill_prop")"), std::string::npos) << PageCloses()[0];
    EXPECT_NE(PageCloses()[0].find(R"("if_pay":true)"), std::string::npos) << PageCloses()[0];

    // Short of coins: the toast, and the window stays with nothing spent.
    Held(ItemEnum::Coin).SetAmount(100);
    GameClient::Links().OpenBuyProp(ToInt(ItemEnum::Hint));
    // 100 coins do not cover the price, so the press below must change nothing.
    runner->RunFrames(30);
    Window<GameUI::Window_BuyProp>(WindowEnum::BuyProp).BtnBuy();
    runner->RunFrames(30);
    EXPECT_TRUE(Open(WindowEnum::BuyProp));
    EXPECT_EQ(Held(ItemEnum::Coin).Amount(), 100);
}

TEST_F(ShopWindowsTest, AVideoThatEndsAfterTheWindowClosedStillDeliversOnce) {
    Boot(R"({"ads": {"interReady": false, "videoSeconds": 1}})");
    Held(ItemEnum::Faucet).SetAmount(0);
    GameClient::Links().OpenBuyProp(ToInt(ItemEnum::Faucet));
    runner->RunFrames(30);
    auto& w = Window<GameUI::Window_BuyProp>(WindowEnum::BuyProp);
    // No frame runs between the press and the close, so the video is certain to end after the
    // window was closed.
    w.BtnFree();
    w.Close();
    // Long enough for the one-second video to end and its reward to arrive.
    runner->RunFrames(4 * 60);
    EXPECT_EQ(Held(ItemEnum::Faucet).Amount(), 1) << "the video's pack, once";
    // The shop's own record must agree with the bag: one delivery counted.
    EXPECT_EQ(Client().Shop->GetItem(4004)->GetCount, 1);
    EXPECT_FALSE(Open(WindowEnum::AwardShow)) << "nothing to present in a window that is gone";
    // The page was closed before the video had ended, so its report says unpaid although the item
    // is delivered later.
    EXPECT_NE(PageCloses().back().find(R"("if_pay":false)"), std::string::npos);
}

TEST_F(ShopWindowsTest, RemoveAdsSellsTheSubscriptionsOnceAndThenOnlySaysSo) {
    // Only the yearly price is given, so the checks below see both cases: the weekly and monthly
    // buttons fall back to dollar prices, while the yearly one shows the store's text unchanged,
    // comma and euro sign included.
    Boot(R"({"channel": "google-play", "ads": {"interReady": false},
             "store": {"delay": 0.5, "prices": {"tovalen.noads.yearly": "24,99 €"}}})");
    // Show decides by itself between the window and a toast, which is why the end of the test
    // calls it again.
    GameUI::Window_RemoveAds::Show();
    runner->RunFrames(30);
    ASSERT_TRUE(Open(WindowEnum::RemoveAds));
    EXPECT_EQ(Text(WindowEnum::RemoveAds, "Content/BtnWeekly/Text"), "$2.99/Week");
    EXPECT_EQ(Text(WindowEnum::RemoveAds, "Content/BtnMonthly/Text"), "$6.99/Month");
    EXPECT_EQ(Text(WindowEnum::RemoveAds, "Content/BtnYearly/Text"), "24,99 €/Year");
    EXPECT_TRUE(Shown(WindowEnum::RemoveAds, "Content/Tip")) << "terms on the Google channel";
    EXPECT_TRUE(Shown(WindowEnum::RemoveAds, "Content/Legal"));
    EXPECT_NE(Text(WindowEnum::RemoveAds, "Content/Tip/Text").find("Google Play"), std::string::npos);
    Window<GameUI::Window_RemoveAds>(WindowEnum::RemoveAds).BtnMonthly();
    // Covers the store's half-second delay, the purchase and the closing of the window.
    runner->RunFrames(5 * 60);
    EXPECT_TRUE(Client().Ad->IsRemoveAd());
    EXPECT_FALSE(Open(WindowEnum::RemoveAds));
    // Calling back() on an empty list is undefined, so an absent report has to stop the test here.
    ASSERT_FALSE(PageCloses().empty());
    EXPECT_NE(PageCloses().back().find(R"("page_name":"remove_ad")"), std::string::npos);
    EXPECT_NE(PageCloses().back().find(R"("if_pay":true)"), std::string::npos);
    // Nothing more to sell: the toast instead of the window.
    GameUI::Window_RemoveAds::Show();
    runner->RunFrames(30);
    EXPECT_FALSE(Open(WindowEnum::RemoveAds));
}

}  // namespace
}  // namespace Tovalen::App
