#pragma once
// IAudio on SDL_mixer.
//
// - Music streams: the music source plays through SDL_mixer's music stream,
//   which reads and decodes its file a buffer at a time, so a long piece
//   costs a few kilobytes instead of its whole decoded length. There is one
//   stream, so the music source holds one clip at a time.
// - Effects and voice clips are decoded chunks, decoded when first played
//   and cached under a byte budget: past it, the least recently played
//   chunks that are not sounding are freed (and decoded again when needed).
//   Each of these sources owns one mixer channel for its main clip and
//   borrows channels from a shared pool for one-shots (the oldest one-shot
//   is cut when the pool is full).
// - On SDL's dummy driver nothing can be heard, so nothing is decoded: every
//   clip plays as silence for its own length (read from the file's header),
//   which keeps play states and timing as on a device. `decodeOnDummy` makes
//   the dummy driver decode and stream as a device would (tests).
//
// CreateSdlAudio never fails: when the device cannot open it retries with
// SDL's dummy driver (silent, but clips load and play states hold), and when
// even that fails it returns a NullAudio. Both fallbacks are logged.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tovalen/Engine/Audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Tovalen::Engine::Backend::Sdl {

struct SdlAudioDef {
    bool dummyDriver = false;  // headless runs: no sound card needed, nothing heard
    int frequency = 48000;
    int chunkSize = 1024;  // samples per mix; smaller is lower latency
    int oneShotChannels = 13;
    // Decoded effect and voice clips kept at most (bytes at the device's
    // format, 48 kHz stereo 16-bit: 192 KB a second). Chunks that are
    // sounding are never freed, so a clip longer than this still plays.
    size_t clipBudgetBytes = 16u << 20;
    // The dummy driver decodes and streams as a device would.
    bool decodeOnDummy = false;
};

std::unique_ptr<Audio::IAudio> CreateSdlAudio(const SdlAudioDef& def = {});

class SdlAudio final : public Audio::IAudio {
public:
    // Null when the mixer cannot open on the current driver (logged).
    static std::unique_ptr<SdlAudio> Open(const SdlAudioDef& def);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Reads the file's header only (a missing or corrupt file fails here,
    // logged once); decoding waits for the first play.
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
    // Clips play as timed silence (the dummy driver without decodeOnDummy).
    bool IsSilent() const { return silent_; }
    // Bytes of decoded chunks held now; the music stream is not counted.
    size_t DecodedBytes() const { return decodedBytes_; }
    bool IsDecoded(Audio::ClipId clip) const;
    // The clip is the one on the music stream now (playing, paused or ended).
    bool IsStreaming(Audio::ClipId clip) const { return clip != 0 && clip == streamClip_; }

private:
    SdlAudio() = default;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    struct Clip {
        std::string path;
        int milliseconds = 0;  // the silent stand-in's length
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        uint64_t lastPlayed = 0;
        bool broken = false;  // did not decode: plays nothing, logged once
    };

    Clip* Find(Audio::ClipId clip);
    // The clip's decoded chunk, or the silent stand-in; null when it cannot play.
    Mix_Chunk* ChunkFor(Audio::ClipId clip);
    void Evict(const Clip* keep);
    bool ChunkSounding(const Mix_Chunk* chunk) const;
    int PlayOn(int channel, Audio::ClipId clip, Mix_Chunk* chunk, bool loop);
    template <typename F>
    void ForEachChannel(Audio::AudioSource source, F&& f);

    // The music source's one stream (a channel of silence when silent_).
    void StreamStart(Audio::ClipId clip, bool loop, bool main);
    void StreamHalt();
    bool StreamSounding() const;
    void StreamPause(bool pause);

    std::vector<Clip> clips_;  // ClipId - 1
    std::map<std::string, Audio::ClipId, std::less<>> byPath_;
    std::set<std::string, std::less<>> failed_;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> silence_;
    std::unique_ptr<Mix_Music, MusicDeleter> stream_;
    Audio::ClipId streamClip_ = 0;
    bool streamMain_ = false;  // the stream holds the main clip, not a one-shot
    std::array<float, Audio::kAudioSourceCount> volumes_{1.0f, 1.0f, 1.0f};
    std::array<bool, Audio::kAudioSourceCount> paused_{};
    std::vector<int> oneShotOwner_;  // per channel: the source index, -1 for none
    size_t budget_ = 0;
    size_t decodedBytes_ = 0;
    uint64_t plays_ = 0;
    bool silent_ = false;
    bool outputPaused_ = false;
    std::string driverName_;
};

}  // namespace Tovalen::Engine::Backend::Sdl
