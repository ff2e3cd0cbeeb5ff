/*
 * Holds an input block under a reason string of its own and pairs it with an unscaled or
 * scaled-independent flag only through the timer that lifts it.
 */
#include "UI/Components/Component_Block.h"

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::GameUI {

Component_Block::Component_Block(Engine::Node& node, Engine::TweenManager* tweens)
    : Component(node), tweens_(tweens) {}

Component_Block::~Component_Block() {
    if (blocking_) GetNode().GetScene().Input().Unblock(Reason());
    timeout_.Kill();
}

std::string Component_Block::Reason() const {
    // The node's handle makes the reason differ between blockers, so one does not lift another's
    // block.
    return "Component_Block#" + std::to_string(GetNode().Handle().value);
}

void Component_Block::Block(float maxSeconds) {
    if (!blocking_) GetNode().GetScene().Input().Block(Reason());
    blocking_ = true;
    // Renewal restarts the time: Block(5) repeated after 3 seconds lifts at 8, not 5.
    timeout_.Kill();
    if (tweens_) timeout_ = tweens_->DelayedCall(maxSeconds, [this] { Unblock(); }, true);
}

void Component_Block::Unblock() {
    timeout_.Kill();
    timeout_ = {};
    if (!blocking_) return;
    blocking_ = false;
    GetNode().GetScene().Input().Unblock(Reason());
}

}  // namespace Tovalen::GameUI
