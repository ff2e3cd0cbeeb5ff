#pragma once
// IAudio on SDL_mixer. Every clip is a decoded chunk (WAV, OGG, MP3 as
// SDL_mixer was built with); each source owns one mixer channel for its main
// clip and borrows channels from a shared pool for one-shots (the oldest
// one-shot is cut when the pool is full).
//
// CreateSdlAudio never fails: when the device cannot open it retries with
// SDL's dummy driver (silent, but clips load and play states hold), and when
// even that fails it returns a NullAudio. Both fallbacks are logged.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tovalen/Engine/Audio/Audio.h"

struct Mix_Chunk;

namespace Tovalen::Engine::Backend::Sdl {

struct SdlAudioDef {
    bool dummyDriver = false;  // headless runs: no sound card needed, nothing heard
    int frequency = 48000;
    int chunkSize = 1024;  // samples per mix; smaller is lower latency
    int oneShotChannels = 13;
};

std::unique_ptr<Audio::IAudio> CreateSdlAudio(const SdlAudioDef& def = {});

class SdlAudio final : public Audio::IAudio {
public:
    // Null when the mixer cannot open on the current driver (logged).
    static std::unique_ptr<SdlAudio> Open(const SdlAudioDef& def);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Audio::ClipId LoadClip(std::string_view path) override;
    void Play(Audio::AudioSource source, Audio::ClipId clip, bool loop) override;
    void PlayOneShot(Audio::AudioSource source, Audio::ClipId clip) override;
    void Stop(Audio::AudioSource source) override;
    void Pause(Audio::AudioSource source) override;
    void Resume(Audio::AudioSource source) override;
    void SetVolume(Audio::AudioSource source, float volume) override;
    float Volume(Audio::AudioSource source) const override;
    bool IsPlaying(Audio::AudioSource source) const override;
    bool IsPaused(Audio::AudioSource source) const override;
    bool IsSounding(Audio::AudioSource source) const override;
    void SetOutputPaused(bool paused) override;
    bool IsOutputPaused() const override { return outputPaused_; }

    // The SDL audio driver in use ("pulseaudio", "dummy", ...).
    const std::string& DriverName() const { return driverName_; }

private:
    SdlAudio() = default;
    Mix_Chunk* Chunk(Audio::ClipId clip) const;
    template <typename F>
    void ForEachChannel(Audio::AudioSource source, F&& f);

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> clips_;  // ClipId - 1
    std::map<std::string, Audio::ClipId, std::less<>> byPath_;
    std::set<std::string, std::less<>> failed_;
    std::array<float, Audio::kAudioSourceCount> volumes_{1.0f, 1.0f, 1.0f};
    std::array<bool, Audio::kAudioSourceCount> paused_{};
    std::vector<int> oneShotOwner_;  // per channel: the source index, -1 for none
    bool outputPaused_ = false;
    std::string driverName_;
};

}  // namespace Tovalen::Engine::Backend::Sdl
