// Button, Slider and Toggle: small enough to share one file.
#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Slider.h"
#include "Tovalen/Engine/Scene/Toggle.h"

namespace Tovalen::Engine {

void Button::OnClick(const PointerData&) {
    // Counted before the callback, so code run by onClick already sees this click.
    ++clicks_;
    if (onClick) onClick();
}

float Slider::NormalizedValue() const {
    // An empty or reversed range gives 0 instead of dividing by zero or a negative span.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::SetValue(float value, bool notify) {
    if (!std::isfinite(value)) return;
    // std::clamp needs its bounds in order, and the range may be set reversed.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    // Without a change there is neither a layout nor a callback, so a listener that sets the same
    // value again doesn't loop.
    if (value == value_) return;
    value_ = value;
    Layout();
    if (notify && onValueChanged) onValueChanged(value_);
}

void Slider::SetFromPointer(const PointerData& p) {
    const Node& node = GetNode();
    const Vec2 local = node.WorldMatrix().Inverse().Apply(p.world);
    const Rect r = node.LocalRect();
    if (r.w <= 0) return;
    // With a rect from -100 and 200 wide, local x 50 gives 0.75, which is 7.5 in a range of 0 to
    // 10.
    const float t = std::clamp((local.x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Layout() {
    Scene& scene = GetNode().GetScene();
    // Clamped again because the range may have changed since value_ was set.
    const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (Node* fill = scene.Resolve(fillNode)) {
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (Node* handle = scene.Resolve(handleNode)) {
        // Both x anchors meet at t, so the handle follows the value while the fill stretches from
        // 0 to it.
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == on_) return;
    // Set before the siblings are switched off. They get false, which skips the group step, so the
    // calls go no deeper; their callbacks run before this one's.
    on_ = on;
    if (on_ && !group.empty())
        if (Node* parent = GetNode().Parent())
            for (Node* sibling : parent->Children())
                if (Toggle* other = sibling->GetComponent<Toggle>(); other && other != this && other->group == group)
                    other->SetIsOn(false, notify);
    Layout();
    if (notify && onValueChanged) onValueChanged(on_);
}

void Toggle::Layout() {
    if (Node* mark = GetNode().GetScene().Resolve(checkmark)) mark->SetActive(on_);
}

void Toggle::OnClick(const PointerData&) {
    // In a group one stays on: tapping the one that is on keeps it on.
    if (on_ && !group.empty()) return;
    SetIsOn(!on_);
}

}  // namespace Tovalen::Engine
