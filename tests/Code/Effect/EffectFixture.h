/*
 * Builds the world the effect tests run in: the constructor writes the asset files, opens Assets
 * over them, adds the audio node and then creates the EffectManager. A test starts effects through
 * fx, moves time with Frames or Seconds, and then looks at pool counts, nodes and the clip names
 * kept by ClipLog. Files a test needs beyond these are added with Write before they are first
 * asked for.
 */
#pragma once
// A scene with the effect manager over an assets root of the test's own
// (tiny layouts, empty clip files), a sound device that records what plays
// and frames driven by hand. Frames advance unscaled time only: the game's
// time scale is 0, as on a paused board, and effects must still run.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Effect/EffectManager.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Audio/Audio.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Plugin/Security/MemoryPrefsStore.h"

namespace Tovalen::Effect::Testing {

// Counts the clips played, by resource name ("Get_Star").
class ClipLog final : public Engine::Audio::IAudio {
public:
    std::vector<std::string> played;
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& p : played) n += p == name;
        return n;
    }

    Engine::Audio::ClipId LoadClip(std::string_view path) override {
        // The id is the position plus one, so 0 is not handed out; Record takes the one off again.
        paths_.emplace_back(path);
        return static_cast<Engine::Audio::ClipId>(paths_.size());
    }
    void Play(Engine::Audio::AudioSource, Engine::Audio::ClipId c, bool) override { Record(c); }
    void PlayOneShot(Engine::Audio::AudioSource, Engine::Audio::ClipId c) override { Record(c); }
    // The rest keeps no state: no source ever counts as playing, paused or sounding.
    void Stop(Engine::Audio::AudioSource) override {}
    void Pause(Engine::Audio::AudioSource) override {}
    void Resume(Engine::Audio::AudioSource) override {}
    void SetVolume(Engine::Audio::AudioSource, float) override {}
    float Volume(Engine::Audio::AudioSource) const override { return 1; }
    bool IsPlaying(Engine::Audio::AudioSource) const override { return false; }
    bool IsPaused(Engine::Audio::AudioSource) const override { return false; }
    bool IsSounding(Engine::Audio::AudioSource) const override { return false; }
    void SetOutputPaused(bool) override {}
    bool IsOutputPaused() const override { return false; }

private:
    void Record(Engine::Audio::ClipId c) {
        // at() throws for an id that LoadClip did not hand out.
        const std::string& file = paths_.at(c - 1);
        // For "Audio/Get_Star.wav" the slash is at 5 and the dot at 14, so 8 characters from
        // position 6 give "Get_Star".
        const size_t slash = file.rfind('/'), dot = file.rfind('.');
        played.push_back(file.substr(slash + 1, dot - slash - 1));
    }
    std::vector<std::string> paths_;
};

struct EffectFixture : testing::Test {
    static constexpr double kFrame = 1.0 / 60;

    Tovalen::Testing::ScratchDir dir;
    std::unique_ptr<Engine::Assets> assets;
    Engine::Scene scene;
    Engine::TweenManager tweens;
    // The fixed seed makes the random scatter the same on each run.
    Engine::Random random{5};
    ClipLog audio;
    Plugin::Security::MemoryPrefsStore prefs;
    EffectManager* fx = nullptr;
    // Initialised from scene, so it has to stay declared below it.
    Engine::Node& target = scene.CreateNode("Target");

    EffectFixture() {
        Write("Effect/Eff_Star.json", R"({"name": "Star"})");
        Write("Effect/Eff_Coin.json", R"({"name": "Coin", "children": [{"name": "Trail", "components": [
            {"type": "ParticleEmitter", "worldSpace": true, "rate": 60, "lifetime": 1}]}]})");
        // A burst that goes back by itself after half a second.
        Write("Effect/AutoDespawn.json", R"({"Effect/Eff_Burst": 0.5})");
        // The emitter does not emit steadily, so its particles are the 7 of the burst. They live
        // 0.2 s, less than the 0.5 s before the effect goes back.
        Write("Effect/Eff_Burst.json", R"({"name": "Burst",
            "children": [{"name": "Sparks", "components": [{"type": "ParticleEmitter", "emitting": false,
                          "lifetime": 0.2, "burst": 7}]}]})");
        Write("Prefab/Hide.json", R"({"name": "Hide", "components": [{"type": "Image"}]})");
        // The content does not matter, as ClipLog keeps only the path.
        Write("Audio/Get_Star.wav", "RIFF");
        Write("Audio/Get_Coin.wav", "RIFF");
        assets = std::make_unique<Engine::Assets>(
            Engine::AssetsDef{.root = dir.Path().string(), .generatedRoot = (dir / "none").string()});
        // The effect manager is given no sound device; its clips reach ClipLog through this
        // component.
        Engine::Node& audioNode = scene.CreateNode("Audio");
        audioNode.AddComponent<Audio::AudioManager>(
            Audio::AudioServices{audio, *assets, prefs, random, [] { return false; }}, Audio::AudioManagerDef{});
        fx = &EffectManager::Create({scene, *assets, tweens, random});
        target.SetWorldPosition({540, 1700});
    }

    void Write(const std::string& file, const std::string& text) {
        // An ofstream does not create folders, so without this the write would fail silently.
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    }

    // n frames of unscaled time, with the scene's deferred removals.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Tweens go first and removals last, so a node destroyed by a tween's callback is gone
            // when the frame ends. The scene gets 0 seconds: particles do not age here, and a test
            // that needs them to calls scene.Update itself.
            tweens.Step(0, kFrame);
            scene.Update(0);
            scene.FlushDestroyed();
        }
    }
    // Rounds to whole frames, since 0.5 - kFrame may come out a hair under 29 frames and a plain
    // cast would drop one.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    size_t Flying(std::string_view path) const { return fx->Pool().SpawnedCount(path); }
};

}  // namespace Tovalen::Effect::Testing
