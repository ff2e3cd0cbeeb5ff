/*
 * Plays clips through SDL_mixer: the music source on the mixer's one music stream, the others as
 * decoded chunks on channels. LoadClip probes a file and hands out an id; Play and PlayOneShot
 * turn that id into a chunk through ChunkFor, which decodes on demand and evicts old chunks, or
 * into a stream through StreamStart. In silent mode both routes loop one shared block of zeros for
 * the clip's length. Pausing a source and pausing the whole output are tracked apart, so ending
 * one does not end the other.
 */
#include "Tovalen/Engine/Backend/Sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Backend::Sdl {
namespace Log = Plugin::Util;
using Audio::AudioSource;
using Audio::ClipId;

namespace {

// Channels 0..2 play the sources' main clips; the rest are the one-shot pool.
// The music source streams instead, except when silent: then channel 0
// carries its stream as timed silence.
constexpr int kOneShotGroup = 1;
constexpr int kStreamChannel = static_cast<int>(AudioSource::Music);

// What silent clips play, looped for their length: zeros are silence in the
// signed 16-bit format the mixer opens with.
uint8_t gSilence[4096];

// The enum value doubles as the source's main channel and as the index into volumes_ and paused_,
// so the values must stay 0 to 2.
int MainChannel(AudioSource source) { return static_cast<int>(source); }
size_t Index(AudioSource source) { return static_cast<size_t>(source); }
// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. SetVolume has already clamped the value.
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
    // SDL_mixer marks a paused channel with the tick of its pause, so a pause
    // in SDL's first millisecond would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    return true;
}

// The clip's length from a decode that is thrown away: only for formats
// whose header does not say it.
int DecodedMilliseconds(const char* path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) return -1;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Mix_LoadWAV converts to the device format, so the length follows from the device's byte
    // rate: 48000 Hz * 2 channels * 2 bytes is 192000 bytes a second, and a chunk of 96000 bytes
    // lasts 500 ms.
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const int ms = bytesPerSecond > 0 ? static_cast<int>(std::ceil(chunk->alen * 1000.0 / bytesPerSecond)) : 0;
    Mix_FreeChunk(chunk);
    return ms;
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlAudio::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

std::unique_ptr<SdlAudio> SdlAudio::Open(const SdlAudioDef& def) {
    // Override: an SDL_AUDIODRIVER in the environment must not undo the fallback.
    if (def.dummyDriver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a real device again, as the environment says
    if (!OpenDevice(def)) return nullptr;
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // optional decoders; WAV needs none
    // The pool has at least one channel whatever the setting. The default of 13 gives 16 channels,
    // with 3 to 15 as the pool.
    const int channels = Audio::kAudioSourceCount + std::max(1, def.oneShotChannels);
    Mix_AllocateChannels(channels);
    Mix_GroupChannels(Audio::kAudioSourceCount, channels - 1, kOneShotGroup);
    // One entry per channel, so loops over it visit them all. The main channels keep -1, because
    // only pool channels are given an owner.
    audio->oneShotOwner_.assign(static_cast<size_t>(channels), -1);
    if (const char* name = SDL_GetCurrentAudioDriver()) audio->driverName_ = name;
    audio->budget_ = def.clipBudgetBytes;
    // The driver in use decides, not the def, so a dummy driver picked by the environment is
    // silent too.
    audio->silent_ = audio->driverName_ == "dummy" && !def.decodeOnDummy;
    if (audio->silent_) audio->silence_.reset(Mix_QuickLoad_RAW(gSilence, sizeof gSilence));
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
    // The stream and the chunks are released while the mixer is still open; left to the member
    // destructors, they would be freed after Mix_CloseAudio.
    Mix_HaltMusic();
    stream_.reset();
    Mix_HaltChannel(-1);
    clips_.clear();
    silence_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudio::LoadClip(std::string_view path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    if (failed_.contains(path)) return 0;
    const std::string file(path);
    // Opening the file as a stream reads its header only: a missing or
    // unreadable file fails here, and the header gives the length.
    int ms = -1;
    if (Mix_Music* probe = Mix_LoadMUS(file.c_str())) {
        const double seconds = Mix_MusicDuration(probe);
        Mix_FreeMusic(probe);
        // A negative duration means the format does not tell. Only silent mode uses the length, so
        // only then is a full decode worth its cost. Rounding up turns 1.2345 s into 1235 ms.
        ms = seconds >= 0 ? static_cast<int>(std::ceil(seconds * 1000)) : (silent_ ? DecodedMilliseconds(file.c_str()) : 0);
    }
    if (ms < 0) {
        Log::LogError("[SdlAudio] clip " + file + " did not load: " + Mix_GetError());
        failed_.insert(file);
        return 0;
    }
    Clip& clip = clips_.emplace_back();
    clip.path = file;
    // A length of zero would make the timed silence endless, since the mixer sets a stop time only
    // for positive lengths.
    clip.milliseconds = std::max(ms, 1);
    // The id is the index plus one, which leaves 0 for no clip. Entries are not removed while the
    // object lives, so ids stay valid.
    const auto id = static_cast<ClipId>(clips_.size());
    byPath_.emplace(file, id);
    return id;
}

// The pointer holds only until the next LoadClip, which may move the vector's elements.
SdlAudio::Clip* SdlAudio::Find(ClipId clip) {
    return clip >= 1 && clip <= clips_.size() ? &clips_[clip - 1] : nullptr;
}

bool SdlAudio::IsDecoded(ClipId clip) const {
    return clip >= 1 && clip <= clips_.size() && clips_[clip - 1].chunk != nullptr;
}

Mix_Chunk* SdlAudio::ChunkFor(ClipId id) {
    Clip* clip = Find(id);
    if (!clip || clip->broken) return nullptr;
    clip->lastPlayed = ++plays_;
    if (silent_) return silence_.get();
    if (!clip->chunk) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip->path.c_str());
        if (!chunk) {
            Log::LogError("[SdlAudio] clip " + clip->path + " did not decode: " + Mix_GetError());
            clip->broken = true;
            return nullptr;
        }
        clip->chunk.reset(chunk);
        decodedBytes_ += chunk->alen;
        // The new chunk is not on a channel yet and would look idle, so it is named as the one to
        // keep.
        Evict(clip);
    }
    return clip->chunk.get();
}

