// The skin shop and its apply prompt over the booted game (the program
// in-process, headless) with the shipped offers and the desktop store: the
// bag button, the lists and their cells, picking an owned skin (the board
// changes at once), buying for coins and in the store (the apply prompt,
// the rebuild and the scroll), the coin button's cooldown and the close
// report.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "BootedGame.h"
#include "Client/Modules/Game/ModGame.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Modules/Shop/ModShop.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "Game/GameManager.h"
#include "Game/Tube.h"
#include "Runner.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/ScrollRect.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_Apply/Window_Apply.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_Shop/Window_Shop.h"

namespace Tovalen::GameUI {
namespace {

using GameClient::ItemEnum;

const std::string kShop = "Window_Shop/Content/";

class SkinShopTest : public Testing::BootedGameTest {
protected:
    void SetUp() override {
        ASSERT_NE(runner, nullptr);
        mark = SdkLines().size();
    }
    void TearDown() override {
        for (WindowEnum id : {WindowEnum::Apply, WindowEnum::Shop}) runner->GetUi().CloseWindow(ToInt(id));
        runner->RunSeconds(0.5);
    }
    static GameClient::ModBag& Bag() { return *runner->GetClient().Bag; }
    static GameClient::ModTheme& Theme() { return *runner->GetClient().Theme; }
    static GameClient::ModShop& ShopMod() { return *runner->GetClient().Shop; }
    static int32_t Coins() { return Bag().GetItem(ItemEnum::Coin)->Amount(); }
    static int32_t PriceOf(int32_t offer) { return ShopMod().GetItem(offer)->Cost()->Amount(); }
    static bool IsOpen(WindowEnum id) { return runner->GetUi().IsOpen(ToInt(id)); }
    static Window_Shop& Shop() { return *runner->GetUi().GetWindow<Window_Shop>(ToInt(WindowEnum::Shop)); }
    static void Tap(const std::string& path) {
        ASSERT_TRUE(runner->TapNode("UIRoot/Bottom/" + path)) << path;
        runner->RunSeconds(0.5);
    }
    void OpenShop() {
        Tap("Window_Game/Content/Bottom/BtnShop");
        ASSERT_TRUE(IsOpen(WindowEnum::Shop));
    }
    // Taps a cell's unlock button (the whole cell).
    static void TapCell(int32_t item) {
        ShopCell* cell = Shop().CellOf(item);
        ASSERT_NE(cell, nullptr) << item;
        // Scrolled into view first, as a player would.
        Shop().Root()->Find("Content/ScrollRect")->GetComponent<Engine::ScrollRect>()->ScrollToItem(*cell->Root());
        runner->RunFrames(1);
        ASSERT_TRUE(runner->TapNode(cell->Root()->Find("BtnUnlock")->Path())) << item;
        runner->RunSeconds(0.5);
    }
    static std::string ListOf(int32_t item) {
        ShopCell* cell = Shop().CellOf(item);
        return cell ? cell->Root()->Parent()->Parent()->Name() : "";
    }
    // A node's lowest and highest world y.
    static std::pair<float, float> WorldSpan(const Engine::Node& node) {
        const Engine::Rect r = node.LocalRect();
        const Engine::Affine m = node.WorldMatrix();
        const float a = m.Apply({r.x, r.y}).y;
        const float b = m.Apply({r.x, r.y + r.h}).y;
        return {std::min(a, b), std::max(a, b)};
    }
    static Game::GameManager* Board() {
        auto* game = runner->GetUi().GetWindow<Window_Game>(ToInt(WindowEnum::Game));
        return game ? game->Board() : nullptr;
    }
    static std::vector<std::string> SdkLines() {
        std::ifstream log(scratch->Path() / "data" / "sdk-log.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> CallsSince(const std::string& piece) const {
        const auto lines = SdkLines();
        std::vector<std::string> found;
        for (size_t i = mark; i < lines.size(); ++i)
            if (lines[i].find(piece) != std::string::npos) found.push_back(lines[i]);
        return found;
    }

    size_t mark = 0;
};

TEST_F(SkinShopTest, TheBagOpensTheBallSkinsOwnedBelowWithTheOneInUseMarked) {
    OpenShop();
    Window_Shop& shop = Shop();
    EXPECT_EQ(shop.CurrentType(), 7000);
    ASSERT_EQ(shop.Cells().size(), 6u);
    EXPECT_EQ(ListOf(7001), "Own");
    for (int32_t item : {7002, 7003, 7004, 7005, 7006}) EXPECT_EQ(ListOf(item), "Sale") << item;
    // Sale cells alternate between the columns, in listing order.
    EXPECT_EQ(shop.CellOf(7002)->Root()->Parent()->Name(), "Left");
    EXPECT_EQ(shop.CellOf(7003)->Root()->Parent()->Name(), "Right");
    EXPECT_EQ(shop.CellOf(7004)->Root()->Parent()->Name(), "Left");

    auto* owned = dynamic_cast<Component_Shop_Normal*>(shop.CellOf(7001));
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->Props().actInUse);
    EXPECT_FALSE(owned->Props().actBtnUnlock);
    EXPECT_EQ(owned->Props().sprItemIcon.name, "Ball_Shop_1");
    auto* forSale = dynamic_cast<Component_Shop_Normal*>(shop.CellOf(7002));
    ASSERT_NE(forSale, nullptr);
    EXPECT_FALSE(forSale->Props().actInUse);
    EXPECT_TRUE(forSale->Props().actBtnUnlock);
    EXPECT_EQ(forSale->Props().txtBtnUnlock, std::to_string(PriceOf(7002)));
    // The store skin gets the premium cell with its badge and store price.
    auto* vip = dynamic_cast<Component_Shop_Vip*>(shop.CellOf(7006));
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(vip->Props().actVip);
    EXPECT_EQ(vip->Props().txtBtnUnlock, ShopMod().GetItem(7006)->GetIAPInfo()->LocalPrice());
    EXPECT_FALSE(vip->Props().txtBtnUnlock.empty());

