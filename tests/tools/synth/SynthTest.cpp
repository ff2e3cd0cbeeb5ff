/*
 * Checks the synthesized sound clips from three sides. The levels come from a report written by
 * the build, one JSON object per line, and are compared with the catalogue and with fixed loudness
 * and length limits. The other tests call the code directly: one runs a recipe twice, one writes a
 * small WAV file and inspects its bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Synth/Clips.h"

namespace Tovalen::Synth {
namespace {

using Plugin::Json::JObject;

// The levels the build measured for every clip it wrote.
std::map<std::string, Plugin::Json::JObjectPtr> BuildReport() {
    // Keyed by clip name, so a repeated name overwrites the earlier row and the count then falls
    // short. A report that cannot be opened gives an empty map.
    std::map<std::string, Plugin::Json::JObjectPtr> rows;
    std::ifstream in(TOVALEN_SYNTH_REPORT_FILE);
    std::string line;
    while (std::getline(in, line))
        if (auto row = JObject::Parse(line)) rows[row->At("name")->OptString()] = row;
    return rows;
}

TEST(SynthCatalogue, EveryClipTheGamePlaysIsBuiltAtASaneLevel) {
    const auto report = BuildReport();
    ASSERT_EQ(report.size(), Catalogue().size()) << "report: " << TOVALEN_SYNTH_REPORT_FILE;
    for (const char* name : {"Button_Tap", "Button_Decline", "Bottle_Tap", "Bottle_Complete", "Water_Long1",
                             "Water_Long2", "Water_Short1", "Water_Short2", "Game_Win", "Get_Star", "Get_Coin",
                             "Dog_SleepBgm", "Dog_Full", "Dog_Hungry", "Dog_Bottle_Full"})
        EXPECT_TRUE(report.count(name)) << name;
    for (const auto& [name, row] : report) {
        SCOPED_TRACE(name);
        const bool music = row->At("kind")->OptString() == "music";
        // Each fallback lies outside the limits below: 0 seconds, a 0 dB peak and -200 dB loudness
        // all fail, so none can pass for a measurement.
        const double seconds = row->At("seconds")->OptDouble(0), peak = row->At("peakDb")->OptDouble(0),
                     loud = row->At("loudnessDb")->OptDouble(-200);
        EXPECT_LE(peak, -0.9) << "clips";
        EXPECT_GE(peak, -12.0) << "too quiet at its loudest";
        EXPECT_GE(loud, music ? -26.0 : -22.0) << "near silence";
        EXPECT_LE(loud, music ? -18.0 : -14.0) << "louder than the rest";
        if (music) {
            EXPECT_GE(seconds, 40.0);
            EXPECT_LE(seconds, 180.0);
        } else {
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 4.0);
        }
    }
    const auto music = MusicList();
    EXPECT_GE(music.size(), 3u);
    // Music paths carry an Audio/ prefix that the report's names lack, so its six characters are
    // cut off before the lookup.
    for (const std::string& path : music) EXPECT_TRUE(report.count(path.substr(std::strlen("Audio/")))) << path;
}

TEST(SynthCatalogue, SameRecipeSameSamples) {
    const ClipRecipe& tap = Catalogue().front();
    EXPECT_EQ(tap.make(), tap.make());
}

TEST(SynthWav, HeaderDescribesSixteenBitMonoAndClampsOverload) {
    Testing::ScratchDir dir;
    // One silent, one ordinary and two overloaded samples. At a scale of 32767, 0.5 gives 16383.5,
    // stored as 16384, while -2 and 2 clamp to -32767 and 32767.
    const Buffer b{0.0f, 0.5f, -2.0f, 2.0f};
    const std::string file = (dir / "x.wav").string();
    ASSERT_TRUE(WriteWav(file, b));
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    // A 44-byte header, then four samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    int16_t samples[4];
    std::memcpy(samples, bytes.data() + 44, 8);
    EXPECT_EQ(samples[1], 16384);
    EXPECT_EQ(samples[2], -32767);
    EXPECT_EQ(samples[3], 32767);
}

}  // namespace
}  // namespace Tovalen::Synth
