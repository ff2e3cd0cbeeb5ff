/*
 * Runs the fade as one sequence on a panel kept in a slot: fade in, caller's callback, fade out,
 * destroy. A Show during a running fade reuses the panel and starts again from transparent.
 */
#include "UI/Components/Component_FadeBG.h"

#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

namespace {
OverlaySlot slot;
}

void Component_FadeBG::Show(std::function<void()> onDone) {
    Engine::UIManager* ui = CurrentUI("Component_FadeBG");
    if (!ui) {
        // Without a framework or layout there is no fade, but the callback still runs at once, so
        // a caller waiting to swap screens is not left hanging.
        if (onDone) onDone();
        return;
    }
    Engine::Node* panel = slot.Get(*ui);
    if (!panel) {
        panel = BuildOverlay(*ui, "Windows/Component_FadeBG");
        if (!panel) {
            if (onDone) onDone();
            return;
        }
        slot.Set(*ui, panel);
    }
    Engine::Scene& scene = ui->GetScene();
    const Engine::NodeHandle h = panel->Handle();
    // Must come before the new sequence is made, or the earlier run would go on changing the alpha
    // and destroy the panel under this one.
    Engine::KillNodeTweens(ui->Tweens(), h);
    Engine::OpacityGroup* group = panel->GetComponent<Engine::OpacityGroup>();
    if (!group) group = &panel->AddComponent<Engine::OpacityGroup>();
    group->alpha = 0;
    panel->SetActive(true);
    panel->SetAsLastSibling();

    Engine::Scene* s = &scene;
    Engine::Sequence seq = ui->Tweens().MakeSequence(Engine::NodeTarget(scene, h));
    seq.Append(Engine::DoFade(ui->Tweens(), scene, h, 1, kHalfSeconds))
        .AppendCallback([onDone = std::move(onDone)] {
            if (onDone) onDone();
        })
        .Append(Engine::DoFade(ui->Tweens(), scene, h, 0, kHalfSeconds))
        .AppendCallback([s, h] {
            if (Engine::Node* n = s->Resolve(h)) n->Destroy();
        });
    seq.SetUnscaledTime();
}

Engine::Node* Component_FadeBG::Panel() {
    Engine::UIManager* ui = Engine::UIManager::Current();
    return ui ? slot.Get(*ui) : nullptr;
}

}  // namespace Tovalen::GameUI
