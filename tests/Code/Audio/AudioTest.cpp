// The sound channels, the music rotation and the buttons' tap sounds, on a
// recording audio device.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "Audio/AudioButton.h"
#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Core/Random.h"
#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Security/MemoryPrefsStore.h"

namespace Tovalen::Audio {
namespace {
using Engine::Audio::AudioSource;
using Engine::Audio::ClipId;

// Remembers what was played on which source; "sounding" is what the test says.
class RecordingAudio final : public Engine::Audio::IAudio {
public:
    // clip is the bare file name without folder or extension, and oneShot tells which of the two
    // play calls was used.
    struct Played {
        AudioSource source;
        std::string clip;
        bool oneShot;
    };
    std::vector<Played> played;
    // A source with no entry counts as neither sounding nor paused. Stop and Pause touch only
    // their own map, so a paused source is still sounding.
    std::map<AudioSource, bool> sounding, paused;
    std::map<AudioSource, float> volumes;
    bool outputPaused = false;

    ClipId LoadClip(std::string_view path) override {
        // Ids are positions in paths_ plus one, so 0 is never handed out. Loading the same path
        // twice gives two ids.
        paths_.emplace_back(path);
        return static_cast<ClipId>(paths_.size());
    }
    void Play(AudioSource s, ClipId c, bool) override { Record(s, c, false); }
    void PlayOneShot(AudioSource s, ClipId c) override { Record(s, c, true); }
    void Stop(AudioSource s) override { sounding[s] = false; }
    void Pause(AudioSource s) override { paused[s] = true; }
    void Resume(AudioSource s) override { paused[s] = false; }
    void SetVolume(AudioSource s, float v) override { volumes[s] = v; }
    float Volume(AudioSource s) const override { return volumes.count(s) ? volumes.at(s) : 1.0f; }
    // Playing means sounding and not paused, whereas IsSounding ignores the pause.
    bool IsPlaying(AudioSource s) const override { return IsSounding(s) && !(paused.count(s) && paused.at(s)); }
    bool IsPaused(AudioSource s) const override { return paused.count(s) && paused.at(s); }
    bool IsSounding(AudioSource s) const override { return sounding.count(s) && sounding.at(s); }
    void SetOutputPaused(bool p) override { outputPaused = p; }
    bool IsOutputPaused() const override { return outputPaused; }

    // The resource name of a played clip ("Button_Tap").
    std::string Name(const Played& p) const { return p.clip; }

private:
    // Turns the id back into its path and keeps the part between the last slash and the last dot,
    // so ".../Audio/Bgm_1.wav" is recorded as "Bgm_1". An id that was not handed out makes at()
    // throw. The source then sounds until Stop is called or the test clears the flag, as no time
    // passes here.
    void Record(AudioSource s, ClipId c, bool oneShot) {
        const std::string& file = paths_.at(c - 1);
        const size_t slash = file.rfind('/'), dot = file.rfind('.');
        played.push_back({s, file.substr(slash + 1, dot - slash - 1), oneShot});
        sounding[s] = true;
    }
    std::vector<std::string> paths_;
};

// An assets folder holding (empty) files for every clip the tests play.
struct AudioFixture : testing::Test {
    Testing::ScratchDir dir;
    RecordingAudio audio;
    Plugin::Security::MemoryPrefsStore prefs;
    Engine::Random random{7};
    std::unique_ptr<Engine::Assets> assets;
    bool ready = true;
    Engine::Node* node_ = nullptr;

