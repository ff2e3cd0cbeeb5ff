#include "Tovalen/Synth/Clips.h"

#include <algorithm>
#include <cmath>

namespace Tovalen::Synth {
namespace {

// Effects sit at one loudness so no tap jumps out over a pour; music sits
// lower, under them.
constexpr double kEffectLoudness = -16.0;
constexpr double kSoftEffectLoudness = -20.0;
constexpr double kMusicLoudness = -22.0;
constexpr double kCeiling = -1.0;

Buffer Finish(Buffer b, double loudness, double room = 0.35, double wet = 0.18, double tail = 0.4) {
    if (wet > 0) b = Reverb(b, room, 0.4, wet, tail);
    TrimTail(b);
    Biquad dc = Biquad::HighPass(30);  // no rumble or offset
    dc.Run(b);
    MatchLevel(b, loudness, kCeiling);
    return b;
}

// Glass: inharmonic partials of a small struck vessel.
std::vector<Partial> Glass() {
    return {{1.0, 1.0, 1.0}, {2.32, 0.45, 1.6}, {4.25, 0.22, 2.4}, {6.63, 0.1, 3.5}};
}

Buffer ButtonTap() {
    // A soft rounded "pop": a quick downward pitch sweep plus a felt click.
    Buffer b(Samples(0.09));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * 3.14159265358979 * (520 + 700 * std::exp(-t / 0.012)) / kRate;
        b[i] = static_cast<float>(Perc(t, 0.001, 0.022) * std::sin(phase));
    }
    Rng rng(11);
    MixInto(b, NoiseBand(0.012, rng, 2500, 7000, 0.0005, 0.01), 0, 0.12f);
    return Finish(b, kSoftEffectLoudness, 0.2, 0.08, 0.15);
}

Buffer ButtonDecline() {
    // Two low, muted notes falling a tone: "not now", never a buzzer.
    Buffer b;
    const std::vector<Partial> soft{{1, 1, 1}, {2, 0.3, 1.5}, {3, 0.12, 2}};
    MixInto(b, Additive(NoteHz(57), 0.16, soft, 0.004, 0.05), 0.0);
    MixInto(b, Additive(NoteHz(53), 0.22, soft, 0.004, 0.07), 0.09);
    Biquad lp = Biquad::LowPass(1800);
    lp.Run(b);
    return Finish(b, kSoftEffectLoudness, 0.2, 0.1, 0.2);
}

Buffer BottleTap() {
    Buffer b = Additive(NoteHz(91), 0.45, Glass(), 0.0008, 0.09);
    MixInto(b, FmBell(NoteHz(79), 0.3, 1.41, 1.2, 0.001, 0.06), 0, 0.25f);
    return Finish(b, kEffectLoudness - 2, 0.4, 0.2, 0.4);
}

Buffer BottleComplete() {
    // A rising glass arpeggio that lands on a shimmer: a tube is done.
    Buffer b;
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        MixInto(b, Additive(NoteHz(notes[i]), 0.9, Glass(), 0.001, 0.18 + 0.05 * i), 0.065 * i, 0.8f);
    MixInto(b, FmBell(NoteHz(103), 0.8, 3.5, 1.6, 0.002, 0.2), 0.26, 0.18f);
    return Finish(b, kEffectLoudness, 0.6, 0.3, 0.8);
}

// Pouring water: a band of rushing noise whose colour follows the filling,
// with bubbles whose pitch climbs as the space above the liquid shrinks.
Buffer Water(double seconds, uint64_t seed, double baseHz) {
    Rng rng(seed);
    Buffer b = NoiseBand(seconds, rng, 300, 2600, 0.06, 0.18);
    Gain(b, -6);
    Biquad body = Biquad::BandPass(baseHz * 1.6, 0.9);
    Buffer gurgle = NoiseBand(seconds, rng, 120, 900, 0.08, 0.2);
    body.Run(gurgle);
    MixInto(b, gurgle, 0, 0.8f);
    const int count = static_cast<int>(seconds * 26);
    for (int i = 0; i < count; ++i) {
        const double at = rng.Range(0.02, seconds - 0.08);
        const double progress = at / seconds;
        const double hz = baseHz * (1.0 + 0.9 * progress) * rng.Range(0.8, 1.35);
        MixInto(b, Bubble(hz, rng.Range(0.025, 0.06), rng.Range(4, 14)), at, static_cast<float>(rng.Range(0.12, 0.3)));
    }
    return Finish(b, kSoftEffectLoudness, 0.3, 0.12, 0.25);
}

Buffer GameWin() {
    // A bright little fanfare: a major arpeggio in bells over a warm chord.
    Rng rng(21);
    Buffer b;
    const int run[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        MixInto(b, FmBell(NoteHz(run[i]), 0.9, 2.0, 1.1, 0.002, 0.22), 0.09 * i, 0.55f);
    for (int n : {60, 64, 67, 72}) MixInto(b, PadNote(NoteHz(n), 0.9, 0.05, 0.7, rng), 0.4, 0.35f);
    for (int i = 0; i < 12; ++i)
        MixInto(b, FmBell(NoteHz(rng.Int(96, 108)), 0.35, 3.5, 0.8, 0.001, 0.07), 0.5 + 0.06 * i,
                static_cast<float>(rng.Range(0.05, 0.12)));
    return Finish(b, kEffectLoudness, 0.7, 0.3, 1.0);
}

Buffer GetStar() {
    // A sparkle gliding upward.
    Rng rng(31);
    Buffer b;
    for (int i = 0; i < 9; ++i)
        MixInto(b, FmBell(NoteHz(86 + i * 2 + rng.Int(0, 1)), 0.4, 3.0, 1.3, 0.001, 0.08), 0.035 * i,
                static_cast<float>(0.35 + 0.04 * i));
    MixInto(b, NoiseBand(0.35, rng, 6000, 14000, 0.05, 0.25), 0.05, 0.05f);
    return Finish(b, kEffectLoudness, 0.6, 0.3, 0.6);
}

Buffer GetCoin() {
    // The classic two-step coin chime, kept round rather than piercing.
    Buffer b;
    const std::vector<Partial> metal{{1, 1, 1}, {2.0, 0.35, 1.3}, {3.01, 0.2, 1.8}, {5.4, 0.06, 3}};
    MixInto(b, Additive(NoteHz(83), 0.1, metal, 0.001, 0.05), 0.0, 0.7f);
    MixInto(b, Additive(NoteHz(88), 0.5, metal, 0.001, 0.14), 0.075);
    return Finish(b, kEffectLoudness, 0.4, 0.15, 0.35);
}

// The dog's voice: a pitched pulse through two vocal-tract resonances.
Buffer DogVoice(double seconds, double startHz, double endHz, double f1, double f2, uint64_t seed) {
    Rng rng(seed);
    Buffer src(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, x = t / seconds;
        const double hz = startHz + (endHz - startHz) * x + 6 * std::sin(2 * 3.14159265 * 7 * t);
        phase += hz / kRate;
        phase -= std::floor(phase);
        // A soft sawtooth (few harmonics) for the voice's buzz, a breath of noise.
        const double saw = std::sin(2 * 3.14159265 * phase) + 0.5 * std::sin(4 * 3.14159265 * phase) +
                           0.25 * std::sin(6 * 3.14159265 * phase);
        src[i] = static_cast<float>((saw + 0.15 * rng.Noise()) * Swell(t, 0.02, seconds - 0.08, 0.08));
    }
    Buffer a = src, c = src;
    Biquad r1 = Biquad::BandPass(f1, 4), r2 = Biquad::BandPass(f2, 5);
    r1.Run(a);
    r2.Run(c);
    Buffer out;
    MixInto(out, a, 0);
    MixInto(out, c, 0, 0.6f);
    return out;
}

Buffer DogFull() {
    // Two happy yips going up.
    Buffer b;
    MixInto(b, DogVoice(0.14, 520, 700, 900, 2300, 41), 0.0);
    MixInto(b, DogVoice(0.18, 600, 820, 1000, 2500, 42), 0.17);
    return Finish(b, kEffectLoudness, 0.3, 0.12, 0.3);
}

Buffer DogHungry() {
    // A soft whine sliding down.
    Buffer b = DogVoice(0.8, 780, 420, 700, 2000, 43);
    return Finish(b, kEffectLoudness - 1, 0.3, 0.15, 0.35);
}

Buffer DogBottleFull() {
    // Two gulps, then a pleased chime.
    Buffer b;
    MixInto(b, Bubble(180, 0.09, 3), 0.0, 0.9f);
    MixInto(b, Bubble(210, 0.09, 3), 0.13, 0.9f);
    Buffer chime = Additive(NoteHz(84), 0.5, Glass(), 0.001, 0.14);
    MixInto(chime, Additive(NoteHz(91), 0.5, Glass(), 0.001, 0.16), 0.07);
    MixInto(b, chime, 0.27, 0.7f);
    return Finish(b, kEffectLoudness, 0.4, 0.2, 0.5);
}

using Lead = TrackRecipe::Lead;

// Chords are semitones above the tonic.
const std::vector<int> kI{0, 4, 7, 11}, kIV{5, 9, 12, 16}, kV{7, 11, 14, 17}, kVi{-3, 0, 4, 7}, kIii{4, 7, 11, 14},
    kIi{2, 5, 9, 12}, kI6{0, 4, 7, 9};

TrackRecipe TrackOne() { return {101, 60, 72, 4, {kI, kVi, kIV, kV}, 3, Lead::MusicBox, false, true}; }
TrackRecipe TrackTwo() { return {202, 65, 80, 4, {kI, kIii, kVi, kIV, kIi, kV}, 2, Lead::Marimba, true, true}; }
TrackRecipe TrackThree() { return {303, 57, 66, 4, {kVi, kIV, kI, kV}, 3, Lead::Harp, true, false}; }
TrackRecipe Lullaby() { return {404, 67, 60, 3, {kI6, kIV, kI6, kV}, 2, Lead::MusicBox, false, false}; }

Buffer Track(const TrackRecipe& r) {
    Buffer b = ComposeTrack(r);
    MatchLevel(b, kMusicLoudness, kCeiling);
    return b;
}

}  // namespace

const std::vector<ClipRecipe>& Catalogue() {
    static const std::vector<ClipRecipe> kAll{
        {"Button_Tap", ClipKind::Effect, ButtonTap},
        {"Button_Decline", ClipKind::Effect, ButtonDecline},
        {"Bottle_Tap", ClipKind::Effect, BottleTap},
        {"Bottle_Complete", ClipKind::Effect, BottleComplete},
        {"Water_Long1", ClipKind::Effect, [] { return Water(1.6, 51, 420); }},
        {"Water_Long2", ClipKind::Effect, [] { return Water(2.1, 52, 360); }},
        {"Water_Short1", ClipKind::Effect, [] { return Water(0.55, 53, 480); }},
        {"Water_Short2", ClipKind::Effect, [] { return Water(0.7, 54, 440); }},
        {"Game_Win", ClipKind::Effect, GameWin},
        {"Get_Star", ClipKind::Effect, GetStar},
        {"Get_Coin", ClipKind::Effect, GetCoin},
        {"Dog_Full", ClipKind::Effect, DogFull},
        {"Dog_Hungry", ClipKind::Effect, DogHungry},
        {"Dog_Bottle_Full", ClipKind::Effect, DogBottleFull},
        {"Dog_SleepBgm", ClipKind::Music, [] { return Track(Lullaby()); }},
        {"Bgm_1", ClipKind::Music, [] { return Track(TrackOne()); }},
        {"Bgm_2", ClipKind::Music, [] { return Track(TrackTwo()); }},
        {"Bgm_3", ClipKind::Music, [] { return Track(TrackThree()); }},
    };
    return kAll;
}

std::vector<std::string> MusicList() { return {"Audio/Bgm_1", "Audio/Bgm_2", "Audio/Bgm_3"}; }

}  // namespace Tovalen::Synth
