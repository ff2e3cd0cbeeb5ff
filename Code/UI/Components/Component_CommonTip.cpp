/*
 * Builds a separate overlay node for each message and leaves its lifetime to the fade: no slot
 * remembers it, so toasts can overlap.
 */
#include "UI/Components/Component_CommonTip.h"

#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

Engine::Node* Component_CommonTip::Show(const std::string& text) {
    Engine::UIManager* ui = CurrentUI("Component_CommonTip");
    if (!ui) return nullptr;
    Engine::Node* tip = BuildOverlay(*ui, "Windows/Component_CommonTip");
    if (!tip) return nullptr;
    if (Engine::Node* label = tip->Find("Panel/Text"))
        if (auto* t = label->GetComponent<Engine::Text>()) t->SetText(text);
    Engine::Scene* scene = &ui->GetScene();
    // The callback keeps a handle, not the node pointer, because the toast may be destroyed before
    // its fade ends; Resolve then gives null and nothing is done.
    const Engine::NodeHandle h = tip->Handle();
    Engine::DoFade(ui->Tweens(), *scene, h, 0, kFadeSeconds)
        .SetEase(Engine::Ease::InOutQuad)
        .SetUnscaledTime()
        .OnComplete([scene, h] {
            if (Engine::Node* n = scene->Resolve(h)) n->Destroy();
        });
    return tip;
}

}  // namespace Tovalen::GameUI