    AudioFixture() {
        std::filesystem::create_directories(dir / "Audio");
        // The files hold just the bytes "RIFF", which is enough because RecordingAudio keeps the
        // path and decodes nothing.
        for (const char* n : {"Button_Tap", "Button_Decline", "Bgm_1", "Bgm_2", "Get_Coin", "Dog_SleepBgm"})
            std::ofstream(dir / (std::string("Audio/") + n + ".wav")) << "RIFF";
        assets = std::make_unique<Engine::Assets>(Engine::AssetsDef{.root = dir.Path().string(),
                                                                    .generatedRoot = (dir / "none").string()});
    }
    // The lambda reads ready through this at each call, so a test can flip the flag after the
    // manager is built. It must not outlive the fixture.
    AudioServices Services() { return {audio, *assets, prefs, random, [this] { return ready; }}; }
    AudioPlayer Player(AudioPlayerDef def) { return AudioPlayer(audio, *assets, prefs, std::move(def)); }
};

TEST_F(AudioFixture, AStoredMuteSurvivesARestartAndAMutedPlayerNeitherPausesNorResumes) {
    const AudioPlayerDef def{AudioSource::Music, "MusicVol", 1.0f, false};
    // This player is a temporary that is gone after the statement, so the next one can learn of
    // the mute only through prefs.
    Player(def).SetMute(true);
    AudioPlayer again = Player(def);
    EXPECT_TRUE(again.IsMute());
    EXPECT_EQ(audio.volumes[AudioSource::Music], 0.0f);
    again.Pause();
    // count looks without inserting; no entry at all shows that the muted player never called
    // Pause on the device.
    EXPECT_FALSE(audio.paused.count(AudioSource::Music));
    again.SetMute(false);
    again.Pause();
    EXPECT_TRUE(audio.paused[AudioSource::Music]);
    // Unmuting stores the full volume again, written as "1".
    EXPECT_EQ(prefs.GetString("MusicVol"), "1");
}

TEST_F(AudioFixture, StoredVolumesThatAreNotVolumesFallBackToTheDefault) {
    // In turn: empty, a word, above 1, below 0, not a number, and a number with text after it.
    for (const char* bad : {"", "loud", "1.5", "-1", "nan", "0.5x"}) {
        prefs.SetString("SfxVol", bad);
        EXPECT_EQ(Player({AudioSource::Effects, "SfxVol", 0.8f, false}).Vol(), 0.8f) << bad;
    }
    prefs.SetString("SfxVol", "0.25");
    EXPECT_EQ(Player({AudioSource::Effects, "SfxVol", 0.8f, false}).Vol(), 0.25f);
}

TEST_F(AudioFixture, LoopingSourcesRestartOthersLayerAndMissingClipsAreSilent) {
    // The last value is the loop flag. The effects player has it off and must use PlayOneShot,
    // which layers; the voice player has it on and must use Play, which restarts the source.
    AudioPlayer sfx = Player({AudioSource::Effects, "SfxVol", 1, false});
    AudioPlayer voice = Player({AudioSource::Voice, "VoiceVol", 1, true});
    sfx.Play(AudioClipPath::Button_Tap);
    voice.Play(AudioClipPath::Dog_SleepBgm);
    // Neither of these may leave a record: the first names no file, and the second climbs out of
    // the assets root.
    sfx.Play("Audio/Nowhere");
    sfx.Play("../Audio/Button_Tap");
    // An assertion rather than an expectation, because the lines below index into played.
    ASSERT_EQ(audio.played.size(), 2u);
    EXPECT_TRUE(audio.played[0].oneShot);
    EXPECT_FALSE(audio.played[1].oneShot);
    EXPECT_EQ(audio.played[1].clip, "Dog_SleepBgm");
}

TEST_F(AudioFixture, MusicStartsOnceTheGameIsUpAndFollowsWhenATrackEnds) {
    AudioManagerDef def;
    def.musicList = {"Audio/Bgm_1", "Audio/Bgm_2"};
    Engine::Scene scene;
    Engine::Node& node = scene.CreateNode("AudioManager");
    AudioManager& m = node.AddComponent<AudioManager>(Services(), def);
    EXPECT_EQ(AudioManager::Instance(), &m);

    // While the readiness callback says false, an update must not start any music.
    ready = false;
    m.Update(0.016f);
    EXPECT_TRUE(audio.played.empty());
    ready = true;
    m.Update(0.016f);
    m.Update(0.016f);  // still sounding: no second track
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].source, AudioSource::Music);
    audio.sounding[AudioSource::Music] = false;  // the track ended
    m.Update(0.016f);
    EXPECT_EQ(audio.played.size(), 2u);
    // Either track is accepted for both plays, since the test does not fix the order.
    for (const auto& p : audio.played) EXPECT_TRUE(p.clip == "Bgm_1" || p.clip == "Bgm_2");