    // The gameplay screen steps aside while the shop is open.
    Engine::Node* game = runner->GetUi().GetWindow(ToInt(WindowEnum::Game))->Root()->Find("Content");
    ASSERT_NE(game->GetComponent<Engine::OpacityGroup>(), nullptr);
    EXPECT_EQ(game->GetComponent<Engine::OpacityGroup>()->alpha, 0);

    Tap(kShop + "Top/ToggleGroup/TogWallPaper");
    EXPECT_EQ(shop.CurrentType(), 6000);
    EXPECT_EQ(shop.Cells().size(), 13u);
    Tap(kShop + "Top/ToggleGroup/TogBottle");
    EXPECT_EQ(shop.Cells().size(), 6u);
    EXPECT_EQ(ListOf(8001), "Own");
    // The no-ads button offers the subscriptions.
    ASSERT_TRUE(Shop().props.actBtnNoAds);
    Tap(kShop + "Bottom/BtnNoAds");
    EXPECT_TRUE(IsOpen(WindowEnum::RemoveAds));
    runner->GetUi().CloseWindow(ToInt(WindowEnum::RemoveAds));
    runner->RunSeconds(0.5);

    Tap(kShop + "Top/BtnBack");
    EXPECT_FALSE(IsOpen(WindowEnum::Shop));
    EXPECT_EQ(game->GetComponent<Engine::OpacityGroup>()->alpha, 1) << "the board is back";

