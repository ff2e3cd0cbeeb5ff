#include <algorithm>

#include "Tovalen/Engine/Audio/Audio.h"

namespace Tovalen::Engine::Audio {

void NullAudio::SetVolume(AudioSource source, float volume) {
    // NaN fails every comparison: treat it as silence.
    volumes_[static_cast<size_t>(source)] = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace Tovalen::Engine::Audio
