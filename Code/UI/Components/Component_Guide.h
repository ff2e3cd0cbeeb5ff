#pragma once
// The tutorial hand: a pointing hand that bobs over a place on the screen,
// with an optional line of text in a bubble above it. The hand may stay
// hidden so that only the text shows.
//
// Asset "Prefab/Guide": a root with children "Hand" (an image) and "Tip"
// (a bubble image with a child "Text").

#include <string>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {
class Text;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::GameUI {

class Component_Guide final : public Engine::Component {
public:
    static constexpr const char* kAssetPath = "Prefab/Guide";

    Component_Guide(Engine::Node& node, Engine::TweenManager* tweens);
    ~Component_Guide() override;

    // world: the point the hand's fingertip touches.
    void Show(Engine::Vec2 world, const std::string& text, bool showHand);
    void Hide();
    bool IsShown() const { return GetNode().ActiveSelf(); }
    const std::string& CurrentText() const { return text_; }

private:
    Engine::TweenManager* tweens_;
    Engine::Node* hand_ = nullptr;
    Engine::Node* tip_ = nullptr;
    Engine::Text* label_ = nullptr;
    Engine::Tween bob_;
    std::string text_;
};

}  // namespace Tovalen::GameUI