    // The settings window's Shop button leaves the settings for the shop.
    Tap("Window_Game/Content/Bottom/BtnSetting");
    Tap("Window_Setting/Content/BtnShop");
    runner->RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(WindowEnum::Setting));
    EXPECT_TRUE(IsOpen(WindowEnum::Shop));
}

TEST_F(SkinShopTest, AnOwnedSkinIsPutInUseAtOnceAndTheBoardChanges) {
    Bag().AddItem(static_cast<ItemEnum>(7004), 1, "test");
    Bag().AddItem(static_cast<ItemEnum>(8003), 1, "test");
    OpenShop();
    const int32_t coins = Coins();
    TapCell(7004);
    EXPECT_FALSE(IsOpen(WindowEnum::Apply));
    EXPECT_EQ(Theme().CurrentThemeId(7000), 7004);
    EXPECT_TRUE(dynamic_cast<Component_Shop_Normal*>(Shop().CellOf(7004))->Props().actInUse);
    EXPECT_FALSE(dynamic_cast<Component_Shop_Normal*>(Shop().CellOf(7001))->Props().actInUse);
    EXPECT_EQ(Coins(), coins) << "nothing is bought for an owned skin";
    Game::GameManager* board = Board();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->tubes.empty());
    const auto want = runner->GetClient().Game->GetColor(7004, 1);
    const auto got = board->Context().ColorOf(1);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);

    Tap(kShop + "Top/ToggleGroup/TogBottle");
    TapCell(8003);
    EXPECT_EQ(Theme().CurrentBottle, 3);
    auto* front = board->tubes[0]->GetNode().Find("Front")->GetComponent<Engine::Image>();
    EXPECT_EQ(front->sprite.name, "Cup_3_Front") << "the tubes are rebuilt in the new style";
    Engine::Node* game = runner->GetUi().GetWindow(ToInt(WindowEnum::Game))->Root()->Find("Content");
    EXPECT_EQ(game->GetComponent<Engine::OpacityGroup>()->alpha, 0) << "the rebuilt board stays behind the shop";

    // Back to the defaults for the next tests.
    TapCell(8001);
    Tap(kShop + "Top/ToggleGroup/TogBall");
    TapCell(7001);
    EXPECT_EQ(Theme().CurrentThemeId(7000), 7001);
}

TEST_F(SkinShopTest, BuyingOpensApplyAndApplyingRebuildsTheListsAndScrollsToTheSkin) {
    const int32_t price = PriceOf(6010);
    Bag().AddItem(ItemEnum::Coin, price, "test");
    OpenShop();
    Tap(kShop + "Top/ToggleGroup/TogWallPaper");
    const int32_t coins = Coins();
    TapCell(6010);
    EXPECT_EQ(Coins(), coins - price);
    EXPECT_EQ(Bag().GetItem(static_cast<ItemEnum>(6010))->Amount(), 1);
    ASSERT_TRUE(IsOpen(WindowEnum::Apply));
    auto* apply = runner->GetUi().GetWindow<Window_Apply>(ToInt(WindowEnum::Apply));
    EXPECT_EQ(apply->Item(), 6010);
    EXPECT_EQ(apply->props.sprItemIcon.name, "WallPaper_Shop_10");
    EXPECT_TRUE(Shop().Paid());
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6001) << "bought is not yet in use";

    Tap("Window_Apply/Content/BtnApply");
    EXPECT_FALSE(IsOpen(WindowEnum::Apply));
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6010);
    EXPECT_EQ(ListOf(6010), "Own");
    runner->RunSeconds(1.2);
    // Eleven wallpapers for sale push the owned list below the first screen:
    // the content has moved down to the new skin, which has pulsed back.
    auto* scroll = Shop().Root()->Find("Content/ScrollRect")->GetComponent<Engine::ScrollRect>();
    EXPECT_GT(scroll->ContentPosition().y, 2000);
    Engine::Node* cell = Shop().CellOf(6010)->Root();
    const auto [viewLow, viewHigh] = WorldSpan(*Shop().Root()->Find("Content/ScrollRect"));
    const auto [cellLow, cellHigh] = WorldSpan(*cell);
    EXPECT_GE(cellLow, viewLow) << "the cell is inside the viewport";
    EXPECT_LE(cellHigh, viewHigh);
    EXPECT_FLOAT_EQ(cell->LocalScale().x, 1);
    // The backdrop has faded over to the new wallpaper behind the shop.
    runner->RunSeconds(2);
    Engine::Node* backdrop = runner->GetScene().Root().Find("UIRoot/Backdrop/Window_Loading/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetComponent<Engine::Image>()->sprite.name, "WallPaper_Bg_10");

    // Too few coins: the bag says so, nothing is bought, no prompt.
    ASSERT_LT(Coins(), PriceOf(6009));
    TapCell(6009);
    EXPECT_FALSE(IsOpen(WindowEnum::Apply));
    EXPECT_EQ(ListOf(6009), "Sale");

    // A premium wallpaper through the desktop store sheet (it answers "buy").
    TapCell(6013);
    runner->RunSeconds(4);
    ASSERT_TRUE(IsOpen(WindowEnum::Apply)) << "the store paid";
    EXPECT_EQ(Bag().GetItem(static_cast<ItemEnum>(6013))->Amount(), 1);
    Tap("Window_Apply/Content/BtnApply");
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6013);
    auto* vip = dynamic_cast<Component_Shop_Vip*>(Shop().CellOf(6013));
    ASSERT_NE(vip, nullptr);
    EXPECT_FALSE(vip->Props().actVip) << "the badge goes once owned";
    EXPECT_TRUE(vip->Props().actInUse);
    TapCell(6001);
    EXPECT_EQ(Theme().CurrentThemeId(6000), 6001);
}

