/*
 * Builds the hand on the first Show, keeps it in a slot and lets a follower component on its node
 * do the movement. Later Shows only update speed, scale and order, while Hide destroys the node,
 * so the next Show starts afresh at the pointer.
 */
#include "UI/Components/Component_Cursor.h"

#include <algorithm>

#include "Tovalen/Engine/Scene/Scene.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

namespace {
OverlaySlot slot;
}

void CursorFollow::Update(float dt) {
    Engine::Node& node = GetNode();
    const Engine::Vec2 target = ui_.MouseToUIPoint();
    const Engine::Vec2 at = node.AnchoredPosition();
    // With dt 0.02 and speed 10 the factor is 0.2, so 100 units of distance shrink to 80. The
    // upper clamp keeps a long frame from overshooting the pointer.
    const float k = std::clamp(dt * speed_, 0.0f, 1.0f);
    node.SetAnchoredPosition({at.x + (target.x - at.x) * k, at.y + (target.y - at.y) * k});
}

void Component_Cursor::Show(float scale, float speed) {
    Engine::UIManager* ui = CurrentUI("Component_Cursor");
    if (!ui) return;
    Engine::Node* hand = slot.Get(*ui);
    if (!hand) {
        hand = BuildOverlay(*ui, "Windows/Component_Cursor");
        if (!hand) return;
        hand->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        hand->SetAnchoredPosition(ui->MouseToUIPoint());
        hand->AddComponent<CursorFollow>(*ui, speed);
        slot.Set(*ui, hand);
    }
    hand->GetComponent<CursorFollow>()->SetSpeed(speed);
    hand->SetLocalScale({scale, scale});
    hand->SetActive(true);
    hand->SetAsLastSibling();
}

void Component_Cursor::Hide() {
    if (Engine::UIManager* ui = Engine::UIManager::Current()) slot.Destroy(*ui);
}

Engine::Node* Component_Cursor::Hand() {
    Engine::UIManager* ui = Engine::UIManager::Current();
    return ui ? slot.Get(*ui) : nullptr;
}

}  // namespace Tovalen::GameUI
