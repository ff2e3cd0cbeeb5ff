#pragma once
// What the game hears through: three sources (music, effects, voice), each
// with its own volume, a main clip that plays once or loops, and one-shots
// played over it. The music source streams its clip from the file and holds
// one clip at a time: a one-shot on it takes the main clip's place. The
// SDL_mixer implementation lives in the SDL backend; NullAudio stands in
// when no device can open, so the game runs silent.

#include <array>
#include <cstdint>
#include <string_view>

namespace Tovalen::Engine::Audio {

enum class AudioSource : uint8_t { Music, Effects, Voice };
inline constexpr int kAudioSourceCount = 3;

// A loaded clip; 0 is none. Ids stay valid as long as the audio object, even
// when the implementation frees a clip's decoded samples to bound memory.
using ClipId = uint32_t;

class IAudio {
public:
    virtual ~IAudio() = default;

    // Loads a sound file (WAV, OGG, ...) once; the same path returns the same
    // id. 0 when it cannot load, logged once per path.
    virtual ClipId LoadClip(std::string_view path) = 0;

    // Replaces the source's main clip and starts it. A 0 clip stops the source.
    virtual void Play(AudioSource source, ClipId clip, bool loop) = 0;
    // Plays the clip once on top of whatever the source plays, at its volume
    // (on the music source: in place of it).
    virtual void PlayOneShot(AudioSource source, ClipId clip) = 0;
    // Stops the main clip and the one-shots of the source.
    virtual void Stop(AudioSource source) = 0;
    virtual void Pause(AudioSource source) = 0;
    virtual void Resume(AudioSource source) = 0;

    // 0..1 (clamped); applies at once to what plays.
    virtual void SetVolume(AudioSource source, float volume) = 0;
    virtual float Volume(AudioSource source) const = 0;

    // The main clip is playing and not paused (one-shots do not count).
    virtual bool IsPlaying(AudioSource source) const = 0;
    virtual bool IsPaused(AudioSource source) const = 0;
    // Something of the source is still under way, main clip or one-shot,
    // paused or not: a player that plays one-shots asks this, not IsPlaying.
    virtual bool IsSounding(AudioSource source) const = 0;

    // Holds or releases all output at once (a full-screen advert), keeping
    // each source's own pause as it was.
    virtual void SetOutputPaused(bool paused) = 0;
    virtual bool IsOutputPaused() const = 0;
};

// Silent stand-in: keeps volumes, loads nothing, never plays.
class NullAudio final : public IAudio {
public:
    ClipId LoadClip(std::string_view) override { return 0; }
    void Play(AudioSource, ClipId, bool) override {}
    void PlayOneShot(AudioSource, ClipId) override {}
    void Stop(AudioSource) override {}
    void Pause(AudioSource) override {}
    void Resume(AudioSource) override {}
    void SetVolume(AudioSource source, float volume) override;
    float Volume(AudioSource source) const override { return volumes_[static_cast<size_t>(source)]; }
    bool IsPlaying(AudioSource) const override { return false; }
    bool IsPaused(AudioSource) const override { return false; }
    bool IsSounding(AudioSource) const override { return false; }
    void SetOutputPaused(bool paused) override { outputPaused_ = paused; }
    bool IsOutputPaused() const override { return outputPaused_; }

private:
    std::array<float, kAudioSourceCount> volumes_{1.0f, 1.0f, 1.0f};
    bool outputPaused_ = false;
};

}  // namespace Tovalen::Engine::Audio
