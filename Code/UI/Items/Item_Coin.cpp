/*
 * Shows a coin balance and, on request, plays a fly-in followed by a count to the new balance.
 * Show writes the label and currentCoinAmount together, so a count starts from the number on
 * screen. PlayCoinAnim raises the mask and launches the coins, then RollUp chains a wait, a bump,
 * the count and the shrink back. roll_ holds the stage now running, which lets a new RollUp stop
 * the old one wherever it is.
 */
#include "UI/Items/Item_Coin.h"

#include <cmath>
#include <cstdlib>

#include "Client/Client.h"
#include "Effect/EffectManager.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

#if __has_include("Client/Modules/Bag/ModBag.h")
#include "Client/Modules/Bag/ModBag.h"
// Without the bag module's header this stays undefined, and CoinAmount gives 0 unless coinSource
// is set.
#define TOVALEN_ITEM_COIN_HAS_BAG 1
#endif

namespace Tovalen::GameUI {
namespace {

using GameClient::EventEnum;

Engine::Node* Part(Engine::Node& node, const std::string& path) {
    Engine::Node* part = node.Find(path);
    if (!part) GameClient::Client::LogError("[Item_Coin] " + node.Path() + ": no part " + path);
    return part;
}

GameClient::ModEvent* Bus() {
    auto* client = GameClient::Client::Inst;
    return client ? client->Event : nullptr;
}

}  // namespace

Item_Coin::Item_Coin(Engine::Node& node, Engine::TweenManager& tweens, const Props_Item_Coin& props)
    : Component(node), tweens_(tweens) {
    if (Engine::Node* label = Part(node, props.amount)) {
        amount = label->GetComponent<Engine::Text>();
        if (!amount) GameClient::Client::LogError("[Item_Coin] " + label->Path() + ": no Text");
    }
    endPos = Part(node, props.endPos);
    objMask = Part(node, props.objMask);
    if (objMask) objMask->SetActive(false);
    OnEnable();
}

// The listeners are bound to this object, so they must be removed before it goes.
Item_Coin::~Item_Coin() { OnDisable(); }

void Item_Coin::OnEnable() {
    // The flag prevents a second registration. With no bus it stays false, so a later OnEnable
    // tries again.
    if (!listening_) {
        if (auto* bus = Bus()) {
            bus->AddEvent(EventEnum::PlayCoinAnimRefresh, GameClient::Listener::Member(this, &Item_Coin::OnEvent));
            bus->AddEvent(EventEnum::ShopRefresh, GameClient::Listener::Member(this, &Item_Coin::OnEvent));
            listening_ = true;
        }
    }
    Refresh();
}

void Item_Coin::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    if (auto* bus = Bus()) {
        bus->RemoveEvent(EventEnum::PlayCoinAnimRefresh, GameClient::Listener::Member(this, &Item_Coin::OnEvent));
        bus->RemoveEvent(EventEnum::ShopRefresh, GameClient::Listener::Member(this, &Item_Coin::OnEvent));
    }
}

int32_t Item_Coin::CoinAmount() const {
    // A set coinSource replaces the bag entirely; the two are not added.
    if (coinSource) return coinSource();
#ifdef TOVALEN_ITEM_COIN_HAS_BAG
    if (auto* client = GameClient::Client::Inst; client && client->Bag)
        if (const auto* coin = client->Bag->GetItem(GameClient::ItemEnum::Coin)) return coin->Amount();
#endif
    return 0;
}

void Item_Coin::Show(int32_t value) {
    currentCoinAmount = value;
    if (amount) amount->SetText(std::to_string(value));
}

// With a balance of 500, isMinus set and MinusCoin at 50, this shows 450. RollUp aims at the plain
// CoinAmount, so its count ends on 500.
void Item_Coin::Refresh() { Show(CoinAmount() - (isMinus ? MinusCoin : 0)); }

void Item_Coin::OnEvent(EventEnum type, const GameClient::EventArgs& args) {
    if (type == EventEnum::ShopRefresh) {
        Refresh();
        return;
    }
    // The first argument may carry a callback. With no arguments, or another type there, cb stays
    // empty and the animation plays without it.
    std::function<void()> cb;
    if (!args.empty())
        if (const auto* fn = std::get_if<std::function<void()>>(&args[0])) cb = *fn;
    PlayCoinAnim(cb);
}

void Item_Coin::PlayCoinAnim(const std::function<void()>& cb) {
    // The mask stays up through the wait and the count; RollUp lowers it when the count completes.
    if (objMask) objMask->SetActive(true);
    // Runs before the centre is resolved and the coins set off, so both see the scene as the
    // callback leaves it.
    if (cb) cb();
    Engine::Scene& scene = GetNode().GetScene();
    Engine::Node* center = scene.Resolve(uiCenter);
    if (!center) center = &scene.Root();
    if (auto* effects = Effect::EffectManager::Instance())
        effects->CoinCollect(kFlyCoins, center->WorldPosition(), endPos ? *endPos : GetNode(), center, kMoveTime, {},
                             kScatterTime, kScatterX, kScatterY);
    RollUp();
}

void Item_Coin::RollUp() {
    // A count cut short leaves its last shown number in currentCoinAmount, and the next count
    // continues from there.
    roll_.Kill();
    Engine::Scene& scene = GetNode().GetScene();
    const Engine::NodeHandle self = GetNode().Handle();
    auto seq = tweens_.MakeSequence(Engine::NodeTarget(scene, self));
    seq.AppendInterval(duration)
        .Append(Engine::DoScale(tweens_, scene, self, kBumpScale, kBumpTime).SetEase(Engine::Ease::OutSine))
        .AppendCallback([this, &scene, self] {
            // The balance as it is once the coins are in, not when they set off.
            const int32_t from = currentCoinAmount, to = CoinAmount();
            // Going from 450 to 500 takes 50 / 500 = 0.1 s. Widening to double before subtracting
            // avoids integer overflow, and abs keeps the time positive when the balance fell.
            const double seconds = std::abs(static_cast<double>(to) - from) / kRollRate;
            roll_ = tweens_.Value(static_cast<float>(from), static_cast<float>(to), seconds,
                                  [this](float v) { Show(static_cast<int32_t>(std::lround(v))); });
            roll_.SetTarget(Engine::NodeTarget(scene, self))
                .SetEase(Engine::Ease::Linear)
                .SetUnscaledTime()
                .OnComplete([this, &scene, self, to] {
                    // The tween counts in floats, which cannot hold every whole number above
                    // 16,777,216, so the exact balance is written at the end.
                    Show(to);
                    if (objMask) objMask->SetActive(false);
                    roll_ = Engine::DoScale(tweens_, scene, self, 1.0f, kBumpTime)
                                .SetEase(Engine::Ease::InSine)
                                .SetUnscaledTime();
                });
        });
    seq.SetUnscaledTime();
    roll_ = seq;
}

}  // namespace Tovalen::GameUI
