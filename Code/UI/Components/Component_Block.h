#pragma once
// The input blocker: while held, new presses anywhere are swallowed and
// presses in progress are cancelled. A block lifts by itself after its
// longest time, so a flow that never unblocks cannot freeze the game.

#include <string>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {
class TweenManager;
}

namespace Tovalen::GameUI {

class Component_Block final : public Engine::Component {
public:
    // tweens may be null: the block then lasts until Unblock.
    Component_Block(Engine::Node& node, Engine::TweenManager* tweens);
    ~Component_Block() override;

    // Blocks for at most maxSeconds (renewing a block that is held).
    void Block(float maxSeconds);
    void Unblock();
    bool IsBlocking() const { return blocking_; }

private:
    std::string Reason() const;

    Engine::TweenManager* tweens_;
    Engine::Tween timeout_;
    bool blocking_ = false;
};

}  // namespace Tovalen::GameUI
