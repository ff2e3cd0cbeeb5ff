/*
 * Supplies the node paths for the shared restart window and animates the title on a first open, on
 * unscaled time.
 */
#include "UI/Windows/Window_NoAvailableMoves/Window_NoAvailableMoves.h"

#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::GameUI {

void Props_Window_NoAvailableMoves::Describe(Engine::PropsSchema<Props_Window_NoAvailableMoves>& s) {
    Flow::DescribeOffer(s, "Content/Bottom/", "actAddBottleAd", "Ad");
}

Window_NoAvailableMoves::WindowShape Window_NoAvailableMoves::Shape() const {
    return {"Content/Bottom/", "Content/BtnClose", true, true, true};
}

void Window_NoAvailableMoves::OnFirstOpen() {
    // The title drops into place from 60 units above while it fades in.
    Engine::Node* title = Flow::Part(*this, "Content/Title");
    if (!title) return;
    // The resting place is read only once. A later opening could find the title still above it in
    // mid-drop, and reading again would take that point as home.
    if (!titleHome_) titleHome_ = title->AnchoredPosition();
    title->SetAnchoredPosition(*titleHome_ + Engine::Vec2{0, 60});
    Flow::SetAlpha(*this, title, 0);
    Engine::DoMove(Manager().Tweens(), GetScene(), title->Handle(), *titleHome_, 0.25)
        .SetEase(Engine::Ease::OutCubic)
        .SetUnscaledTime();
    Flow::FadeTo(*this, title, 1, 0.25, 0, true);
}

}  // namespace Tovalen::GameUI
