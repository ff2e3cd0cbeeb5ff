/*
 * Keeps a single black panel in a file-wide slot and hands it from window to window. Show makes
 * the panel when the slot has none, otherwise moves the existing one under the new window; Hide
 * only deactivates it, so the next Show can reuse it.
 */
#include "UI/Components/Component_AlphaBG.h"

#include <algorithm>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

namespace {
OverlaySlot slot;
}

void Component_AlphaBG::Show(Engine::Node& window, float alpha) {
    Engine::UIManager* ui = CurrentUI("Component_AlphaBG");
    if (!ui) return;
    Engine::Node* panel = slot.Get(*ui);
    if (!panel) {
        panel = &ui->GetScene().CreateNode("AlphaBG", &window);
        panel->AddComponent<Engine::Image>();
        slot.Set(*ui, panel);
    }
    if (panel->Parent() != &window) panel->SetParent(&window, false);
    // Anchors from 0 to 1 with no size delta stretch the panel over its parent, whatever that
    // window's size.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    panel->SetAnchoredPosition({0, 0});
    panel->SetLocalScale({1, 1});
    panel->SetAsFirstSibling();
    panel->GetComponent<Engine::Image>()->color = {0, 0, 0, std::clamp(alpha, 0.0f, 1.0f)};
    panel->SetActive(true);
}

void Component_AlphaBG::Hide() {
    if (Engine::UIManager* ui = Engine::UIManager::Current())
        if (Engine::Node* panel = slot.Get(*ui)) panel->SetActive(false);
}

Engine::Node* Component_AlphaBG::Panel() {
    Engine::UIManager* ui = Engine::UIManager::Current();
    return ui ? slot.Get(*ui) : nullptr;
}

}  // namespace Tovalen::GameUI