bool SdlAudio::ChunkSounding(const Mix_Chunk* chunk) const {
    for (size_t ch = 0; ch < oneShotOwner_.size(); ++ch) {
        const int c = static_cast<int>(ch);
        // A channel still names its last chunk after it has ended, so Mix_Playing must agree.
        // Paused channels count as playing, which keeps Evict off their chunks.
        if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == chunk) return true;
    }
    return false;
}

void SdlAudio::Evict(const Clip* keep) {
    // With a 16 MiB budget and three 6 MiB clips held, 18 exceeds 16, so the least recently played
    // idle one goes and 12 remain. A new clip larger than the budget pushes out the other idle
    // chunks and stays itself.
    while (decodedBytes_ > budget_) {
        Clip* oldest = nullptr;
        for (Clip& c : clips_)
            if (c.chunk && &c != keep && (!oldest || c.lastPlayed < oldest->lastPlayed) && !ChunkSounding(c.chunk.get()))
                oldest = &c;
        if (!oldest) return;  // everything held is sounding: over budget until it ends
        decodedBytes_ -= oldest->chunk->alen;
        oldest->chunk.reset();
    }
}

int SdlAudio::PlayOn(int channel, ClipId id, Mix_Chunk* chunk, bool loop) {
    // Find needs no null check below, because callers have already looked the clip up with this
    // id.
    if (!silent_) return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    // Silence repeats for as long as the clip would have played.
    return Mix_PlayChannelTimed(channel, chunk, -1, loop ? -1 : Find(id)->milliseconds);
}

template <typename F>
void SdlAudio::ForEachChannel(AudioSource source, F&& f) {
    f(MainChannel(source));
    // Ownership outlasts the sound: a pool channel stays with its source until another one-shot
    // takes it, so f may also be given idle channels.
    for (size_t ch = 0; ch < oneShotOwner_.size(); ++ch)
        if (oneShotOwner_[ch] == static_cast<int>(source)) f(static_cast<int>(ch));
}

void SdlAudio::StreamStart(ClipId id, bool loop, bool main) {
    // Halting comes first, so an unknown or broken clip leaves the music stopped instead of the
    // old piece running.
    StreamHalt();
    Clip* clip = Find(id);
    if (!clip || clip->broken) return;
    const int volume = MixVolume(volumes_[Index(AudioSource::Music)]);
    if (silent_) {
        Mix_Volume(kStreamChannel, volume);
        if (PlayOn(kStreamChannel, id, ChunkFor(id), loop) < 0) return;
    } else {
        Mix_Music* music = Mix_LoadMUS(clip->path.c_str());
        if (!music) {
            Log::LogError("[SdlAudio] clip " + clip->path + " did not stream: " + Mix_GetError());
            clip->broken = true;
            return;
        }
        // The mixer reads from this object while it plays, so stream_ must hold it until the music
        // is halted.
        stream_.reset(music);
        Mix_VolumeMusic(volume);
        if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
            Log::LogError(std::string("[SdlAudio] music did not start: ") + Mix_GetError());
            stream_.reset();
            return;
        }
    }
    streamClip_ = id;
    streamMain_ = main;
    if (outputPaused_) StreamPause(true);  // it starts when the output comes back
}

void SdlAudio::StreamHalt() {
    if (silent_) {
        Mix_HaltChannel(kStreamChannel);
    } else {
        Mix_HaltMusic();
        stream_.reset();
    }
    streamClip_ = 0;
    streamMain_ = false;
}

bool SdlAudio::StreamSounding() const {
    // Both count a paused stream as playing, which is what is wanted.
    if (silent_) return Mix_Playing(kStreamChannel) != 0;
    // A piece that ended by itself leaves stream_ set, so the mixer is asked as well.
    return stream_ && Mix_PlayingMusic() != 0;
}

