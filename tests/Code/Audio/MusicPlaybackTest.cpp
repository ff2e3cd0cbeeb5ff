// Tracks follow each other on the real mixer: each starts only once the one
// before has ended, whether the dummy driver plays them as timed silence or
// streams them as a device would.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Audio/AudioManager.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Backend/Sdl/SdlAudio.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Security/MemoryPrefsStore.h"
#include "Tovalen/Synth/Dsp.h"

namespace Tovalen::Audio {
namespace {
using Engine::Audio::AudioSource;

class MusicPlayback : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Dummy, MusicPlayback, testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Streaming" : "Silent"; });

TEST_P(MusicPlayback, TracksPlayBackToBack) {
    Testing::ScratchDir dir;
    std::filesystem::create_directories(dir / "Audio");
    for (const char* name : {"Short_A", "Short_B"}) {
        Synth::Buffer tone = Synth::Additive(440, 0.25, {{1, 0.3, 1}}, 0.01, 1.0);
        ASSERT_TRUE(Synth::WriteWav((dir / (std::string("Audio/") + name + ".wav")).string(), tone));
    }
    Engine::Backend::Sdl::SdlAudioDef audioDef{true};
    audioDef.decodeOnDummy = GetParam();
    auto mixer = Engine::Backend::Sdl::SdlAudio::Open(audioDef);
    ASSERT_TRUE(mixer) << "the dummy driver always opens";
    Engine::Assets assets(Engine::AssetsDef{.root = dir.Path().string(), .generatedRoot = (dir / "none").string()});
    Plugin::Security::MemoryPrefsStore prefs;
    Engine::Random random(3);
    AudioManagerDef def;
    def.musicList = {"Audio/Short_A", "Audio/Short_B"};
    Engine::Scene scene;
    AudioManager& m = scene.CreateNode("AudioManager")
                          .AddComponent<AudioManager>(AudioServices{*mixer, assets, prefs, random, [] { return true; }}, def);

    // A start is an update that finds the music silent and leaves it sounding.
    int starts = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until && starts < 3) {
        const bool before = mixer->IsSounding(AudioSource::Music);
        m.Update(1.0f / 60);
        if (!before && mixer->IsSounding(AudioSource::Music)) ++starts;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(starts, 3) << "each track ends and the next one follows";
}

}  // namespace
}  // namespace Tovalen::Audio
