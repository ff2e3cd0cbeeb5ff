#pragma once
// An on/off switch flipped by a tap. The checkmark node, when set, is active
// exactly while the toggle is on. Toggles that share a non-empty group name
// under the same parent are exclusive: turning one on turns the others off.

#include <functional>
#include <string>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class Toggle : public Component {
public:
    using Component::Component;

    bool interactable = true;
    NodeHandle checkmark;
    std::string group;
    std::function<void(bool)> onValueChanged;

    bool IsOn() const { return on_; }
    void SetIsOn(bool on, bool notify = true);

    void Layout() override;
    bool HandlesPress() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnClick(const PointerData&) override;

private:
    bool on_ = false;
};

}  // namespace Tovalen::Engine
