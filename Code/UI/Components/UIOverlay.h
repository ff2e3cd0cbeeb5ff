#pragma once
// What the shared components have in common: they live on the current
// window framework's top layer, and a single one keeps its node only as long
// as the framework that made it (a new framework makes it afresh).

#include <string_view>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::GameUI {

// The framework, or null with a log line naming who asked.
Engine::UIManager* CurrentUI(std::string_view who);

// Builds layoutPath under the top layer; null (logged by the assets) when it fails.
Engine::Node* BuildOverlay(Engine::UIManager& ui, std::string_view layoutPath,
                           Engine::UILayer layer = Engine::UILayer::Top);

// The node of a single component: found again while the same framework lives.
class OverlaySlot {
public:
    Engine::Node* Get(Engine::UIManager& ui) const;
    void Set(Engine::UIManager& ui, Engine::Node* node);
    void Destroy(Engine::UIManager& ui);

private:
    uint64_t serial_ = 0;
    Engine::NodeHandle node_;
};

}  // namespace Tovalen::GameUI
