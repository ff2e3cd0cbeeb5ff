/*
 * Runs a coin multiplier in which a looping tween moves a pointer and the pointer's position
 * decides the rate. OnOpen stores the payout and callback, and the tween's updates refresh the
 * multiplied amount. The two buttons share busy_, so one choice blocks the other. OnClose ends the
 * round by making pending advert callbacks stale and passing finalCount_ to the caller.
 */
#include "UI/Windows/Window_CoinClaim/Window_CoinClaim.h"

#include <cmath>

#include "Audio/AudioClipPath.h"
#include "Client/Client.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "UI/Windows/Window_AwardShow/Window_AwardShow.h"

namespace Tovalen::GameUI {

using P = Props_Window_CoinClaim;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("txtMultiCount", "Content/BtnMulti/Layout/Count", &P::txtMultiCount);
    s.Field("txtCoinCount", "Content/BtnClaim/Layout/Count", &P::txtCoinCount);
}

Window_CoinClaim::Window_CoinClaim(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

// The bar is symmetric about its centre and the band limits are inclusive: 180 or -180 gives 4,
// 200 gives 3.
int32_t Window_CoinClaim::RateAt(float x) {
    const float a = std::fabs(x);
    if (a <= 60) return 5;
    if (a <= 180) return 4;
    if (a <= 300) return 3;
    if (a <= 390) return 2;
    return 5;
}

int32_t Window_CoinClaim::CurrentRate() const {
    // A missing root or pointer counts as offset 0, which gives rate 5.
    Engine::Node* point = Root() ? Root()->Find("Content/Rate/Point") : nullptr;
    return RateAt(point ? point->AnchoredPosition().x : 0);
}

void Window_CoinClaim::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/BtnMulti", &Window_CoinClaim::BtnMulti);
    BindButton("Content/BtnClaim", &Window_CoinClaim::BtnClaim);
}

void Window_CoinClaim::OnFirstOpen() {
    // A new epoch makes advert callbacks from an earlier opening return at once.
    steps_.Bump();
    busy_ = false;
    StartPointer();
    Flow::PlaySound(Audio::AudioClipPath::Game_Win);
}

void Window_CoinClaim::OnOpen(const Engine::UIMessage* message) {
    if (const auto* msg = Engine::MessageAs<Msg_Window_CoinClaim>(message)) {
        coinCount_ = msg->CoinCount;
        showGet_ = msg->ShowGet;
        onDone_ = msg->OnDone;
        // The base is the result unless a finished advert raises it.
        finalCount_ = coinCount_;
    }
    Refresh();
}

void Window_CoinClaim::StartPointer() {
    Engine::Node* point = Flow::Part(*this, "Content/Rate/Point");
    if (!point) return;
    // A sweep left from an earlier opening must go first, or two tweens would move the same
    // pointer.
    if (sweep_) sweep_.Kill();
    const Engine::Vec2 at = point->AnchoredPosition();
    point->SetAnchoredPosition({-kSweep, at.y});
    sweep_ = Engine::DoMove(Manager().Tweens(), GetScene(), point->Handle(), {kSweep, at.y}, kSweepTime);
    // Endless yoyo: 0.9 seconds each way, 1.8 for a full round trip.
    sweep_.SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo).SetUnscaledTime();
    // The rate on the button follows the pointer.
    sweep_.OnUpdate([this] { Refresh(); });
}

void Window_CoinClaim::Refresh() {
    props.txtMultiCount = Plugin::Util::Format("+{0}", coinCount_ * CurrentRate());
    props.txtCoinCount = Plugin::Util::Format("+{0}", coinCount_);
    Commit();
}

void Window_CoinClaim::BtnMulti() {
    if (busy_ || !isOpen) return;
    busy_ = true;
    // Freezes the pointer, so the rate read after the advert is the one the player stopped on.
    if (sweep_) sweep_.Pause();
    Flow::ShowRewardedAd(MultiPlacement, {}, [this, epoch = steps_.Epoch()](bool finished) {
        if (epoch != steps_.Epoch()) return;
        // An unfinished advert pays nothing: the buttons work again and the sweep goes on.
        if (!finished) {
            busy_ = false;
            if (sweep_) sweep_.Play();
            return;
        }
        const int32_t rate = CurrentRate();
        if (auto* client = Flow::ClientInst(); client && client->Bag && rate > 1)
            client->Bag->AddItem(GameClient::ItemEnum::Coin, (rate - 1) * coinCount_, "CoinClaim");
        finalCount_ = rate * coinCount_;
        Msg_Window_AwardShow award;
        award.Items.push_back({ToInt(GameClient::ItemEnum::Coin), finalCount_});
        award.OnDone = [this] { Close(); };
        // The window normally closes when the award is done; if the award cannot be shown, nothing
        // else would close it.
        if (!Manager().ShowWindow(ToInt(WindowEnum::AwardShow), &award)) Close();
    });
}

void Window_CoinClaim::BtnClaim() {
    if (busy_ || !isOpen) return;
    busy_ = true;
    // Copied before Close, because OnClose runs the caller's callback, which may change these
    // fields by opening the window again.
    const bool showGet = showGet_;
    const int32_t count = coinCount_;
    Close();
    if (showGet) {
        Msg_Window_AwardShow award;
        award.Items.push_back({ToInt(GameClient::ItemEnum::Coin), count});
        Manager().ShowWindow(ToInt(WindowEnum::AwardShow), &award);
    }
}

void Window_CoinClaim::OnClose() {
    steps_.Bump();
    if (sweep_) sweep_.Pause();
    // The callback is moved out and the count copied before the call, so the callback can set up a
    // new round without disturbing this one. Clearing onDone_ is needed because a moved-from
    // std::function has no specified content.
    auto onDone = std::move(onDone_);
    onDone_ = {};
    const int32_t count = finalCount_;
    if (onDone) onDone(count);
}

}  // namespace Tovalen::GameUI
