/*
 * Plays a win effect behind a picture until the player taps it away. The effect is held by handle
 * and resolved at each use, and dropping it is repeatable, so both the tap and OnClose can do it.
 */
#include "UI/Windows/Window_CurtainUnlock/Window_CurtainUnlock.h"

#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/Components/Component_AlphaBG.h"
#include "UI/Windows/Flow/FlowKit.h"

namespace Tovalen::GameUI {

void Window_CurtainUnlock::OnLoad() {
    GameWindow::OnLoad();
    BindButton("Content", &Window_CurtainUnlock::BtnClose);
}

void Window_CurtainUnlock::OnFirstOpen() {
    // Removes a leftover effect first, as effect_ can track only one.
    DropEffect();
    if (Engine::Node* at = Flow::Part(*this, "Content/EffectPos"))
        if (Engine::Node* effect = Flow::SpawnWinEffect(*at)) effect_ = effect->Handle();
}

bool Window_CurtainUnlock::HasEffect() const { return Manager().GetScene().Resolve(effect_) != nullptr; }

void Window_CurtainUnlock::BtnClose() {
    if (!isOpen) return;
    DropEffect();
    Component_AlphaBG::Hide();
    Close();
}

// Clearing the handle makes a second call do nothing, which happens on a tap: BtnClose drops the
// effect, then OnClose calls this again.
void Window_CurtainUnlock::DropEffect() {
    if (Engine::Node* effect = Manager().GetScene().Resolve(effect_)) Flow::DespawnEffect(effect);
    effect_ = {};
}

void Window_CurtainUnlock::OnClose() { DropEffect(); }

}  // namespace Tovalen::GameUI
