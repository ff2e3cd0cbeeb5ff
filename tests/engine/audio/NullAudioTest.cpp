/*
 * Holds NullAudio to its contract: it keeps a volume per source, clamped to 0..1 with NaN taken as
 * 0, yet gives clip id 0 and does not play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tovalen/Engine/Audio/Audio.h"

namespace Tovalen::Engine::Audio {
namespace {

TEST(NullAudioTest, KeepsClampedVolumesAndNeverPlays) {
    NullAudio audio;
    EXPECT_EQ(audio.LoadClip("Audio/any.wav"), 0u);
    audio.Play(AudioSource::Music, 1, true);
    EXPECT_FALSE(audio.IsPlaying(AudioSource::Music));
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        audio.SetVolume(AudioSource::Voice, c.in);
        EXPECT_EQ(audio.Volume(AudioSource::Voice), c.out) << c.in;
    }
    // The loop changed Voice alone, so Effects still has its starting volume.
    EXPECT_EQ(audio.Volume(AudioSource::Effects), 1.0f);
}

}  // namespace
}  // namespace Tovalen::Engine::Audio
