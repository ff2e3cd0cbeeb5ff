// The level-complete and tip windows over their shipped layouts, without a
// client: the values they compute, the messages they refuse, the yes/no
// box's callbacks and the modules' JSON requests.
#include <gtest/gtest.h>

#include "../GameUIFixture.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Windows/Flow/FlowLinks.h"
#include "UI/Windows/WindowRoster.h"

namespace Tovalen::GameUI {
namespace {

using Testing::GameUIFixture;
using Tovalen::Testing::LogCapture;

// The rate depends only on the distance from zero, so both signs are tried around the band edges.
// Up to 60 pays 5 times, 61 already pays 4, 200 to 300 pays 3 and 301 to 390 pays 2. From 391 the
// rate is 5 again, so it does not keep falling with distance.
TEST(FlowValues, CoinClaimRateFollowsThePointerOffset) {
    struct Case {
        float x;
        int32_t rate;
    };
    for (const Case& c : {Case{0, 5}, Case{60, 5}, Case{-60, 5}, Case{61, 4}, Case{180, 4}, Case{-200, 3}, Case{200, 3},
                          Case{300, 3}, Case{301, 2}, Case{390, 2}, Case{-390, 2}, Case{391, 5}})
        EXPECT_EQ(Window_CoinClaim::RateAt(c.x), c.rate) << c.x;
    // 50 coins stopped at x = 200: 150 in all, 100 of them from the advert.
    EXPECT_EQ(Window_CoinClaim::RateAt(200) * 50, 150);
}

// In these rows the step is (unlocked - 1) % 3, and the bar runs from (step - 1) / 3 to step / 3.
// With 6 levels unlocked, 5 % 3 gives step 2, hence 1/3 to 2/3. No row covers a remainder of 0,
// such as 4 or 7.
TEST(FlowValues, RewardProgressCountsTowardsEveryThirdLevel) {
    struct Case {
        int32_t unlocked;  // after the win
        int32_t step;
        float from, to;
    };
    for (const Case& c : {Case{5, 1, 0.f, 1.f / 3}, Case{6, 2, 1.f / 3, 2.f / 3}, Case{3, 2, 1.f / 3, 2.f / 3},
                          Case{8, 1, 0.f, 1.f / 3}}) {
        const auto p = Window_Reward::ProgressOf(c.unlocked);
        EXPECT_EQ(p.step, c.step) << c.unlocked;
        EXPECT_FLOAT_EQ(p.from, c.from) << c.unlocked;
        EXPECT_FLOAT_EQ(p.to, c.to) << c.unlocked;
    }
}

// One item is enlarged to 1.4 and three to 1.2; from four items on the row keeps its normal size.
TEST(FlowValues, AwardRowGrowsForFewItems) {
    EXPECT_FLOAT_EQ(Window_AwardShow::RowScale(1), 1.4f);
    EXPECT_FLOAT_EQ(Window_AwardShow::RowScale(3), 1.2f);
    EXPECT_FLOAT_EQ(Window_AwardShow::RowScale(4), 1.f);
    EXPECT_FLOAT_EQ(Window_AwardShow::RowScale(5), 1.f);
}

class FlowWindowsTest : public GameUIFixture {
protected:
    // The links are process-wide, so a handler installed by one test would still be there for the
    // next. This destructor runs before the base fixture destroys the UIManager, so the handlers
    // are dropped while the framework still exists.
    ~FlowWindowsTest() override { GameClient::Links() = GameClient::GameLinks{}; }
    // The path must name a node that carries a Text. Neither lookup is checked, so a wrong path
    // crashes the test instead of failing an expectation.
    std::string TextAt(Engine::UIWindow& w, const std::string& path) {
        return w.Root()->Find(path)->GetComponent<Engine::Text>()->GetText();
    }
};

TEST_F(FlowWindowsTest, AMessageOfAnotherTypeIsIgnored) {
    Msg_Window_GameWin win;
    win.CoinCount = 40;
    win.CanAdCoin = true;
    auto* w = ui->ShowWindow(ToInt(WindowEnum::GameWin), &win);
    ASSERT_NE(w, nullptr);
    auto& gameWin = *static_cast<Window_GameWin*>(w);
    EXPECT_EQ(gameWin.props.txtCoinCount, "+40");
    EXPECT_TRUE(gameWin.props.actBtnCoin);
    EXPECT_FALSE(gameWin.props.actBtnNext);
    // A Reward message sent to GameWin changes nothing; CommonTip with none
    // shows nothing new and offers no callbacks.
    Msg_Window_Reward other;
    other.CoinCount = 999;
    // The window is still open and keeps its instance, so the gameWin reference stays usable and
    // shows directly whether the refused message touched the values.
    ui->ShowWindow(ToInt(WindowEnum::GameWin), &other);
    EXPECT_EQ(gameWin.props.txtCoinCount, "+40");
    EXPECT_TRUE(gameWin.props.actBtnCoin);
    // Thirty frames pass so that a delayed close triggered by the wrong message would show up in
    // the next check.
    Seconds(0.5);
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::GameWin)));
}

