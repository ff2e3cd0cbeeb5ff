/*
 * Tests SdlAudio from the clip file to the mixed output without needing a sound card. WriteSine
 * makes WAV files, LoadClip turns them into ids, and sources play those as a main clip or as
 * one-shots. The SdlAudioTest cases run twice on the dummy driver, silent and decoding, while the
 * budget, disk and fallback tests open an instance of their own. SDL_AUDIODRIVER is shared by the
 * whole process, so a test that changes it sets it to dummy again right after opening.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include "SdlTestSupport.h"

namespace Tovalen::Engine::Backend::Sdl::Test {
namespace {
using Audio::AudioSource;

// A mono 16-bit sine as a WAV file: long enough to still play while checked.
std::string WriteSine(const std::string& name, double seconds) {
    // The numbers are written in the machine's own byte order, which has to be little-endian, as
    // WAV requires.
    const int rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size of what follows this field: 36 more header bytes plus two bytes a sample. At 30 s
    // that is 661,500 samples and 1,323,036 bytes.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
    // frame and bits per sample. The rate times 2 and the 2 after it follow from mono 16-bit and
    // must change with it.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The detour through int16_t keeps the sign, as converting a negative double straight to
    // unsigned is undefined. A step of 0.1 radians at 22050 Hz is a tone of about 351 Hz.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    return path;
}

// Every behaviour holds both ways the dummy driver can run: playing timed
// silence (headless runs) and decoding and streaming as a device would.
class SdlAudioTest : public ::testing::TestWithParam<bool> {
protected:
    // One file per process: ctest runs each test in its own process, in parallel.
    static void SetUpTestSuite() { clip_ = WriteSine("tovalen_audio_" + std::to_string(getpid()) + ".wav", 30.0); }
    static void TearDownTestSuite() { std::filesystem::remove(clip_); }
    void SetUp() override {
        SdlAudioDef def{true};
        // The test parameter: true decodes as a real device would, false plays timed silence.
        // IsSilent below must report the opposite.
        def.decodeOnDummy = GetParam();
        audio_ = SdlAudio::Open(def);
        ASSERT_TRUE(audio_) << "the dummy driver always opens";
        ASSERT_EQ(audio_->IsSilent(), !GetParam());
    }
    // Static because the 30 s file is written once for the suite and shared by its tests.
    static std::string clip_;
    std::unique_ptr<SdlAudio> audio_;
};
std::string SdlAudioTest::clip_;
INSTANTIATE_TEST_SUITE_P(Dummy, SdlAudioTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Decoding" : "Silent"; });

// Waits (up to two seconds of real playback) until the source is silent.
bool EndsSoon(const SdlAudio& audio, AudioSource source) {
    // Polls every 10 ms, at most 200 times, so a short clip costs only the time it takes to end.
    for (int i = 0; i < 200 && audio.IsSounding(source); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked again because the loop also ends when time runs out, and that must count as a failure.
    return !audio.IsSounding(source);
}

TEST_P(SdlAudioTest, ClipsLoadOnceAndBadOnesLogOnce) {
    EXPECT_EQ(audio_->DriverName(), "dummy");
    const auto id = audio_->LoadClip(clip_);
    EXPECT_NE(id, 0u);
    // The same path gives the same id, so clips may be loaded again freely.
    EXPECT_EQ(audio_->LoadClip(clip_), id);
    LogCapture log;
    EXPECT_EQ(audio_->LoadClip("/nonexistent/clip.wav"), 0u);
    EXPECT_EQ(audio_->LoadClip("/nonexistent/clip.wav"), 0u);
    // The failure is remembered: the second try returns 0 without another log line.
    EXPECT_EQ(log.Count("/nonexistent/clip.wav"), 1u);
    // Playing a clip that is not there does nothing.
    audio_->Play(AudioSource::Effects, 0, false);
    // One clip has been loaded in this test, so 99 is an id that was not handed out. It must be
    // ignored just like 0.
    audio_->Play(AudioSource::Effects, 99, false);
    audio_->PlayOneShot(AudioSource::Effects, 99);
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Effects));
}

TEST_P(SdlAudioTest, SourcesPlayPauseResumeAndStopIndependently) {
    const auto id = audio_->LoadClip(clip_);
    audio_->Play(AudioSource::Music, id, true);
    audio_->Play(AudioSource::Voice, id, false);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Effects));

    audio_->Pause(AudioSource::Music);
    // A paused source does not count as playing; IsPaused is what tells it from a stopped one.
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPaused(AudioSource::Music));
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
    audio_->Resume(AudioSource::Music);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_FALSE(audio_->IsPaused(AudioSource::Music));

    // One-shots play over the source without becoming its main clip.
    for (int i = 0; i < 20; ++i) audio_->PlayOneShot(AudioSource::Effects, id);  // more than the pool
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Effects));
    // Above the range, so it is clamped to 1.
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

TEST_P(SdlAudioTest, OneShotsKeepTheirSourceSoundingAndTheOutputPauseKeepsOwnPauses) {
    const auto id = audio_->LoadClip(clip_);
    // IsSounding also counts one-shots, while IsPlaying looks at the main clip alone.
    EXPECT_FALSE(audio_->IsSounding(AudioSource::Effects));
    audio_->PlayOneShot(AudioSource::Effects, id);
    EXPECT_TRUE(audio_->IsSounding(AudioSource::Effects));
    EXPECT_FALSE(audio_->IsSounding(AudioSource::Music));

    audio_->Play(AudioSource::Music, id, false);
    audio_->Pause(AudioSource::Voice);  // nothing on it yet, but the pause is the game's
    // The output pause lies over the pauses of the single sources. It holds everything, and
    // lifting it must bring back just what the game had not paused itself.
    audio_->SetOutputPaused(true);
    EXPECT_TRUE(audio_->IsOutputPaused());
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsSounding(AudioSource::Music)) << "held, not over";
    audio_->Play(AudioSource::Voice, id, true);  // starts held
    audio_->Resume(AudioSource::Effects);        // waits for the output
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Voice));

    // Paused while the output is already held. The two pauses are kept apart, so lifting the
    // output one starts the music but not the voice.
    audio_->Pause(AudioSource::Voice);
    audio_->SetOutputPaused(false);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Voice)) << "paused by the game before";
    audio_->Resume(AudioSource::Voice);
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Voice));
}

TEST_P(SdlAudioTest, ShortClipsEndByThemselvesAndLoopsKeepGoing) {
    // At 0.2 s the clip is short enough to wait for in real time.
    const std::string path = WriteSine("tovalen_short_" + std::to_string(getpid()) + ".wav", 0.2);
    const auto id = audio_->LoadClip(path);
    ASSERT_NE(id, 0u);
    audio_->Play(AudioSource::Music, id, true);
    audio_->Play(AudioSource::Voice, id, false);
    audio_->PlayOneShot(AudioSource::Effects, id);
    EXPECT_TRUE(audio_->IsSounding(AudioSource::Effects));
    // By the time both of these have ended, more than one length of the clip has passed, so music
    // that still plays must have looped.
    EXPECT_TRUE(EndsSoon(*audio_, AudioSource::Effects));
    EXPECT_TRUE(EndsSoon(*audio_, AudioSource::Voice));
    EXPECT_TRUE(audio_->IsPlaying(AudioSource::Music)) << "a looping piece starts over";
    // A one-shot on the music takes the stream's place: it plays once.
    audio_->PlayOneShot(AudioSource::Music, id);
    // The loop gave way to the one-shot, which is not a main clip, so the source sounds without
    // playing. The loop does not come back afterwards either.
    EXPECT_FALSE(audio_->IsPlaying(AudioSource::Music));
    EXPECT_TRUE(audio_->IsSounding(AudioSource::Music));
    EXPECT_TRUE(EndsSoon(*audio_, AudioSource::Music));
    std::filesystem::remove(path);
}

TEST_P(SdlAudioTest, MusicStreamsAndOnlyAudibleEffectsDecode) {
    const auto id = audio_->LoadClip(clip_);
    EXPECT_EQ(audio_->DecodedBytes(), 0u) << "loading reads the header only";
    audio_->Play(AudioSource::Music, id, true);
    EXPECT_TRUE(audio_->IsStreaming(id));
    EXPECT_FALSE(audio_->IsDecoded(id)) << "music is never decoded whole";
    // The one-shot and the voice share one clip that the music is streaming at the same time, so
    // the two ways of reading it must not disturb each other.
    audio_->PlayOneShot(AudioSource::Effects, id);
    audio_->Play(AudioSource::Voice, id, true);
    EXPECT_EQ(audio_->IsDecoded(id), GetParam());
    // The 22050 Hz mono file is decoded to 48 kHz stereo at 4 bytes a frame: 30 s make 5,760,000
    // bytes. The check asks for nine tenths, 5,184,000, to leave room for the converter.
    if (GetParam())
        EXPECT_GT(audio_->DecodedBytes(), 30u * 48000 * 4 * 9 / 10) << "30 s at 48 kHz stereo";
    else
        EXPECT_EQ(audio_->DecodedBytes(), 0u) << "nothing is decoded that cannot be heard";
    audio_->Stop(AudioSource::Music);
    // The stream belongs to the music source and is closed when that stops.
    EXPECT_FALSE(audio_->IsStreaming(id));
}

TEST_P(SdlAudioTest, BadClipsGiveAClearErrorAndPlayNothing) {
    const auto dir = std::filesystem::temp_directory_path() / ("tovalen_bad_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The last two are built with an explicit length of 12, because a plain literal would end at
    // its first zero byte.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.wav", ""},
        {"text.wav", "this is not a sound"},
        {"header_only.wav", std::string("RIFF\x24\0\0\0WAVE", 12)},
        {"wrong_chunk.ogg", std::string("OggS\0\0\0\0\0\0\0\0", 12)},
    };
    // A fresh capture for each case keeps the counts apart, so exactly one line must come from
    // this very file.
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        LogCapture log;
        EXPECT_EQ(audio_->LoadClip(path), 0u) << c.name;
        EXPECT_EQ(log.Count("[SdlAudio] clip " + path + " did not load"), 1u) << c.name;
        audio_->PlayOneShot(AudioSource::Effects, 0);
        EXPECT_FALSE(audio_->IsSounding(AudioSource::Effects)) << c.name;
    }
    // A clip whose file goes away after loading fails on its first play, once.
    const std::string gone = WriteSine("tovalen_gone_" + std::to_string(getpid()) + ".wav", 0.5);
    // Loading succeeds because it reads just the header; the samples are needed at the first play,
    // when the file is gone.
    const auto id = audio_->LoadClip(gone);
    ASSERT_NE(id, 0u);
    std::filesystem::remove(gone);
    LogCapture log;
    // Two rounds over both the streaming and the decoding path, four plays in all, to show that
    // the error is reported once for the clip.
    for (int i = 0; i < 2; ++i) {
        audio_->Play(AudioSource::Music, id, true);
        audio_->PlayOneShot(AudioSource::Effects, id);
    }
    // In silent mode nothing is decoded, so the missing file goes unnoticed and there is no error
    // to expect.
    if (GetParam()) {
        EXPECT_EQ(log.Count(gone), 1u) << "one error for the clip, not one a play";
        EXPECT_FALSE(audio_->IsSounding(AudioSource::Music));
        EXPECT_FALSE(audio_->IsSounding(AudioSource::Effects));
    }
    std::filesystem::remove_all(dir);
}

// The cache frees the least recently played chunks that are not sounding,
// and never one that is.
TEST(SdlAudioBudgetTest, LeastRecentlyPlayedSilentChunksGoFirst) {
    SdlAudioDef def{true};
    def.decodeOnDummy = true;
    // Two clips take 384,000 bytes and fit, while a third would make 576,000.
    def.clipBudgetBytes = 450'000;  // two one-second clips (192 kB each), not three
    auto audio = SdlAudio::Open(def);
    ASSERT_TRUE(audio);
    const std::string stem = "tovalen_budget_" + std::to_string(getpid());
    std::vector<std::string> files;
    std::vector<Audio::ClipId> ids;
    for (const char* name : {"_a.wav", "_b.wav", "_c.wav"}) {
        files.push_back(WriteSine(stem + name, 1.0));
        ids.push_back(audio->LoadClip(files.back()));
    }
    files.push_back(WriteSine(stem + "_long.wav", 4.0));
    const auto big = audio->LoadClip(files.back());
    const auto a = ids[0], b = ids[1], c = ids[2];
    // One digit each for a, b, c and big, 1 when decoded: "0110" means that b and c are held.
    auto decoded = [&] {
        std::string s;
        for (auto id : {a, b, c, big}) s += audio->IsDecoded(id) ? '1' : '0';
        return s;
    };

    audio->PlayOneShot(AudioSource::Effects, a);
    // Stopping at once leaves the clip decoded but silent, which makes it a candidate for removal.
    audio->Stop(AudioSource::Effects);
    audio->PlayOneShot(AudioSource::Effects, b);
    audio->Stop(AudioSource::Effects);
    EXPECT_EQ(decoded(), "1100");
    audio->PlayOneShot(AudioSource::Effects, c);  // sounds on
    EXPECT_EQ(decoded(), "0110") << "a was played longest ago";
    // Needs room for a again. Although c is older than nothing but b, it still sounds on Effects,
    // so b is the one that can go.
    audio->Play(AudioSource::Voice, a, true);
    EXPECT_EQ(decoded(), "1010") << "c is sounding, so b goes";
    // Longer than the budget: it plays, and what sounds stays.
    audio->Play(AudioSource::Effects, big, false);
    EXPECT_TRUE(audio->IsPlaying(AudioSource::Effects));
    EXPECT_EQ(decoded(), "1011");
    EXPECT_GT(audio->DecodedBytes(), def.clipBudgetBytes);
    // Effects carries both c and big, so this and the next line leave every clip silent.
    audio->Stop(AudioSource::Effects);
    audio->Stop(AudioSource::Voice);
    audio->PlayOneShot(AudioSource::Effects, b);
    // With b added, 1,344,000 bytes are held. Dropping c and then a leaves 960,000, still too
    // much, so big goes too and b remains alone.
    EXPECT_EQ(decoded(), "0100");
    EXPECT_LE(audio->DecodedBytes(), def.clipBudgetBytes);
    for (const auto& f : files) std::filesystem::remove(f);
}

// On SDL's disk driver the mix lands in a file: the streamed music is really
// heard, and a paused stream writes silence.
TEST(SdlAudioDiskTest, StreamedMusicReachesTheOutputAndPausesAndResumes) {
    const std::string out = (std::filesystem::temp_directory_path() / ("tovalen_mix_" + std::to_string(getpid()))).string();
    const std::string clip = WriteSine("tovalen_disk_" + std::to_string(getpid()) + ".wav", 0.3);
    // SDL reads these variables when audio is opened, so they have to be set before Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto audio = SdlAudio::Open(SdlAudioDef{});
    // Set back before the skip below can leave the test, so the disk driver is not passed on to
    // later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio) GTEST_SKIP() << "SDL was built without its disk driver";
    ASSERT_FALSE(audio->IsSilent());
    const auto id = audio->LoadClip(clip);
    audio->Play(AudioSource::Music, id, true);

    // Bytes mixed from `from` on: whether any sample is not silent.
    auto audibleSince = [&out](uintmax_t from) {
        std::ifstream in(out, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        char byte = 0;
        while (in.get(byte))
            if (byte != 0) return true;
        return false;
    };
    // Waits by bytes written, not by time, as the driver sets the pace. It gives up after about 3
    // s and leaves the verdict to the checks that follow.
    auto waitForBytes = [&out](uintmax_t more) {
        const uintmax_t target = std::filesystem::file_size(out) + more;
        for (int i = 0; i < 300 && std::filesystem::file_size(out) < target; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    // 48000 frames of 4 bytes a second, halved: 96,000 bytes.
    constexpr uintmax_t kHalfSecond = 48000 * 4 / 2;
    waitForBytes(2 * kHalfSecond);  // past the clip's end: it loops
    // At least a second has been written, so the last half starts after the 0.3 s clip has ended
    // once. Sound there means that it looped.
    EXPECT_TRUE(audibleSince(std::filesystem::file_size(out) - kHalfSecond));
    EXPECT_TRUE(audio->IsPlaying(AudioSource::Music));

    audio->Pause(AudioSource::Music);
    // Sound already mixed may still reach the file after Pause. An eighth of a second, 24,000
    // bytes, is let through before the silent stretch is measured.
    waitForBytes(kHalfSecond / 4);  // what was mixed before the pause
    const uintmax_t paused = std::filesystem::file_size(out);
    waitForBytes(kHalfSecond);
    EXPECT_FALSE(audibleSince(paused)) << "a paused stream writes silence";
    EXPECT_TRUE(audio->IsPaused(AudioSource::Music));

    audio->Resume(AudioSource::Music);
    const uintmax_t resumed = std::filesystem::file_size(out);
    waitForBytes(kHalfSecond);
    EXPECT_TRUE(audibleSince(resumed));
    // Closes the device first, so that the driver is done with the output file before it is
    // removed.
    audio.reset();
    std::filesystem::remove(out);
    std::filesystem::remove(clip);
}

TEST(CreateSdlAudioTest, ADeviceThatCannotOpenFallsBackToTheDummyDriver) {
    // A name SDL does not know makes the first open fail on any machine, with or without a sound
    // card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    auto audio = CreateSdlAudio(SdlAudioDef{});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio);
    // CreateSdlAudio returns the general audio interface, so the cast is needed to ask for the
    // driver. It also shows that the fallback is still an SdlAudio.
    auto* sdl = dynamic_cast<SdlAudio*>(audio.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->DriverName(), "dummy");
    EXPECT_EQ(log.Count("running silent on the dummy driver"), 1u);
}

}  // namespace
}  // namespace Tovalen::Engine::Backend::Sdl::Test
