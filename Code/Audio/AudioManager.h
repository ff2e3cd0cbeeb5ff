#pragma once
// The game's three sound channels on one scene object that lives as long as
// the program: music (random tracks back to back), effects and the pet's
// voice. Which clips make the music and each channel's stored-volume key and
// loop flag come from the asset "Prefab/AudioManager".

#include <functional>
#include <string>
#include <vector>

#include "Audio/AudioPlayer.h"
#include "Tovalen/Engine/Scene/Component.h"
#include "Util/Singleton.h"

namespace Tovalen::Engine {
class Random;
class Scene;
}  // namespace Tovalen::Engine

namespace Tovalen::Audio {

struct AudioServices {
    Engine::Audio::IAudio& audio;
    Engine::Assets& assets;
    Plugin::Security::IPrefsStore& prefs;
    Engine::Random& random;
    // Music starts once this says the game is up (the client is initialised).
    std::function<bool()> isReady;
};

struct AudioManagerDef {
    std::vector<std::string> musicList;
    AudioPlayerDef music{Engine::Audio::AudioSource::Music, "MusicVol", 1.0f, false};
    AudioPlayerDef sfx{Engine::Audio::AudioSource::Effects, "SfxVol", 1.0f, false};
    AudioPlayerDef voice{Engine::Audio::AudioSource::Voice, "VoiceVol", 1.0f, true};
};

class AudioManager final : public Engine::Component, public Plugin::Util::Singleton<AudioManager> {
public:
    static constexpr const char* kAssetPath = "Prefab/AudioManager";

    AudioManager(Engine::Node& node, AudioServices services, const AudioManagerDef& def);
    // The definition from the asset; the built-in channel settings and an
    // empty music list when it is missing or malformed (logged).
    static AudioManagerDef LoadDef(Engine::Assets& assets);
    // A node "AudioManager" under the scene's root carrying the manager.
    static AudioManager& Create(Engine::Scene& scene, AudioServices services);

    AudioPlayer MusicPlayer;
    AudioPlayer SfxPlayer;
    AudioPlayer VoicePlayer;
    std::vector<std::string> MusicList;
    std::function<void(bool)> OnChange;

    // All three silent.
    bool IsMute() const;
    void SetMute(bool mute);
    void PlayRandomMusic();
    void PauseMusic() { MusicPlayer.Pause(); }
    void ResumeMusic() { MusicPlayer.Resume(); }
    // A full-screen advert holds every sound and the music until it ends.
    void Silence(bool silence);

    void Update(float dt) override;

private:
    AudioServices services_;
};

}  // namespace Tovalen::Audio
