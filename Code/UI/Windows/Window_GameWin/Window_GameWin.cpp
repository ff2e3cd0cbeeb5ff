/*
 * Shows the coins won in a level and lets the player move on, either directly or after a rewarded
 * advert that adds more coins. The window fills its props from the message, plays the entry
 * animation and routes the buttons; the rest is left to flow_, which is given the window, its
 * props and a way to commit them. OnFirstOpen sets a mark that the next OnOpen uses up, and the
 * entry animation ends by calling flow_.AfterEntry.
 */
#include "UI/Windows/Window_GameWin/Window_GameWin.h"

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameUI {

using P = Props_Window_GameWin;

// Ties each prop to the path of the node it drives. The paths are plain strings, so a node renamed
// in the layout has to be renamed here too.
void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtCoinCount", "Content/Coin/Count", &P::txtCoinCount);
    s.Field("txtAdCoinCount", "Content/BtnCoin/Layout/Count", &P::txtAdCoinCount);
    s.Field("actBtnCoin", "Content/BtnCoin", &P::actBtnCoin);
    s.Field("actBtnContinue", "Content/BtnContinue", &P::actBtnContinue);
    s.Field("actBtnNext", "Content/BtnNext", &P::actBtnNext);
    s.Field<bool>("actStarReward", "Content/BtnStarReward", &P::actStarReward);
    s.Field<float>("fillStarReward", "Content/BtnStarReward/Progress", &P::fillStarReward);
    s.Field<bool>("actStarRewardEffect", "Content/BtnStarReward/Effect", &P::actStarRewardEffect);
    s.Field<bool>("actStarRewardNetNotReachable", "Content/BtnStarReward/NetNotReachable", &P::actStarRewardNetNotReachable);
}

Window_GameWin::Window_GameWin(std::string assetPath)
    : GameWindow(std::move(assetPath)), flow_(*this, props, [this] { Commit(); }) {}

void Window_GameWin::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnCoin", &Window_GameWin::BtnCoin);
    BindButton("Content/BtnContinue", &Window_GameWin::BtnContinue);
    BindButton("Content/BtnNext", &Window_GameWin::BtnNext);
    BindButton("Content/BtnStarReward", &Window_GameWin::BtnStarReward);
}

void Window_GameWin::OnFirstOpen() {
    flow_.steps.Bump();
    first_ = true;
}

void Window_GameWin::OnOpen(const Engine::UIMessage* message) {
    // A message of another type (or none) leaves the last one's figures.
    if (const auto* msg = Engine::MessageAs<Msg_Window_GameWin>(message)) {
        props.txtCoinCount = Plugin::Util::Format("+{0}", msg->CoinCount);
        props.txtAdCoinCount = Plugin::Util::Format("+{0}", AdCoin);
        // The advert offer decides the buttons: with it the coin and continue buttons show,
        // without it only the next button.
        props.actBtnCoin = msg->CanAdCoin;
        props.actBtnContinue = msg->CanAdCoin;
        props.actBtnNext = !msg->CanAdCoin;
    }
    // The mark is copied and cleared before flow_.Open, so a further OnOpen without a new
    // OnFirstOpen does not replay the entry.
    const bool first = first_;
    first_ = false;
    flow_.Open(first);
    if (first) EntryAnimation();
}

void Window_GameWin::OnClose() { flow_.OnClose(); }

// isTweenFinish stays false during the entry, which keeps BtnCoin from reacting. The parts are
// first hidden by scale or alpha, then brought in one after another.
void Window_GameWin::EntryAnimation() {
    flow_.isTweenFinish = false;
    auto& ui = Manager();
    auto& tweens = ui.Tweens();
    auto& scene = GetScene();
    if (Engine::Node* title = Flow::Part(*this, "Content/Title")) {
        title->SetLocalScale({0, 0});
        auto seq = tweens.MakeSequence();
        seq.Append(Engine::DoScale(tweens, scene, title->Handle(), 1.5f, 0.3))
            .Append(Engine::DoScale(tweens, scene, title->Handle(), 1.f, 0.1))
            .SetUnscaledTime();
    }
    Engine::Node* reward = Flow::Part(*this, "Content/RewardPanel");
    Engine::Node* coin = Flow::Part(*this, "Content/Coin");
    Engine::Node* button = Flow::Part(*this, props.actBtnCoin ? "Content/BtnCoin" : "Content/BtnNext");
    Engine::Node* cont = Flow::Part(*this, "Content/BtnContinue");
    Flow::SetAlpha(*this, reward, 0);
    Flow::SetAlpha(*this, coin, 0);
    Flow::SetAlpha(*this, Flow::Part(*this, "Content/StageTaskPos"), 0);
    if (button) button->SetLocalScale({0, 0});
    if (cont && props.actBtnCoin) Flow::SetAlpha(*this, cont, 0);
    Flow::FadeTo(*this, reward, 1, 0.3);
    Flow::FadeTo(*this, coin, 1, 0.3, 0.3);
    const bool withCoin = props.actBtnCoin;
    // Starts when the coin's fade ends, 0.3 delay plus 0.3 duration. Without the advert offer the
    // entry ends after 0.6 + 0.7 = 1.3 seconds; with it the continue button fades in late, 1.2 +
    // 0.5 = 1.7, making 2.3.
    flow_.steps.After(0.6, [this, button, cont, withCoin] {
        if (button) Engine::UIExtensions::DoButtonShow(Manager(), *button, {}, 1, 0.7);
        double rest = 0.7;
        if (withCoin && cont) {
            Flow::FadeTo(*this, cont, 1, 0.5, 1.2);
            rest = 1.7;
        }
        flow_.steps.After(rest, [this] { flow_.AfterEntry(); });
    });
}

void Window_GameWin::BtnCoin() {
    if (!flow_.isTweenFinish) return;
    Flow::ShowRewardedAd(
        AdCoinPlacement,
        [this](bool started) {
            if (started) flow_.isTryGetAdCoin = true;
        },
        [this](bool finished) {
            // An advert that was not finished gives no coins and leaves the window open for
            // another choice.
            if (!finished) return;
            if (auto* client = Flow::ClientInst(); client && client->Bag)
                client->Bag->AddItem(GameClient::ItemEnum::Coin, AdCoin, "IAP");
            flow_.Continue();
        });
}

void Window_GameWin::BtnContinue() { flow_.Continue(); }
void Window_GameWin::BtnNext() { flow_.Continue(); }
void Window_GameWin::BtnStarReward() { flow_.BtnStarReward(); }

}  // namespace Tovalen::GameUI
