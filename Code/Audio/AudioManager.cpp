/*
 * Builds three audio channels from a JSON definition and keeps music running on the first of them.
 * Create loads the definition, then attaches the manager to a new node; from then on Update starts
 * a random track whenever the music channel has gone quiet. Muting goes through each player's
 * volume, while Silence pauses the output as a whole.
 */
#include "Audio/AudioManager.h"

#include <cstdio>
#include <string>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Audio {
namespace {

// Each field's present value is passed as its own fallback, so a key absent from the channel's
// object keeps the default set in AudioManagerDef.
void ReadPlayer(const Plugin::Json::JObjectPtr& doc, const char* key, AudioPlayerDef& def) {
    const auto p = doc->At(key)->OptObject();
    def.saveKey = p->At("saveKey")->OptString(std::string_view(def.saveKey));
    def.defalutVol = p->At("defalutVol")->OptFloat(def.defalutVol);
    def.loop = p->At("loop")->OptBool(def.loop);
}

}  // namespace

AudioManagerDef AudioManager::LoadDef(Engine::Assets& assets) {
    AudioManagerDef def;
    const auto doc = assets.LoadJson(kAssetPath);
    if (!doc) return def;  // Assets logged why
    for (const auto& entry : *doc->At("MusicList")->OptArray())
        if (entry->IsString()) def.musicList.push_back(entry->OptString());
    ReadPlayer(doc, "MusicPlayer", def.music);
    ReadPlayer(doc, "SfxPlayer", def.sfx);
    ReadPlayer(doc, "VoicePlayer", def.voice);
    return def;
}

AudioManager& AudioManager::Create(Engine::Scene& scene, AudioServices services) {
    const AudioManagerDef def = LoadDef(services.assets);
    Engine::Node& node = scene.CreateNode("AudioManager");
    return node.AddComponent<AudioManager>(std::move(services), def);
}

// services_ is declared after the players, so they are built from services before it is moved
// from; the body must read services_ instead.
AudioManager::AudioManager(Engine::Node& node, AudioServices services, const AudioManagerDef& def)
    : Component(node),
      MusicPlayer(services.audio, services.assets, services.prefs, def.music),
      SfxPlayer(services.audio, services.assets, services.prefs, def.sfx),
      VoicePlayer(services.audio, services.assets, services.prefs, def.voice),
      MusicList(def.musicList),
      services_(std::move(services)) {
    // What the mixer took from the stored volumes, so a start can be checked.
    auto vol = [this](Engine::Audio::AudioSource source) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(services_.audio.Volume(source)));
        return std::string(text);
    };
    Plugin::Util::LogInfo("[AudioManager] mixer volumes: music " + vol(MusicPlayer.Def().source) + ", effects " +
                          vol(SfxPlayer.Def().source) + ", voice " + vol(VoicePlayer.Def().source));
}

bool AudioManager::IsMute() const { return MusicPlayer.IsMute() && SfxPlayer.IsMute() && VoicePlayer.IsMute(); }

// Each player stores 0 or 1 as its volume: a channel at 0.4 that is muted and unmuted comes back
// at 1.
void AudioManager::SetMute(bool mute) {
    MusicPlayer.SetMute(mute);
    SfxPlayer.SetMute(mute);
    VoicePlayer.SetMute(mute);
    if (OnChange) OnChange(IsMute());
}

void AudioManager::PlayRandomMusic() {
    if (MusicList.empty()) return;
    // The upper bound is excluded, so three tracks give 0, 1 or 2. The empty check above keeps
    // this range from being empty.
    const auto pick = services_.random.IntExclusive(0, static_cast<int32_t>(MusicList.size()));
    const std::string& track = MusicList[static_cast<size_t>(pick)];
    Plugin::Util::LogInfo("[AudioManager] music " + track);
    MusicPlayer.Play(track);
}

void AudioManager::Silence(bool silence) {
    services_.audio.SetOutputPaused(silence);
    if (silence)
        PauseMusic();
    else
        ResumeMusic();
}

// A paused track still counts as sounding, so Silence does not cause a new track to start here. An
// unset isReady counts as ready.
void AudioManager::Update(float) {
    if (services_.isReady && !services_.isReady()) return;
    if (!MusicPlayer.IsSounding()) PlayRandomMusic();
}

}  // namespace Tovalen::Audio
