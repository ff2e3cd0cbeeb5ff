#pragma once
// A tap target: fires onClick when a press is released over it. The node
// needs a raycast target (an Image, or a Text with raycastTarget) on itself
// or a child to be hit.

#include <functional>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {

class Button : public Component {
public:
    using Component::Component;

    std::function<void()> onClick;
    bool interactable = true;

    bool IsPressed() const { return pressed_; }
    int ClickCount() const { return clicks_; }

    bool HandlesPress() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnPointerDown(const PointerData&) override { pressed_ = true; }
    void OnPointerUp(const PointerData&) override { pressed_ = false; }
    void OnPressCancelled() override { pressed_ = false; }
    void OnClick(const PointerData&) override;

private:
    bool pressed_ = false;
    int clicks_ = 0;
};

// Raw pointer notifications for scene objects that are not widgets (the
// board's tubes): down, up, click, each an optional handler.
class PointerHandler : public Component {
public:
    using Component::Component;

    std::function<void(const PointerData&)> onDown;
    std::function<void(const PointerData&)> onUp;
    std::function<void(const PointerData&)> onClick;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerData& p) override { if (onDown) onDown(p); }
    void OnPointerUp(const PointerData& p) override { if (onUp) onUp(p); }
    void OnClick(const PointerData& p) override { if (onClick) onClick(p); }
};

}  // namespace Tovalen::Engine