TEST_F(FlowWindowsTest, CommonTipRunsTheChosenCallbackAfterItClosesAndNoneFromItsCloseButton) {
    int yes = 0, no = 0;
    // The message is a local that dies when this lambda returns, while the callbacks run many
    // frames later. The window therefore cannot rely on the message pointer after ShowWindow; the
    // counters live in the test body and outlast both runs.
    auto open = [&](std::string txtYes) {
        Msg_Window_CommonTip m;
        m.Info = "Leave the level?";
        m.TxtYes = std::move(txtYes);
        m.OnYes = [&] { ++yes; };
        m.OnNo = [&] { ++no; };
        m.IsShowNo = false;
        return ui->ShowWindow(ToInt(WindowEnum::CommonTip), &m);
    };
    Engine::UIWindow* w = open("");
    ASSERT_NE(w, nullptr);
    Seconds(0.5);
    EXPECT_EQ(TextAt(*w, "Content/Bottom/BtnYes/Text"), "Yes");
    EXPECT_EQ(TextAt(*w, "Content/Info/Text"), "Leave the level?");
    // The unwanted button is switched off, not removed: the node must still be found for this line
    // to work.
    EXPECT_FALSE(w->Root()->Find("Content/Bottom/BtnNo")->ActiveSelf());
    scene.Input().TapNode(*w->Root()->Find("Content/BtnClose"));
    Seconds(0.5);
    EXPECT_FALSE(ui->IsOpen(ToInt(WindowEnum::CommonTip)));
    EXPECT_EQ(yes + no, 0) << "closed without a choice";

    // The counters are not reset between the two runs. They are known to be zero here, so the
    // final 1 and 0 come from this second opening alone.
    w = open("Leave");
    Seconds(0.5);
    EXPECT_EQ(TextAt(*w, "Content/Bottom/BtnYes/Text"), "Leave");
    scene.Input().TapNode(*w->Root()->Find("Content/Bottom/BtnYes"));
    Seconds(0.5);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

TEST_F(FlowWindowsTest, ModuleRequestsOpenTheirWindowsAndBadFieldsFallBack) {
    // Install fills GameClient::Links(), through which modules open windows by number with a JSON
    // message. Without it the OpenWindow calls below would have no handler from this test.
    FlowLinks::Install();
    auto msg = Plugin::Json::JObject::New();
    msg->Set("Coin", 25);
    msg->Set("AdMultiple", true);
    GameClient::Links().OpenWindow(ToInt(WindowEnum::GameWin), msg);
    auto* gameWin = ui->GetWindow<Window_GameWin>(ToInt(WindowEnum::GameWin));
    ASSERT_NE(gameWin, nullptr);
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::GameWin)));
    EXPECT_EQ(gameWin->props.txtCoinCount, "+25");
    EXPECT_EQ(gameWin->props.txtAdCoinCount, "+300");
    EXPECT_TRUE(gameWin->props.actBtnCoin);

    // Wrong types read as their defaults; broken reward entries are skipped
    // with an error line and the window still opens.
    LogCapture log;
    auto bad = Plugin::Json::JObject::New();
    bad->Set("Coin", "many");
    GameClient::Links().OpenWindow(ToInt(WindowEnum::Reward), bad);
    EXPECT_EQ(ui->GetWindow<Window_Reward>(ToInt(WindowEnum::Reward))->props.txtCoinCount, "+0");
    auto award = Plugin::Json::JObject::New();
    auto items = Plugin::Json::JArray::New();
    // A bare string stands where an [item, amount] pair is expected, which makes this the broken
    // entry.
    items->Add(std::string("coin"));
    award->Set("ItemInfos", items);
    GameClient::Links().OpenWindow(ToInt(WindowEnum::AwardShow), award);
    EXPECT_TRUE(ui->IsOpen(ToInt(WindowEnum::AwardShow)));
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.front().find("not [item, amount]"), std::string::npos) << log.errors.front();
}

TEST_F(FlowWindowsTest, WithoutAModuleTheRestartWindowsOfferContinueAndTheChestWindowItsPlayButton) {
    for (WindowEnum id : {WindowEnum::NoAvaliableMoves, WindowEnum::WinStreakConfirm, WindowEnum::WinStreakConfirm2}) {
        Engine::UIWindow* w = ui->ShowWindow(ToInt(id));
        ASSERT_NE(w, nullptr);
        Seconds(0.5);
        // WinStreakConfirm2 has its buttons directly under Content; the other two layouts keep
        // them in a Bottom node.
        const std::string prefix = id == WindowEnum::WinStreakConfirm2 ? "Content/" : "Content/Bottom/";
        EXPECT_TRUE(w->Root()->Find(prefix + "BtnContinue")->ActiveSelf()) << w->Name();
        EXPECT_FALSE(w->Root()->Find(prefix + "BtnAddBottle")->ActiveSelf()) << w->Name();
        // The tap only starts the closing, so the half second after it is needed before IsOpen can
        // turn false.
        scene.Input().TapNode(*w->Root()->Find(prefix + "BtnContinue"));
        Seconds(0.5);
        EXPECT_FALSE(ui->IsOpen(ToInt(id))) << w->Name();
    }
    auto* chest = ui->ShowWindow(ToInt(WindowEnum::StarRewardBox));
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->Root()->Find("Content/BtnPlay")->ActiveSelf());
    EXPECT_FALSE(chest->Root()->Find("Content/BtnGet")->ActiveSelf());
    EXPECT_EQ(TextAt(*chest, "Content/Info/Progress/Text"), "0/20");
}

}  // namespace
}  // namespace Tovalen::GameUI
