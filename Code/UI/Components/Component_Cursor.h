#pragma once
// A hand image in place of the pointer (for recorded demos): on the top
// layer, it follows the pointer, moving each frame by clamp(frame time x
// speed, 0, 1) of the distance left. The desktop keeps its own pointer
// drawn as well: the platform layer has no call to hide it.

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class UIManager;
}

namespace Tovalen::GameUI {

class Component_Cursor {
public:
    static void Show(float scale, float speed);
    static void Hide();
    static Engine::Node* Hand();
};

// The per-frame follower on the hand's node.
class CursorFollow : public Engine::Component {
public:
    CursorFollow(Engine::Node& node, Engine::UIManager& ui, float speed)
        : Component(node), ui_(ui), speed_(speed) {}
    void Update(float dt) override;
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

private:
    Engine::UIManager& ui_;
    float speed_;
};

}  // namespace Tovalen::GameUI