TEST_F(SkinShopTest, TheCoinButtonWaitsOutItsCooldownAndGrantsAfterAVideo) {
    // A grant stamped now (a stamp ahead of the clock counts as now).
    ShopMod().LastAdCoinTime = int64_t{1} << 40;
    OpenShop();
    runner->RunSeconds(1.1);
    const int64_t remain = ShopMod().RemainAdCoinCd();
    ASSERT_GT(remain, 290);
    EXPECT_EQ(Shop().props.txtBtnCoin, Plugin::Util::Utility::Kit_NumToTime(remain, false));
    EXPECT_FALSE(Shop().props.actBtnCoinAd);
    const int32_t coins = Coins();
    Tap(kShop + "Bottom/BtnCoin");
    runner->RunSeconds(7);
    EXPECT_TRUE(CallsSince("ShopCoin").empty()) << "no video while the cooldown runs";
    EXPECT_EQ(Coins(), coins);

    ShopMod().LastAdCoinTime = 0;
    runner->RunSeconds(1.1);
    EXPECT_EQ(Shop().props.txtBtnCoin, "+200");
    EXPECT_TRUE(Shop().props.actBtnCoinAd);
    Tap(kShop + "Bottom/BtnCoin");
    runner->RunSeconds(7);  // the desktop advert pays after 5 s and closes half a second later
    EXPECT_FALSE(CallsSince("ShopCoin").empty());
    EXPECT_EQ(Coins(), coins + 200);
    EXPECT_GT(ShopMod().RemainAdCoinCd(), 290);
    EXPECT_FALSE(Shop().props.actBtnCoinAd);
    EXPECT_NE(Shop().props.txtBtnCoin, "+200");
}

TEST_F(SkinShopTest, ClosingReportsThePageTimeAndWhetherThePlayerPaid) {
    OpenShop();
    runner->RunSeconds(11.5);  // 12 s with the tap's half second
    Tap(kShop + "Top/BtnBack");
    auto reports = CallsSince("IAP_Page_Close");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(R"("page_name":"Shop")"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(R"("if_pay":false)"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(R"("duration":12)"), std::string::npos) << reports[0];

    // A purchase marks the next report; the mark does not outlive it.
    Bag().AddItem(ItemEnum::Coin, PriceOf(7002), "test");
    mark = SdkLines().size();
    OpenShop();
    TapCell(7002);
    runner->GetUi().CloseWindow(ToInt(WindowEnum::Apply));
    runner->RunSeconds(0.5);
    Tap(kShop + "Top/BtnBack");
    reports = CallsSince("IAP_Page_Close");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(R"("if_pay":true)"), std::string::npos) << reports[0];
    EXPECT_FALSE(Shop().Paid());
}

TEST_F(SkinShopTest, AShopOverAHiddenBoardLeavesItHidden) {
    // A level-complete window hides the board; a shop opened over it (the
    // bag sends short players there) must not bring the board back.
    Msg_Window_Game hide;
    hide.msgEnum = Window_Game_MsgEnum::HideUI;
    runner->GetUi().SendMessage(ToInt(WindowEnum::Game), &hide);
    Window_Shop::Show("Test");
    runner->RunSeconds(0.5);
    runner->GetUi().CloseWindow(ToInt(WindowEnum::Shop));
    runner->RunSeconds(0.5);
    Engine::Node* game = runner->GetUi().GetWindow(ToInt(WindowEnum::Game))->Root()->Find("Content");
    EXPECT_EQ(game->GetComponent<Engine::OpacityGroup>()->alpha, 0);
    Msg_Window_Game show;
    show.isRestart = true;
    runner->GetUi().SendMessage(ToInt(WindowEnum::Game), &show);
    runner->RunSeconds(0.2);
}

}  // namespace
}  // namespace Tovalen::GameUI
