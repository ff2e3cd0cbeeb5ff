#pragma once
// A value between min and max along the node's width (left to right).
// Pressing or dragging sets the value from the pointer. A fill node, when
// set, is stretched to the value (its anchors run 0..value across); a handle
// node is anchored at the value.

#include <functional>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class Slider : public Component {
public:
    using Component::Component;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    NodeHandle fillNode;
    NodeHandle handleNode;
    std::function<void(float)> onValueChanged;

    float Value() const { return value_; }
    float NormalizedValue() const;
    // Clamped (and rounded with wholeNumbers); notifies when it changed
    // unless notify is false.
    void SetValue(float value, bool notify = true);

    void Layout() override;
    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnPointerDown(const PointerData& p) override { SetFromPointer(p); }
    void OnDrag(const PointerData& p) override { SetFromPointer(p); }

private:
    void SetFromPointer(const PointerData& p);
    float value_ = 0;
};

}  // namespace Tovalen::Engine
