/*
 * Steps the anchored position of each listed node every frame, skipping handles that no longer
 * resolve.
 */
#include "Effect/RotateUI.h"

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Effect {

void RotateUI::Update(float dt) {
    const float step = moveSpeed * dt;
    for (const Engine::NodeHandle h : uiElements) {
        Engine::Node* n = GetNode().GetScene().Resolve(h);
        if (!n) continue;
        Engine::Vec2 p = n->AnchoredPosition();
        if (p.x < leftLimit) p.y += step;
        if (p.x > rightLimit) p.y -= step;
        // The second test sees the x already moved by the first: with step 1, -240 goes to -239,
        // then -238.
        p.x += p.x <= leftLimit ? step : -step;
        p.x += p.x >= rightLimit ? -step : step;
        n->SetAnchoredPosition(p);
    }
}

}  // namespace Tovalen::Effect
