/*
 * Turns a press into one sound and an optional vibration. The pressed_ flag set here makes further
 * presses do nothing until OnPressEnded clears it.
 */
#include "Audio/AudioButton.h"

#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"

namespace Tovalen::Audio {

void AudioButton::OnPressObserved(const Engine::PointerData&, bool interactable) {
    if (pressed_) return;  // a second finger on the same button
    pressed_ = true;
    // Without an AudioManager the sound is skipped, but the vibration below still runs.
    if (AudioManager* audio = AudioManager::Instance()) {
        if (interactable)
            audio->SfxPlayer.Play(AudioTap.empty() ? AudioClipPath::Button_Tap : std::string_view(AudioTap));
        else
            audio->SfxPlayer.Play(AudioDecline.empty() ? AudioClipPath::Button_Decline : std::string_view(AudioDecline));
    }
    if (IsVibration && Vibrate) Vibrate(15, -1);
}

}  // namespace Tovalen::Audio
