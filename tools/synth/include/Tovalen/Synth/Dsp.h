#pragma once
// The small signal kit every generated sound is made from: a seeded random
// source, envelopes, filters, a few voices, a reverb, level tools and a WAV
// writer. Mono, 32-bit float while working, 44.1 kHz.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovalen::Synth {

inline constexpr int kRate = 44100;
using Buffer = std::vector<float>;

inline size_t Samples(double seconds) { return seconds <= 0 ? 0 : static_cast<size_t>(seconds * kRate + 0.5); }
double NoteHz(double midi);  // 69 = A4 = 440 Hz

// splitmix64: the same seed gives the same sounds on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi);  // both inclusive
    float Noise() { return static_cast<float>(Range(-1.0, 1.0)); }

private:
    uint64_t state_;
};

// Linear attack, then an exponential fall with time constant `decay`.
float Perc(double t, double attack, double decay);
// Attack, hold at 1, release to 0 over `release` after `length`.
float Swell(double t, double attack, double length, double release);

// Second-order sections after the audio EQ cookbook.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.707);
    static Biquad HighPass(double hz, double q = 0.707);
    static Biquad BandPass(double hz, double q);
    float Process(float x);
    void Run(Buffer& b);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One partial of an additive tone: frequency ratio, level, and how much
// faster than the fundamental it fades (1 = the same).
struct Partial {
    double ratio;
    double level;
    double decayScale = 1;
};

// A struck or plucked tone built from partials.
Buffer Additive(double hz, double seconds, const std::vector<Partial>& partials, double attack, double decay);
// Two-operator FM: bright at the strike, mellowing as the index falls.
Buffer FmBell(double hz, double seconds, double ratio, double index, double attack, double decay);
// Karplus-Strong string: a warm pluck.
Buffer Pluck(double hz, double seconds, Rng& rng, double brightness = 0.5, double damping = 0.996);
// A soft sustained chord voice: detuned soft-harmonic stacks, slow swell.
Buffer PadNote(double hz, double seconds, double attack, double release, Rng& rng);
// An air bubble's ring: a sine whose pitch rises as it nears the surface.
Buffer Bubble(double hz, double seconds, double rise);
// Filtered noise with an envelope shape given by Swell.
Buffer NoiseBand(double seconds, Rng& rng, double lowHz, double highHz, double attack, double release);

// dst[at..] += gain * src, growing dst as needed.
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1.0f);
// A Schroeder-Moorer reverb (parallel damped combs into series allpasses);
// the result carries `tail` seconds of extra ring.
Buffer Reverb(const Buffer& dry, double room, double damping, double wet, double tail);
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
void Gain(Buffer& b, double db);
// Trims trailing near-silence (below -70 dBFS) but keeps a 20 ms breath.
void TrimTail(Buffer& b);

struct Levels {
    double seconds = 0;
    double peakDb = -200;
    // RMS of the 50 ms blocks louder than -50 dBFS: how loud the sound is
    // while it sounds, so a short tap and a long pour compare fairly.
    double loudnessDb = -200;
};
Levels Measure(const Buffer& b);
// Scales to the loudness target, then lowers it if the peak would pass the ceiling.
void MatchLevel(Buffer& b, double loudnessDb, double peakCeilingDb);

// 16-bit PCM mono WAV, written via a temporary file renamed into place.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace Tovalen::Synth
