/*
 * Shows how far the stars have come towards a chest and, once it can be claimed, opens it and
 * hands out the reward. OnOpen reads the client's star module into props and shows either the
 * claim button or the play button. BtnGet sets opening_, starts the lid moving and leaves the
 * payout to a step 0.3 s later, which closes the window before the reward is given. OnClose puts
 * the lid back and clears opening_, so the same window can serve another chest.
 */
#include "UI/Windows/Window_StarRewardBox/Window_StarRewardBox.h"

#include <algorithm>

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/SpriteAnimator.h"
#include "Tovalen/Engine/UI/UIBlocker.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Items/Item_Coin.h"
#include "UI/Windows/Window_CoinClaim/Window_CoinClaim.h"

namespace Tovalen::GameUI {

using P = Props_Window_StarRewardBox;
using Plugin::Util::Utility;

void P::Describe(Engine::PropsSchema<P>& s) {
    s.Field("sliProgress", "Content/Info/Progress", &P::sliProgress);
    s.Field("txtProgress", "Content/Info/Progress/Text", &P::txtProgress);
    s.Field("txtTip", "Content/Info/Tip", &P::txtTip);
    s.Field("actEffect", "Content/Info/Effect", &P::actEffect);
    s.Field("actBtnGet", "Content/BtnGet", &P::actBtnGet);
    s.Field("actBtnPlay", "Content/BtnPlay", &P::actBtnPlay);
}

Window_StarRewardBox::Window_StarRewardBox(std::string assetPath) : GameWindow(std::move(assetPath)), steps_(*this) {}

void Window_StarRewardBox::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content/Top/BtnClose", [this] { Close(); });
    BindButton("Content/BtnGet", &Window_StarRewardBox::BtnGet);
    BindButton("Content/BtnPlay", &Window_StarRewardBox::BtnPlay);
}

void Window_StarRewardBox::OnFirstOpen() {
    steps_.Bump();
    opening_ = false;
}

void Window_StarRewardBox::OnOpen(const Engine::UIMessage*) {
    GameClient::Client* client = Flow::ClientInst();
    const GameClient::ModStarReward* chest = client ? client->StarReward : nullptr;
    const int32_t stars = chest ? chest->StarCount : 0;
    // Without a module the requirement comes from the class itself, so the text still reads as
    // none out of the full count.
    const int32_t need = chest ? chest->RewardStar : GameClient::ModStarReward::RewardStar;
    props.txtProgress = Plugin::Util::Format("{0}/{1}", stars, need);
    const bool canGet = chest && chest->CanGetReward();
    if (canGet) {
        props.sliProgress = 1;
        props.txtTip = Utility::Kit_Local("Open the treasure chest to claim rewards!");
    } else {
        // The check on need keeps the division away from zero, and the clamp keeps the bar within
        // its range: 5 stars of 20 give 0.25, 25 of 20 would give 1.
        props.sliProgress = need > 0 ? std::clamp(static_cast<float>(stars) / static_cast<float>(need), 0.f, 1.f) : 0;
        props.txtTip = Plugin::Util::Format(
            Utility::Kit_Local("Collect <color=#ffce2d>{0}</color> stars to unlock the treasure chest!"), need - stars);
    }
    props.actEffect = canGet;
    props.actBtnGet = canGet;
    props.actBtnPlay = !canGet;
    Commit();
}

void Window_StarRewardBox::BtnGet() {
    GameClient::Client* client = Flow::ClientInst();
    // A second tap during the opening stops here, since opening_ stays set until OnClose; without
    // it the reward step would be queued twice.
    if (opening_ || !isOpen || !client || !client->StarReward || !client->StarReward->CanGetReward()) return;
    opening_ = true;
    // The kind of chest is read before the reward is given and carried into the step, so the
    // payout and the choice of the next window rest on the same answer.
    const bool coin = !client->StarReward->IsProp();
    auto& ui = Manager();
    ui.Blocker().Show(15);
    if (Engine::Node* box = Flow::Part(*this, "Content/Info/Box")) {
        if (auto* animator = box->GetComponent<Engine::SpriteAnimator>()) animator->Play("open");
        if (Engine::Node* lid = box->Find("Lid"))
            Engine::DoMove(ui.Tweens(), GetScene(), lid->Handle(), lid->AnchoredPosition() + Engine::Vec2{0, 80}, 0.25)
                .SetUnscaledTime();
    }
    // The delay outlasts the lid's 0.25 s move, so the lid is fully up before the window goes.
    steps_.After(0.3, [this, coin] {
        Engine::UIManager& manager = Manager();
        manager.Blocker().Hide();
        Component_AlphaBG::Hide();
        Close();
        // The client is fetched again because 0.3 s have passed since the tap, and the module may
        // be gone by now.
        GameClient::Client* now = Flow::ClientInst();
        if (!now || !now->StarReward) return;
        now->StarReward->GetReward(!coin);
        if (coin) {
            // The counter holds the chest's coins back until they fly in.
            Item_Coin::MinusCoin = ClaimCoins;
            Msg_Window_CoinClaim claim;
            claim.CoinCount = ClaimCoins;
            claim.ShowGet = true;
            manager.ShowWindow(ToInt(WindowEnum::CoinClaim), &claim);
        }
    });
}

void Window_StarRewardBox::BtnPlay() { Close(); }

void Window_StarRewardBox::OnClose() {
    steps_.Bump();
    // The drawn lid goes back for the next chest.
    if (opening_) {
        if (Engine::Node* lid = Flow::Part(*this, "Content/Info/Box/Lid")) {
            // The tween is stopped before the position is written; otherwise a lid still moving
            // would overwrite the resting place.
            Engine::KillNodeTweens(Manager().Tweens(), lid->Handle());
            lid->SetAnchoredPosition({0, 54});
        }
    }
    opening_ = false;
}

}  // namespace Tovalen::GameUI