void SdlAudio::StreamPause(bool pause) {
    if (silent_)
        pause ? Mix_Pause(kStreamChannel) : Mix_Resume(kStreamChannel);
    else
        pause ? Mix_PauseMusic() : Mix_ResumeMusic();
}

void SdlAudio::Play(AudioSource source, ClipId clip, bool loop) {
    paused_[Index(source)] = false;
    if (source == AudioSource::Music) return StreamStart(clip, loop, true);
    const int channel = MainChannel(source);
    // Once halted, the old chunk no longer counts as sounding, so the Evict inside ChunkFor may
    // free it. The source also falls silent when the new clip cannot play.
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_Volume(channel, MixVolume(volumes_[Index(source)]));
    if (PlayOn(channel, clip, chunk, loop) < 0)
        Log::LogError(std::string("[SdlAudio] play failed: ") + Mix_GetError());
    else if (outputPaused_)
        Mix_Pause(channel);  // it starts when the output comes back
}

void SdlAudio::PlayOneShot(AudioSource source, ClipId clip) {
    // One stream: a one-shot on the music takes its place.
    if (source == AudioSource::Music) return StreamStart(clip, false, false);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // An idle pool channel is taken first; with none left, the longest-running one-shot gives up
    // its channel, whichever source started it.
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        channel = Mix_GroupOldest(kOneShotGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    oneShotOwner_[static_cast<size_t>(channel)] = static_cast<int>(source);
    // The channel may still carry the volume of the source that used it last.
    Mix_Volume(channel, MixVolume(volumes_[Index(source)]));
    if (PlayOn(channel, clip, chunk, false) >= 0 && outputPaused_) Mix_Pause(channel);
}

void SdlAudio::Stop(AudioSource source) {
    if (source == AudioSource::Music) StreamHalt();
    ForEachChannel(source, [](int ch) { Mix_HaltChannel(ch); });
    paused_[Index(source)] = false;
}

void SdlAudio::Pause(AudioSource source) {
    if (source == AudioSource::Music) StreamPause(true);
    ForEachChannel(source, [](int ch) { Mix_Pause(ch); });
    paused_[Index(source)] = true;
}

void SdlAudio::Resume(AudioSource source) {
    paused_[Index(source)] = false;
    if (outputPaused_) return;  // SetOutputPaused(false) resumes it
    if (source == AudioSource::Music) StreamPause(false);
    ForEachChannel(source, [](int ch) { Mix_Resume(ch); });
}

void SdlAudio::SetVolume(AudioSource source, float volume) {
    const float v = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN → silence
    volumes_[Index(source)] = v;
    if (source == AudioSource::Music && !silent_) Mix_VolumeMusic(MixVolume(v));
    ForEachChannel(source, [v](int ch) { Mix_Volume(ch, MixVolume(v)); });
}

float SdlAudio::Volume(AudioSource source) const { return volumes_[Index(source)]; }

bool SdlAudio::IsPlaying(AudioSource source) const {
    if (source == AudioSource::Music) {
        // Asks the mixer and not paused_, so music held by SetOutputPaused is not reported as
        // playing either. streamMain_ rules out one-shots.
        const bool held = silent_ ? Mix_Paused(kStreamChannel) != 0 : Mix_PausedMusic() != 0;
        return streamMain_ && StreamSounding() && !held;
    }
    const int channel = MainChannel(source);
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

bool SdlAudio::IsPaused(AudioSource source) const {
    // paused_ is set by Pause alone, so an output pause by itself gives false, as does a paused
    // source whose main clip has ended.
    if (source == AudioSource::Music) return paused_[Index(source)] && streamMain_ && StreamSounding();
    return paused_[Index(source)] && Mix_Playing(MainChannel(source)) != 0;
}

bool SdlAudio::IsSounding(AudioSource source) const {
    // Mix_Playing counts paused channels as playing, which is what is wanted.
    if (source == AudioSource::Music ? StreamSounding() : Mix_Playing(MainChannel(source)) != 0) return true;
    for (size_t ch = 0; ch < oneShotOwner_.size(); ++ch)
        if (oneShotOwner_[ch] == static_cast<int>(source) && Mix_Playing(static_cast<int>(ch)) != 0) return true;
    return false;
}

void SdlAudio::SetOutputPaused(bool paused) {
    outputPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        if (!silent_) Mix_PauseMusic();
        return;
    }
    // This wakes all channels, also those of sources paused by Pause, so the loop at the end
    // pauses these again. The device's music stream is not a channel and is simply left paused.
    Mix_Resume(-1);
    // Sources the game paused itself stay paused.
    if (!silent_ && !paused_[Index(AudioSource::Music)]) Mix_ResumeMusic();
    for (AudioSource s : {AudioSource::Music, AudioSource::Effects, AudioSource::Voice})
        if (paused_[Index(s)]) ForEachChannel(s, [](int ch) { Mix_Pause(ch); });
}

}  // namespace Tovalen::Engine::Backend::Sdl
