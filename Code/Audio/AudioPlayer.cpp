/*
 * Plays clips on one engine audio source and keeps that source's volume in step with a stored
 * setting. The constructor reads the volume from the preference store, SetVol changes and saves
 * it, and SetFadeVolume scales it for the mixer alone. Clip paths are resolved to a file and
 * loaded before they reach the source.
 */
#include "Audio/AudioPlayer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Plugin/Security/IPrefsStore.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Audio {
namespace {

// A stored volume that is not a number in 0..1 counts as never stored (and says so).
std::optional<float> ParseVolume(const std::string& key, const std::optional<std::string>& text) {
    // Nothing stored is the normal first run, so it falls back without a warning.
    if (!text) return std::nullopt;
    float v = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // from_chars stops at the first character it cannot use and also accepts "inf" and "nan". The
    // end check therefore rejects "0.5x", and isfinite rejects the other two.
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(v) || v < 0 || v > 1) {
        Plugin::Util::LogWarning("[AudioPlayer] stored volume " + key + " = \"" + *text +
                                 "\" is not a number in 0..1; using the default");
        return std::nullopt;
    }
    return v;
}

}  // namespace

AudioPlayer::AudioPlayer(Engine::Audio::IAudio& audio, Engine::Assets& assets, Plugin::Security::IPrefsStore& prefs,
                         AudioPlayerDef def)
    : audio_(audio), assets_(assets), prefs_(prefs), def_(std::move(def)) {
    vol_ = ParseVolume(def_.saveKey, prefs_.GetString(def_.saveKey)).value_or(def_.defalutVol);
    // A default that is negative or NaN fails the comparison and reaches the mixer as 0.
    audio_.SetVolume(def_.source, vol_ > 0 ? vol_ : 0.0f);
}

void AudioPlayer::Play(std::string_view clipPath) {
    const auto file = assets_.Resolve(clipPath, {".ogg", ".wav"});
    if (!file) return;
    Play(audio_.LoadClip(*file));
}

void AudioPlayer::Play(Engine::Audio::ClipId clip) {
    if (clip == 0) return;
    if (def_.loop)
        audio_.Play(def_.source, clip, true);
    else
        audio_.PlayOneShot(def_.source, clip);
}

void AudioPlayer::PlayOnce(std::string_view clipPath) {
    const auto file = assets_.Resolve(clipPath, {".ogg", ".wav"});
    if (!file) return;
    // This calls the source directly, past the zero check in Play(ClipId), so a failed load has to
    // be caught here.
    if (const Engine::Audio::ClipId clip = audio_.LoadClip(*file)) audio_.PlayOneShot(def_.source, clip);
}

void AudioPlayer::PlayLoop(std::string_view clipPath) {
    const auto file = assets_.Resolve(clipPath, {".ogg", ".wav"});
    if (!file) return;
    if (const Engine::Audio::ClipId clip = audio_.LoadClip(*file)) audio_.Play(def_.source, clip, true);
}

void AudioPlayer::Stop() { audio_.Stop(def_.source); }

void AudioPlayer::SetFadeVolume(float factor) {
    // NaN would pass through clamp unchanged, so a non-finite factor becomes 0. With vol_ at 0.8,
    // a factor of 0.5 gives the source 0.4 and leaves vol_ alone.
    const float f = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 0.0f;
    audio_.SetVolume(def_.source, vol_ * f);
}

void AudioPlayer::SetVol(float value) {
    vol_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    audio_.SetVolume(def_.source, vol_);
    // %g writes at most six significant digits, which fits the buffer: 0.35 is stored as "0.35", a
    // form ParseVolume reads back.
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(vol_));
    prefs_.SetString(def_.saveKey, text);
}

void AudioPlayer::Pause() {
    if (vol_ != 0.0f) audio_.Pause(def_.source);
}

void AudioPlayer::Resume() {
    if (vol_ != 0.0f) audio_.Resume(def_.source);
}

}  // namespace Tovalen::Audio
