#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "SdlTestSupport.h"

namespace Tovalen::Engine::Backend::Sdl::Test {
namespace {
using Audio::AudioSource;

// A mono 16-bit sine as a WAV file: long enough to still play while checked.
std::string WriteSine(const std::string& name, double seconds) {
    const int rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    return path;
}

class SdlAudioTest : public ::testing::Test {
protected:
    // One file per process: ctest runs each test in its own process, in parallel.
    static void SetUpTestSuite() { clip_ = WriteSine("tovalen_audio_" + std::to_string(getpid()) + ".wav", 30.0); }
    static void TearDownTestSuite() { std::filesystem::remove(clip_); }
    void SetUp() override {
        audio_ = SdlAudio::Open(SdlAudioDef{true});
        ASSERT_TRUE(audio_) << "the dummy driver always opens";
    }
    static std::string clip_;
    std::unique_ptr<SdlAudio> audio_;
};
std::string SdlAudioTest::clip_;

TEST_F(SdlAudioTest, ClipsLoadOnceAndBadOnesLogOnce) {
    EXPECT_EQ(audio_->DriverName(), "dummy");
    const auto id = audio_->LoadClip(clip_);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio_->LoadClip(clip_), id);
    LogCapture log;
    EXPECT_EQ(audio_->LoadClip("/nonexistent/clip.wav"), 0u);
    EXPECT_EQ(audio_->LoadClip("/nonexistent/clip.wav"), 0u);
    EXPECT_EQ(log.Count("/nonexistent/clip.wav"), 1u);
    // Playing a clip that is not there does nothing.
    audio_->Play(AudioSource::Effects, 0, false);
    audio_->Play(AudioSource::Effects, 99, false);
    audio_->PlayOneShot(AudioSource::Effects, 99);
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Effects));
}

TEST_F(SdlAudioTest, SourcesPlayPauseResumeAndStopIndependently) {
    const auto id = audio_->LoadClip(clip_);
    audio_->Play(AudioSource::Music, id, true);
    audio_->Play(AudioSource::Voice, id, false);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Effects));

    audio_->Pause(AudioSource::Music);
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPaused(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
    audio_->Resume(AudioSource::Music);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_FALSE(audio_->IsPaused(AudioSource::Music));

    // One-shots play over the source without becoming its main clip.
    for (int i = 0; i < 20; ++i) audio_->PlayOneShot(AudioSource::Effects, id);  // more than the pool
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Effects));
    audio_->SetVolume(AudioSource::Effects, 3.0f);
    EXPECT_EQ(audio_->Volume(AudioSource::Effects), 1.0f);
    audio_->SetVolume(AudioSource::Music, 0.5f);
    EXPECT_EQ(audio_->Volume(AudioSource::Music), 0.5f);

    audio_->Stop(AudioSource::Music);
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
    audio_->Play(AudioSource::Voice, 0, false);  // a 0 clip stops the source
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Voice));
}

TEST_F(SdlAudioTest, OneShotsKeepTheirSourceSoundingAndTheOutputPauseKeepsOwnPauses) {
    const auto id = audio_->LoadClip(clip_);
    EXPECT_FALSE(audio_->IsSounding(AudioSource::Effects));
    audio_->PlayOneShot(AudioSource::Effects, id);
    EXPECT_TRUE(audio_->IsSounding(AudioSource::Effects));
    EXPECT_FALSE(audio_->IsSounding(AudioSource::Music));

    audio_->Play(AudioSource::Music, id, false);
    audio_->Pause(AudioSource::Voice);  // nothing on it yet, but the pause is the game's
    audio_->SetOutputPaused(true);
    EXPECT_TRUE(audio_->IsOutputPaused());
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsSounding(AudioSource::Music)) << "held, not over";
    audio_->Play(AudioSource::Voice, id, true);  // starts held
    audio_->Resume(AudioSource::Effects);        // waits for the output
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Voice));

    audio_->Pause(AudioSource::Voice);
    audio_->SetOutputPaused(false);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Voice)) << "paused by the game before";
    audio_->Resume(AudioSource::Voice);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
}

TEST(CreateSdlAudioTest, ADeviceThatCannotOpenFallsBackToTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    auto audio = CreateSdlAudio(SdlAudioDef{});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio);
    auto* sdl = dynamic_cast<SdlAudio*>(audio.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->DriverName(), "dummy");
    EXPECT_EQ(log.Count("running silent on the dummy driver"), 1u);
}

}  // namespace
}  // namespace Tovalen::Engine::Backend::Sdl::Test
