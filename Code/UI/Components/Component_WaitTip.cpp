/*
 * Runs a single overlay from file-level state: its node slot, the time scale to give back, and one
 * delayed close. Show reuses or builds the node and cancels a close still waiting; Hide closes at
 * once or schedules the same Close for later. This state can outlive a window framework, so the
 * node and the tween are touched only when their stored serial matches the current one.
 */
#include "UI/Components/Component_WaitTip.h"

#include <optional>

#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

namespace {

OverlaySlot slot;
std::optional<float> pausedFrom;  // the time scale before a pausing show
Engine::Tween pendingHide;
uint64_t pendingSerial = 0;  // whose tweens pendingHide is in

// Only a tween of the living framework may be touched.
void KillPending(Engine::UIManager* ui) {
    if (ui && pendingSerial == ui->Serial()) pendingHide.Kill();
    pendingHide = {};
}

void Close(Engine::UIManager& ui) {
    if (Engine::Node* panel = slot.Get(ui)) panel->SetActive(false);
    // The scale is given back even when the panel itself is already gone, so a pause cannot
    // outlast its overlay.
    if (pausedFrom) ui.GetApp().GetTime().SetTimeScale(*pausedFrom);
    pausedFrom.reset();
}

}  // namespace

void Component_WaitTip::Show(const std::string& tipInfo, bool isShowAd, bool isPauseGame) {
    Engine::UIManager* ui = CurrentUI("Component_WaitTip");
    if (!ui) return;
    KillPending(ui);
    Engine::Node* panel = slot.Get(*ui);
    if (!panel) {
        panel = BuildOverlay(*ui, "Windows/Component_WaitTip");
        if (!panel) return;
        slot.Set(*ui, panel);
    }
    panel->SetActive(true);
    // A reused panel may sit below overlays added to the layer after it, so it moves to the end.
    panel->SetAsLastSibling();
    if (Engine::Node* ad = panel->Find("Panel/AdIcon")) ad->SetActive(isShowAd);
    SetInfo(tipInfo);
    Engine::Time& time = ui->GetApp().GetTime();
    // Only the first pausing show saves the scale. Saving again would store the 0 set here, and
    // Close would then leave the game frozen.
    if (isPauseGame && !pausedFrom) {
        pausedFrom = time.TimeScale();
        time.SetTimeScale(0);
    } else if (!isPauseGame && pausedFrom) {
        time.SetTimeScale(*pausedFrom);
        pausedFrom.reset();
    }
}

void Component_WaitTip::SetInfo(const std::string& info) {
    Engine::UIManager* ui = Engine::UIManager::Current();
    Engine::Node* panel = ui ? slot.Get(*ui) : nullptr;
    if (!panel) return;
    if (Engine::Node* label = panel->Find("Panel/Text"))
        if (auto* t = label->GetComponent<Engine::Text>()) t->SetText(info);
}

void Component_WaitTip::Hide(double delayTime, std::function<void()> onDone) {
    Engine::UIManager* ui = Engine::UIManager::Current();
    // Clearing first keeps at most one delayed close pending.
    KillPending(ui);
    if (!ui) {
        if (onDone) onDone();
        return;
    }
    if (delayTime <= 0) {
        Close(*ui);
        if (onDone) onDone();
        return;
    }
    pendingSerial = ui->Serial();
    // The delay has to run on real time: after a pausing show the scale is 0 and a scaled delay
    // would never elapse.
    pendingHide = ui->Tweens().DelayedCall(
        delayTime,
        [ui, onDone = std::move(onDone)] {
            Close(*ui);
            if (onDone) onDone();
        },
        true);
}

bool Component_WaitTip::IsShown() {
    Engine::Node* panel = Panel();
    return panel && panel->ActiveSelf();
}

Engine::Node* Component_WaitTip::Panel() {
    Engine::UIManager* ui = Engine::UIManager::Current();
    return ui ? slot.Get(*ui) : nullptr;
}

}  // namespace Tovalen::GameUI
