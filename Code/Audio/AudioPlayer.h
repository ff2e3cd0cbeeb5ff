#pragma once
// One sound channel: an engine audio source with a volume the player chose,
// remembered in the preference store.

#include <string>
#include <string_view>

#include "Tovalen/Engine/Audio/Audio.h"

namespace Tovalen::Engine {
class Assets;
}
namespace Tovalen::Plugin::Security {
class IPrefsStore;
}

namespace Tovalen::Audio {

struct AudioPlayerDef {
    Engine::Audio::AudioSource source = Engine::Audio::AudioSource::Effects;
    std::string saveKey = "Vol";
    float defalutVol = 1.0f;
    bool loop = false;
};

class AudioPlayer {
public:
    // Takes the source and applies the stored volume (or the default).
    AudioPlayer(Engine::Audio::IAudio& audio, Engine::Assets& assets, Plugin::Security::IPrefsStore& prefs,
                AudioPlayerDef def);

    // Loads the clip by resource path (".ogg", then ".wav") and plays it;
    // a path that does not load does nothing.
    void Play(std::string_view clipPath);
    // A looping source restarts with the clip; any other plays it once over
    // what it is playing. Clip 0 does nothing.
    void Play(Engine::Audio::ClipId clip);

    float Vol() const { return vol_; }
    // Applies and stores the volume; 0 or less mutes.
    void SetVol(float value);
    bool IsMute() const { return vol_ == 0.0f; }
    void SetMute(bool mute) { SetVol(mute ? 0.0f : 1.0f); }

    // Whatever the channel's loop flag: the clip once over what plays, or
    // looped from its start. A path that does not load does nothing.
    void PlayOnce(std::string_view clipPath);
    void PlayLoop(std::string_view clipPath);
    void Stop();
    // The source's volume for a fade, scaled by the player's chosen volume
    // and never stored: a fade must not overwrite the player's setting.
    void SetFadeVolume(float factor);

    // Only an audible player pauses and resumes.
    void Pause();
    void Resume();

    // Something it started is still under way (paused or not).
    bool IsSounding() const { return audio_.IsSounding(def_.source); }
    const AudioPlayerDef& Def() const { return def_; }

private:
    Engine::Audio::IAudio& audio_;
    Engine::Assets& assets_;
    Plugin::Security::IPrefsStore& prefs_;
    AudioPlayerDef def_;
    float vol_ = 1.0f;
};

}  // namespace Tovalen::Audio
