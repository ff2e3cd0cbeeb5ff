/*
 * Creates overlay nodes on a layer of a window framework and remembers a single one by its handle
 * together with the framework's serial, so that a stale node reads as absent and the caller builds
 * another.
 */
#include "UI/Components/UIOverlay.h"

#include <string>

#include "Client/Client.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::GameUI {

Engine::UIManager* CurrentUI(std::string_view who) {
    Engine::UIManager* ui = Engine::UIManager::Current();
    if (!ui) GameClient::Client::Log("[" + std::string(who) + "] no window framework: nothing shown");
    return ui;
}

Engine::Node* BuildOverlay(Engine::UIManager& ui, std::string_view layoutPath, Engine::UILayer layer) {
    return ui.GetAssets().Instantiate(layoutPath, ui.GetScene(), &ui.LayerNode(layer));
}

Engine::Node* OverlaySlot::Get(Engine::UIManager& ui) const {
    // This test comes first because a handle from an earlier framework means nothing in this one's
    // scene.
    if (serial_ != ui.Serial()) return nullptr;
    Engine::Node* node = ui.GetScene().Resolve(node_);
    // A node already being destroyed can still resolve; it counts as gone.
    return node && !node->IsDestroying() ? node : nullptr;
}

void OverlaySlot::Set(Engine::UIManager& ui, Engine::Node* node) {
    serial_ = ui.Serial();
    node_ = node ? node->Handle() : Engine::NodeHandle{};
}

void OverlaySlot::Destroy(Engine::UIManager& ui) {
    if (Engine::Node* node = Get(ui)) node->Destroy();
    node_ = {};
}

}  // namespace Tovalen::GameUI
