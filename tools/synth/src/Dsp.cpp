/*
 * Generates, filters, mixes and levels sample buffers, and saves them as WAV. The tone makers each
 * return a fresh buffer; callers layer these with MixInto, then shape the sum with filters, reverb
 * and trimming before MatchLevel sets the final gain. Filters carry state from sample to sample
 * and the noisy voices advance the caller's Rng, so the order of calls changes the output. Samples
 * may pass 1.0 along the way, as only WriteWav clamps them.
 */
#include "Tovalen/Synth/Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace Tovalen::Synth {
namespace {
constexpr double kTau = 2.0 * std::numbers::pi;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Silence has no finite level in dB, so -200 stands for it, the same value Levels starts with.
double GainToDb(double g) { return g <= 1e-10 ? -200.0 : 20.0 * std::log10(g); }
}  // namespace

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// can't round up to 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

// A range of one value or less returns lo without advancing the generator. Otherwise the +1 makes
// hi reachable: Int(96, 108) adds 0 to 12 to 96.
int Rng::Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

// An attack of 0 skips the ramp and its division, so the sound starts at 1. One decay time after
// the attack the level is about 0.37.
float Perc(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Swell(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // A raised-cosine attack sounds softer than a ramp.
    a = 0.5 - 0.5 * std::cos(std::numbers::pi * a);
    if (t <= length) return static_cast<float>(a);
    // Squaring makes the release meet zero smoothly: halfway through, the level is 0.25. The clamp
    // at 0 has to come before the squaring, or a negative r would bring the sound back after its
    // end.
    const double r = release > 0 ? 1.0 - (t - length) / release : 0.0;
    return static_cast<float>(a * std::max(0.0, r) * std::max(0.0, r));
}

// The cutoff is held to 0.45 of the sample rate, below the Nyquist limit. Dividing by a0 here
// spares Process that step, and the gain at 0 Hz is exactly 1.
Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    const double w = kTau * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    f.b0_ = (1 - c) / 2 / a0;
    f.b1_ = (1 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

// The three b coefficients add up to zero, so a constant offset dies away completely.
Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    const double w = kTau * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    f.b0_ = (1 + c) / 2 / a0;
    f.b1_ = -(1 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

// The gain at the centre is 1 whatever q is; a higher q only narrows the band.
Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    const double w = kTau * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    f.b0_ = alpha / a0;
    f.b1_ = 0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

float Biquad::Process(float x) {
    // The feedback uses the unrounded double; only the returned sample is cut to float. The older
    // history values must be moved first, or they would be overwritten.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// The state is not reset, so a separate sound needs a fresh filter, while one sound split over
// several buffers can go through the same one.
void Biquad::Run(Buffer& b) {
    for (float& s : b) s = Process(s);
}

namespace {
// A sine by the two-term recurrence: one multiply-add a sample instead of a
// call to sin, which keeps minute-long pieces quick to build.
class SineOsc {
public:
    // Sets up the two samples before the start, so the first Next() returns sin(phase).
    SineOsc(double hz, double phase) {
        const double w = kTau * hz / kRate;
        k_ = 2 * std::cos(w);
        y1_ = std::sin(phase - w);
        y2_ = std::sin(phase - 2 * w);
    }
    double Next() {
        const double y = k_ * y1_ - y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double k_, y1_, y2_;
};
}  // namespace

Buffer Additive(double hz, double seconds, const std::vector<Partial>& partials, double attack, double decay) {
    Buffer out(Samples(seconds));
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        if (f >= kRate * 0.45) continue;  // no aliasing
        SineOsc osc(f, 0);
        // A larger decayScale shortens the fade: decay 0.09 with scale 2.4 gives 0.0375 s.
        const double d = decay / p.decayScale;
        // The fall for one sample; multiplying it up replaces a call to exp for each sample.
        const double fall = std::exp(-1.0 / (d * kRate));
        const size_t attackEnd = Samples(attack);
        double env = 1;
        for (size_t i = 0; i < out.size(); ++i) {
            double e;
            if (i < attackEnd) {
                e = static_cast<double>(i) / static_cast<double>(attackEnd);
            } else {
                // The fall starts only after the attack, so the envelope peaks at 1 on sample
                // attackEnd. With no attack the ramp's division never runs.
                e = env;
                env *= fall;
            }
            out[i] += static_cast<float>(p.level * e * osc.Next());
        }
    }
    return out;
}

Buffer FmBell(double hz, double seconds, double ratio, double index, double attack, double decay) {
    Buffer out(Samples(seconds));
    // ratio places the modulator relative to hz: whole numbers give harmonic overtones, others
    // such as 1.41 a more metallic ring.
    const double wc = kTau * hz / kRate, wm = kTau * hz * ratio / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, env = Perc(t, attack, decay);
        // The index falls faster than the level: the strike's glint fades first.
        const double idx = index * std::exp(-t / (decay * 0.35));
        const double n = static_cast<double>(i);
        out[i] = static_cast<float>(env * std::sin(wc * n + idx * std::sin(wm * n)));
    }
    return out;
}

Buffer Pluck(double hz, double seconds, Rng& rng, double brightness, double damping) {
    Buffer out(Samples(seconds));
    // One period in whole samples, 100 for 440 Hz. The minimum of 2 keeps the line from being
    // empty, which the modulo below relies on.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / hz + 0.5));
    Buffer line(period);
    for (float& s : line) s = rng.Noise();
    // Soften the excitation: a darker pluck for a lower brightness.
    Biquad soft = Biquad::LowPass(400 + brightness * 7000);
    for (float& s : line) s = soft.Process(s);
    size_t pos = 0;
    float prev = 0;
    for (float& o : out) {
        const float cur = line[pos];
        // Averaging neighbours on each trip round the line wears down high harmonics faster than
        // low ones, as on a real string; damping below 1 makes the whole tone fade too.
        const float avg = static_cast<float>(damping * 0.5 * (cur + prev));
        prev = cur;
        line[pos] = avg;
        o = cur;
        pos = (pos + 1) % period;
    }
    // The line starts at a random value and may still ring at the end, so both edges are faded to
    // avoid clicks.
    FadeIn(out, 0.002);
    FadeOut(out, std::min(0.05, seconds * 0.2));
    return out;
}

Buffer PadNote(double hz, double seconds, double attack, double release, Rng& rng) {
    Buffer out(Samples(seconds + release));
    // The slight detuning makes the three voices beat slowly: at 440 Hz the outer two lie 1.76 Hz
    // below and 1.98 Hz above.
    const double detune[3] = {-0.004, 0.0, 0.0045};
    for (double d : detune) {
        const double phase0 = rng.Range(0, kTau);
        for (int h = 1; h <= 6; ++h) {
            const double f = hz * (1 + d) * h;
            // Harmonics only rise with h, so once one is too high the rest are as well.
            if (f >= kRate * 0.4) break;
            const double level = 1.0 / (h * h);
            SineOsc osc(f, phase0 * h);
            for (float& o : out) o += static_cast<float>(level * osc.Next());
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= 0.33f * Swell(static_cast<double>(i) / kRate, attack, seconds, release);
    return out;
}

Buffer Bubble(double hz, double seconds, double rise) {
    Buffer out(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The phase is summed step by step because the pitch moves. rise is per second: a rise of
        // 10 over 0.05 s ends at 1.5 times hz.
        phase += kTau * hz * (1 + rise * t) / kRate;
        out[i] = static_cast<float>(Perc(t, 0.002, seconds * 0.35) * std::sin(phase));
    }
    return out;
}

Buffer NoiseBand(double seconds, Rng& rng, double lowHz, double highHz, double attack, double release) {
    Buffer out(Samples(seconds));
    for (float& s : out) s = rng.Noise();
    Biquad hp = Biquad::HighPass(lowHz), lp = Biquad::LowPass(highHz);
    hp.Run(out);
    lp.Run(out);
    // The release lies inside the given length, so the noise is silent by its end unless release
    // is longer than seconds.
    const double hold = std::max(0.0, seconds - release);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Swell(static_cast<double>(i) / kRate, attack, hold, release);
    return out;
}

// dst never shrinks, and a negative time mixes at the start. src must be another buffer, as the
// resize would change both.
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
    const size_t at = Samples(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

Buffer Reverb(const Buffer& dry, double room, double damping, double wet, double tail) {
    // Delay lengths (samples at 44.1 kHz) chosen mutually prime so the
    // echoes never line up into a buzz.
    static constexpr std::array<size_t, 8> kCombs{1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116};
    static constexpr std::array<size_t, 4> kAllpasses{556, 441, 341, 225};
    Buffer out(dry.size() + Samples(tail), 0.0f);
    Buffer acc(out.size(), 0.0f);
    // room maps to a feedback of 0.70 to 0.98: 0.82 gives about 0.93. It must stay below 1, or the
    // echoes would never die away.
    const double feedback = 0.7 + 0.28 * std::clamp(room, 0.0, 1.0);
    for (size_t len : kCombs) {
        Buffer line(len, 0.0f);
        size_t pos = 0;
        double store = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            // Past the end of the dry sound the input is silent and the lines ring out through the
            // tail. The input is scaled down because eight combs add up, each building on its own
            // echoes.
            const float in = i < dry.size() ? dry[i] * 0.015f : 0.0f;
            const float y = line[pos];
            // A low-pass inside the loop, so each echo is duller than the last; damping 0 turns it
            // off.
            store = y * (1 - damping) + store * damping;
            line[pos] = static_cast<float>(in + store * feedback);
            acc[i] += y;
            pos = (pos + 1) % len;
        }
    }
    for (size_t len : kAllpasses) {
        Buffer line(len, 0.0f);
        size_t pos = 0;
        // Works in place, so each stage feeds the next and thickens the echoes.
        for (float& s : acc) {
            const float buf = line[pos];
            const float y = -s + buf;
            line[pos] = s + buf * 0.5f;
            s = y;
            pos = (pos + 1) % len;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const float d = i < dry.size() ? dry[i] : 0.0f;
        // With wet at 0.35 the dry sound is kept at 0.825 and the echoes enter at 1.05.
        out[i] = static_cast<float>(d * (1 - wet * 0.5) + acc[i] * wet * 3.0);
    }
    return out;
}

void FadeIn(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void FadeOut(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Gain(Buffer& b, double db) {
    const float g = static_cast<float>(DbToGain(db));
    for (float& s : b) s *= g;
}

void TrimTail(Buffer& b) {
    const float floor = static_cast<float>(DbToGain(-70));
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
    // Never lengthens the buffer; the kept 20 ms leave room for the 10 ms fade after the last
    // audible sample.
    b.resize(std::min(b.size(), end + Samples(0.02)));
    FadeOut(b, 0.01);
}

Levels Measure(const Buffer& b) {
    Levels l;
    l.seconds = static_cast<double>(b.size()) / kRate;
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    l.peakDb = GainToDb(peak);
    const size_t block = Samples(0.05);
    // Squared, because it is compared with a block's mean square.
    const double gate = DbToGain(-50) * DbToGain(-50);
    double sum = 0;
    size_t counted = 0;
    for (size_t start = 0; start < b.size(); start += block) {
        const size_t end = std::min(b.size(), start + block);
        double e = 0;
        for (size_t i = start; i < end; ++i) e += static_cast<double>(b[i]) * b[i];
        e /= static_cast<double>(end - start);
        if (e > gate) {
            // Weighted by length, so a short last block counts only for the samples it has.
            sum += e * static_cast<double>(end - start);
            counted += end - start;
        }
    }
    // Power takes a factor of 10, not 20. If no block passes the gate, -200 stays and MatchLevel
    // leaves the buffer alone.
    if (counted) l.loudnessDb = 10.0 * std::log10(sum / static_cast<double>(counted));
    return l;
}

void MatchLevel(Buffer& b, double loudnessDb, double peakCeilingDb) {
    Levels l = Measure(b);
    if (l.loudnessDb <= -199) return;
    double change = loudnessDb - l.loudnessDb;
    // A sound at -24 with its peak at -6 needs +8 to reach -16, but that would peak at +2; a
    // ceiling of -1 allows +5, so it ends at -19.
    if (l.peakDb + change > peakCeilingDb) change = peakCeilingDb - l.peakDb;
    Gain(b, change);
}

bool WriteWav(const std::string& path, const Buffer& b) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
        out.write("RIFF", 4);
        // The size that follows "RIFF" excludes the first 8 bytes: 4 for "WAVE", 24 for the format
        // chunk and 8 for the data header make 36.
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kRate);
        // Bytes per second, then bytes per sample frame, then bits per sample; these must agree
        // with each other and with the data.
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        // Clamped before conversion, since a sample beyond 1 would not fit in 16 bits.
        std::vector<int16_t> pcm(b.size());
        for (size_t i = 0; i < b.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
        if (!out) return false;
    }
    // The stream was closed at the end of the block above, so its buffer is flushed before the
    // file is moved.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace Tovalen::Synth
