/*
 * Places a pointing hand and a text bubble at a world position, using child nodes looked up once
 * on construction; missing ones are skipped. Show may be called repeatedly to move the guide, and
 * Hide stops the hand's motion as well as the node.
 */
#include "UI/Components/Component_Guide.h"

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"

namespace Tovalen::GameUI {

Component_Guide::Component_Guide(Engine::Node& node, Engine::TweenManager* tweens)
    : Component(node), tweens_(tweens) {
    hand_ = node.Find("Hand");
    tip_ = node.Find("Tip");
    if (Engine::Node* t = node.Find("Tip/Text")) label_ = t->GetComponent<Engine::Text>();
}

Component_Guide::~Component_Guide() { bob_.Kill(); }

void Component_Guide::Show(Engine::Vec2 world, const std::string& text, bool showHand) {
    Engine::Node& node = GetNode();
    node.SetActive(true);
    node.SetAsLastSibling();
    node.SetWorldPosition(world);
    text_ = text;
    if (tip_) tip_->SetActive(!text.empty());
    if (label_) label_->SetText(text);
    if (!hand_) return;
    hand_->SetActive(showHand);
    bob_.Kill();
    // Back to the rest position before each bob, so a restart does not begin mid-swing. The hand
    // then swings between (30, -40) and (46, -70), 0.55 seconds each way, without end until
    // killed.
    hand_->SetAnchoredPosition({30, -40});
    if (showHand && tweens_) {
        bob_ = Engine::DoMove(*tweens_, node.GetScene(), hand_->Handle(), {46, -70}, 0.55)
                   .SetEase(Engine::Ease::InOutSine)
                   .SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void Component_Guide::Hide() {
    bob_.Kill();
    bob_ = {};
    GetNode().SetActive(false);
    text_.clear();
}

}  // namespace Tovalen::GameUI
