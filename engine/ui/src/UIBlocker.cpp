/*
 * Blocks input while a transparent full-screen node is shown on top. Show and Hide may be repeated
 * freely: shown_ keeps one Block matched by one Unblock, and the destructor releases a block still
 * held.
 */
#include "Tovalen/Engine/UI/UIBlocker.h"

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {

UIBlocker::UIBlocker(Scene& scene, Scheduler& scheduler, Node& topLayer) : scene_(scene), scheduler_(scheduler) {
    Node& node = scene.CreateNode("Blocker", &topLayer);
    node.SetAnchors({0, 0}, {1, 1});
    node.SetSizeDelta({0, 0});
    Image& catcher = node.AddComponent<Image>();
    catcher.color = {0, 0, 0, 0};
    node.SetActive(false);
    node_ = node.Handle();
}

UIBlocker::~UIBlocker() {
    scheduler_.Cancel(timer_);
    if (shown_) scene_.Input().Unblock(kReason);
}

void UIBlocker::Show(double delayHide) {
    if (!shown_) {
        shown_ = true;
        scene_.Input().Block(kReason);
    }
    if (Node* node = scene_.Resolve(node_)) {
        node->SetActive(true);
        node->SetAsLastSibling();
    }
    // The latest call decides the timing: a pending hide is dropped, and a delayHide of 0 or less
    // keeps the block until Hide is called.
    scheduler_.Cancel(timer_);
    timer_ = {};
    if (delayHide > 0) timer_ = scheduler_.After(delayHide, [this] { Hide(); }, TimeKind::Unscaled);
}

void UIBlocker::Hide() {
    scheduler_.Cancel(timer_);
    timer_ = {};
    if (Node* node = scene_.Resolve(node_)) node->SetActive(false);
    if (!shown_) return;
    shown_ = false;
    scene_.Input().Unblock(kReason);
}

}  // namespace Tovalen::Engine
