#pragma once
// Gives a button its tap sound and a short buzz: pressing an enabled button
// plays AudioTap, a disabled one AudioDecline, once per press.

#include <cstdint>
#include <functional>
#include <string>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Audio {

class AudioButton final : public Engine::Component {
public:
    using Component::Component;

    std::string AudioTap;      // empty: Button_Tap
    std::string AudioDecline;  // empty: Button_Decline
    bool IsVibration = true;

    // The player module's vibration (it decides whether vibration is on);
    // unset, buttons only sound.
    static inline std::function<void(int32_t duration, int32_t amplitude)> Vibrate;

    bool ObservesPress() const override { return true; }
    void OnPressObserved(const Engine::PointerData& data, bool interactable) override;
    void OnPressEnded() override { pressed_ = false; }
    bool IsPressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace Tovalen::Audio
