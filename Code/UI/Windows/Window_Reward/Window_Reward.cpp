/*
 * Fills the level-complete window from the opening message's coin count and from the unlocked
 * level, then plays a timed entry. OnFirstOpen marks the opening as first, and the following
 * OnOpen uses that mark up to start the entry animation. Star chest, continue logic and delayed
 * steps belong to flow_, which shares the window's props and commits them through a callback. The
 * continue button stays without effect until its pop-up animation has reported back.
 */
#include "UI/Windows/Window_Reward/Window_Reward.h"

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/UI/UIExtensions.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"

namespace Tovalen::GameUI {

using P = Props_Window_Reward;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtCoinCount", "Content/Coin/Count", &P::txtCoinCount);
    s.Field("txtProgress", "Content/Progress/Text", &P::txtProgress);
    s.Field("sliderValue", "Content/Progress/Slider", &P::sliderValue);
    // The star chest fields are inherited, so &P::actStarReward is a pointer to a member of
    // StarChestFields, not of P. Naming the value type spares the compiler a deduction from two
    // conflicting classes and lets the pointer convert.
    s.Field<bool>("actStarReward", "Content/BtnStarReward", &P::actStarReward);
    s.Field<float>("fillStarReward", "Content/BtnStarReward/Progress", &P::fillStarReward);
    s.Field<bool>("actStarRewardEffect", "Content/BtnStarReward/Effect", &P::actStarRewardEffect);
    s.Field<bool>("actStarRewardNetNotReachable", "Content/BtnStarReward/NetNotReachable", &P::actStarRewardNetNotReachable);
}

Window_Reward::Window_Reward(std::string assetPath)
    : GameWindow(std::move(assetPath)), flow_(*this, props, [this] { Commit(); }) {
    flow_.alwaysInterAd = true;
}

Window_Reward::Progress Window_Reward::ProgressOf(int32_t unlockedLevel) {
    // Non-negative remainders: level 1 (nothing won yet) shows an empty bar.
    auto mod3 = [](int32_t v) { return ((v % 3) + 3) % 3; };
    // With level 3 unlocked the step is 2 and the bar runs from 1/3 to 2/3; with level 2 it is 1,
    // from 0 to 1/3.
    return {mod3(unlockedLevel - 1), static_cast<float>(mod3(unlockedLevel - 2)) / 3.f,
            static_cast<float>(mod3(unlockedLevel - 1)) / 3.f};
}

void Window_Reward::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnContinue", &Window_Reward::BtnContinue);
    BindButton("Content/BtnStarReward", &Window_Reward::BtnStarReward);
}

void Window_Reward::OnFirstOpen() {
    flow_.steps.Bump();
    first_ = true;
}

void Window_Reward::OnOpen(const Engine::UIMessage* message) {
    // Opened without this message, the window keeps the coin text it had.
    if (const auto* msg = Engine::MessageAs<Msg_Window_Reward>(message))
        props.txtCoinCount = Plugin::Util::Format("+{0}", msg->CoinCount);
    GameClient::Client* client = Flow::ClientInst();
    progress_ = ProgressOf(client && client->Level ? client->Level->UnlockedLevel : 1);
    props.txtProgress = Plugin::Util::Format("{0}/{1}", progress_.step, 3);
    // The mark is used up here, so an OnOpen without a new OnFirstOpen updates the texts but
    // neither resets the slider nor replays the entry.
    const bool first = first_;
    first_ = false;
    if (first) props.sliderValue = progress_.from;
    flow_.Open(first);
    if (first) EntryAnimation();
}

void Window_Reward::OnClose() { flow_.OnClose(); }

void Window_Reward::EntryAnimation() {
    flow_.isTweenFinish = false;
    buttonShown_ = false;
    auto& tweens = Manager().Tweens();
    auto& scene = GetScene();
    if (Engine::Node* top = Flow::Part(*this, "Content/TopBG")) {
        top->SetLocalScale({2, 2});
        Flow::SetAlpha(*this, top, 0);
        Flow::FadeTo(*this, top, 1, 0.1, 0, true);
        Engine::DoScale(tweens, scene, top->Handle(), 0.8f, 0.3).SetUnscaledTime();
    }
    if (Engine::Node* title = Flow::Part(*this, "Content/Title")) {
        // The title waits 0.1, swells to 1.5 in 0.3 and settles at 1 in 0.1, so it rests after 0.5
        // seconds.
        auto seq = tweens.MakeSequence();
        seq.AppendInterval(0.1)
            .Append(Engine::DoScale(tweens, scene, title->Handle(), 1.5f, 0.3))
            .Append(Engine::DoScale(tweens, scene, title->Handle(), 1.f, 0.1))
            .SetUnscaledTime();
    }
    Engine::Node* panel = Flow::Part(*this, "Content/Progress");
    Engine::Node* coin = Flow::Part(*this, "Content/Coin");
    Engine::Node* button = Flow::Part(*this, "Content/BtnContinue");
    Flow::SetAlpha(*this, panel, 0);
    Flow::SetAlpha(*this, coin, 0);
    Flow::SetAlpha(*this, Flow::Part(*this, "Content/StageTaskPos"), 0);
    if (button) button->SetLocalScale({0, 0});
    Flow::FadeTo(*this, panel, 1, 0.7, 0.4);
    // The 1.1 equals the 0.7 and 0.4 given to the panel's fade; change them together. The slider's
    // range is read when this step runs, not when the entry starts.
    flow_.steps.After(1.1, [this, coin, button] {
        Flow::FadeTo(*this, coin, 1, 0.3);
        flow_.AfterEntry();
        const float from = progress_.from, to = progress_.to;
        Manager()
            .Tweens()
            .FromTo<float>({},
                           [this, epoch = flow_.steps.Epoch()](const float& v) {
                               // A tween that outlives its opening finds another epoch and stops
                               // writing the slider, which would otherwise overwrite the value of
                               // a newer opening.
                               if (epoch != flow_.steps.Epoch()) return;
                               props.sliderValue = v;
                               Commit();
                           },
                           from, to, 1.0)
            .SetUnscaledTime();
        if (button) {
            Engine::UIExtensions::DoButtonShow(Manager(), *button, [this] { buttonShown_ = true; }, 1, 0.7, 0.3);
        } else {
            // Without a button no callback would set the flag, and IsTweenFinish() would stay
            // false.
            buttonShown_ = true;
        }
    });
}

void Window_Reward::BtnContinue() {
    if (buttonShown_) flow_.Continue();
}
void Window_Reward::BtnStarReward() { flow_.BtnStarReward(); }

}  // namespace Tovalen::GameUI
