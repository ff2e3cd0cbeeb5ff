#include "Tovalen/Engine/Backend/Sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {
namespace Log = Plugin::Util;
using Audio::AudioSource;
using Audio::ClipId;

namespace {

// Channels 0..2 play the sources' main clips; the rest are the one-shot pool.
constexpr int kOneShotGroup = 1;

int MainChannel(AudioSource source) { return static_cast<int>(source); }
size_t Index(AudioSource source) { return static_cast<size_t>(source); }
int MixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

bool OpenDevice(const SdlAudioDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::LogError(std::string("[SdlAudio] audio start failed: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(def.frequency, MIX_DEFAULT_FORMAT, 2, def.chunkSize) != 0) {
        Log::LogError(std::string("[SdlAudio] device did not open: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::unique_ptr<SdlAudio> SdlAudio::Open(const SdlAudioDef& def) {
    // Override: an SDL_AUDIODRIVER in the environment must not undo the fallback.
    if (def.dummyDriver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a real device again, as the environment says
    if (!OpenDevice(def)) return nullptr;
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // optional decoders; WAV needs none
    const int channels = Audio::kAudioSourceCount + std::max(1, def.oneShotChannels);
    Mix_AllocateChannels(channels);
    Mix_GroupChannels(Audio::kAudioSourceCount, channels - 1, kOneShotGroup);
    audio->oneShotOwner_.assign(static_cast<size_t>(channels), -1);
    if (const char* name = SDL_GetCurrentAudioDriver()) audio->driverName_ = name;
    return audio;
}

std::unique_ptr<Audio::IAudio> CreateSdlAudio(const SdlAudioDef& def) {
    if (auto audio = SdlAudio::Open(def)) return audio;
    if (!def.dummyDriver) {
        Log::LogError("[SdlAudio] no sound device: running silent on the dummy driver");
        SdlAudioDef dummy = def;
        dummy.dummyDriver = true;
        if (auto audio = SdlAudio::Open(dummy)) return audio;
    }
    Log::LogError("[SdlAudio] no audio at all: the game runs silent");
    return std::make_unique<Audio::NullAudio>();
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudio::LoadClip(std::string_view path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    if (failed_.contains(path)) return 0;
    const std::string file(path);
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::LogError("[SdlAudio] clip " + file + " did not load: " + Mix_GetError());
        failed_.insert(file);
        return 0;
    }
    clips_.emplace_back(chunk);
    const auto id = static_cast<ClipId>(clips_.size());
    byPath_.emplace(file, id);
    return id;
}

Mix_Chunk* SdlAudio::Chunk(ClipId clip) const {
    return clip >= 1 && clip <= clips_.size() ? clips_[clip - 1].get() : nullptr;
}

template <typename F>
void SdlAudio::ForEachChannel(AudioSource source, F&& f) {
    f(MainChannel(source));
    for (size_t ch = 0; ch < oneShotOwner_.size(); ++ch)
        if (oneShotOwner_[ch] == static_cast<int>(source)) f(static_cast<int>(ch));
}

void SdlAudio::Play(AudioSource source, ClipId clip, bool loop) {
    const int channel = MainChannel(source);
    Mix_HaltChannel(channel);
    paused_[Index(source)] = false;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    Mix_Volume(channel, MixVolume(volumes_[Index(source)]));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        Log::LogError(std::string("[SdlAudio] play failed: ") + Mix_GetError());
    else if (outputPaused_)
        Mix_Pause(channel);  // it starts when the output comes back
}

void SdlAudio::PlayOneShot(AudioSource source, ClipId clip) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        channel = Mix_GroupOldest(kOneShotGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    oneShotOwner_[static_cast<size_t>(channel)] = static_cast<int>(source);
    Mix_Volume(channel, MixVolume(volumes_[Index(source)]));
    if (Mix_PlayChannel(channel, chunk, 0) >= 0 && outputPaused_) Mix_Pause(channel);
}

void SdlAudio::Stop(AudioSource source) {
    ForEachChannel(source, [](int ch) { Mix_HaltChannel(ch); });
    paused_[Index(source)] = false;
}

void SdlAudio::Pause(AudioSource source) {
    ForEachChannel(source, [](int ch) { Mix_Pause(ch); });
    paused_[Index(source)] = true;
}

void SdlAudio::Resume(AudioSource source) {
    paused_[Index(source)] = false;
    if (outputPaused_) return;  // SetOutputPaused(false) resumes it
    ForEachChannel(source, [](int ch) { Mix_Resume(ch); });
}

void SdlAudio::SetVolume(AudioSource source, float volume) {
    const float v = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN → silence
    volumes_[Index(source)] = v;
    ForEachChannel(source, [v](int ch) { Mix_Volume(ch, MixVolume(v)); });
}

float SdlAudio::Volume(AudioSource source) const { return volumes_[Index(source)]; }

bool SdlAudio::IsPlaying(AudioSource source) const {
    const int channel = MainChannel(source);
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

bool SdlAudio::IsPaused(AudioSource source) const {
    return paused_[Index(source)] && Mix_Playing(MainChannel(source)) != 0;
}

bool SdlAudio::IsSounding(AudioSource source) const {
    // Mix_Playing counts paused channels as playing, which is what is wanted.
    if (Mix_Playing(MainChannel(source)) != 0) return true;
    for (size_t ch = 0; ch < oneShotOwner_.size(); ++ch)
        if (oneShotOwner_[ch] == static_cast<int>(source) && Mix_Playing(static_cast<int>(ch)) != 0) return true;
    return false;
}

void SdlAudio::SetOutputPaused(bool paused) {
    outputPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    // Sources the game paused itself stay paused.
    for (AudioSource s : {AudioSource::Music, AudioSource::Effects, AudioSource::Voice})
        if (paused_[Index(s)]) ForEachChannel(s, [](int ch) { Mix_Pause(ch); });
}

}  // namespace Tovalen::Engine::Backend::Sdl