    // Silence has to act on both levels, the device's whole output and the music source, and undo
    // both again.
    m.Silence(true);
    EXPECT_TRUE(audio.outputPaused);
    EXPECT_TRUE(audio.paused[AudioSource::Music]);
    m.Silence(false);
    EXPECT_FALSE(audio.outputPaused);
    EXPECT_FALSE(audio.paused[AudioSource::Music]);

    std::vector<bool> changes;
    // Attached only after the Silence calls, so the list holds just what the mute calls below
    // report.
    m.OnChange = [&](bool mute) { changes.push_back(mute); };
    m.SetMute(true);
    EXPECT_TRUE(m.IsMute());
    // Unmuting one player directly ends the overall mute but does not go through the manager, so
    // OnChange is not called and changes still holds the single true.
    m.SfxPlayer.SetMute(false);
    EXPECT_FALSE(m.IsMute()) << "mute means all three";
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(AudioFixture, TheShippedDefinitionListsPlayableTracks) {
    // Built without a definition, so it reads the default assets instead of the fixture's scratch
    // folder.
    Engine::Assets shipped;
    const AudioManagerDef def = AudioManager::LoadDef(shipped);
    EXPECT_GE(def.musicList.size(), 3u);
    EXPECT_TRUE(def.voice.loop);
    EXPECT_FALSE(def.music.loop) << "a looping music source would never change track";
    // With a shared key, the stored music volume and effects volume would overwrite each other.
    EXPECT_NE(def.music.saveKey, def.sfx.saveKey);
}

TEST_F(AudioFixture, ButtonsSoundOncePerPressDeclineWhenDisabledAndBuzz) {
    Engine::Scene scene;
    node_ = &scene.CreateNode("AudioManager");
    AudioManager& m = node_->AddComponent<AudioManager>(Services(), AudioManagerDef{});
    Engine::Node& btn = scene.CreateNode("Btn");
    // The button needs a size for the presses at x 540 and 545 to land on it.
    btn.SetSizeDelta({200, 100});
    btn.AddComponent<Engine::Image>();
    auto& button = btn.AddComponent<Engine::Button>();
    btn.AddComponent<AudioButton>();
    std::vector<std::pair<int, int>> buzzes;
    // Vibrate is static and this lambda refers to a local list, which is why the test clears it at
    // the end.
    AudioButton::Vibrate = [&](int32_t d, int32_t a) { buzzes.emplace_back(d, a); };

    auto& input = scene.Input();
    // The second finger lands while the first is still down, so both belong to one press and must
    // give one sound.
    input.HandleCanvasEvent({Engine::PointerPhase::Down, 1, 540, 960});
    input.HandleCanvasEvent({Engine::PointerPhase::Down, 2, 545, 960});  // a second finger, no release yet
    input.HandleCanvasEvent({Engine::PointerPhase::Up, 1, 540, 960});
    input.HandleCanvasEvent({Engine::PointerPhase::Up, 2, 545, 960});
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].clip, "Button_Tap");
    EXPECT_EQ(audio.played[0].source, AudioSource::Effects);

    // Only the difference matters below, so the count is taken after the two-finger press,
    // whatever it came to.
    const int clicks = button.ClickCount();
    button.interactable = false;
    input.Tap({540, 960});
    ASSERT_EQ(audio.played.size(), 2u);
    EXPECT_EQ(audio.played[1].clip, "Button_Decline");
    EXPECT_EQ(button.ClickCount(), clicks) << "the disabled press does not click";
    // One buzz comes from the two-finger press and one from the disabled tap, so a refused press
    // is felt as well.
    EXPECT_EQ(buzzes, (std::vector<std::pair<int, int>>{{15, -1}, {15, -1}}));
    AudioButton::Vibrate = nullptr;
    (void)m;
}

}  // namespace
}  // namespace Tovalen::Audio
