/*
 * Composes a whole piece from a recipe and one seeded generator. ComposeTrack lays down pad chords
 * with optional bass and broken chords, adds the melody that Tune writes and LeadNote voices, then
 * filters, reverberates and fades the mix. Melody and harmony both count in beats from the start,
 * which keeps them aligned. Random draws happen in a fixed order, so adding, removing or moving
 * one changes everything drawn after it.
 */
#include <algorithm>
#include <cmath>

#include "Tovalen/Synth/Clips.h"

namespace Tovalen::Synth {
namespace {

// Keeping times in beats lets a pass be repeated later by shifting beat alone.
struct Note {
    double beat;    // start, in beats from the track's start
    double length;  // beats
    int midi;       // 0: a rest
};

// Rhythms of one bar, in beats; the tune picks one per bar.
const std::vector<std::vector<double>>& Rhythms(int beatsPerBar) {
    // Each row must add up to the bar's length, since Tune places bars by number and a longer row
    // would run into the next one.
    static const std::vector<std::vector<double>> kFour{
        {1, 1, 1, 1}, {1.5, 0.5, 2}, {2, 1, 1}, {0.5, 0.5, 1, 2}, {1, 1, 2}, {1, 0.5, 0.5, 2}};
    static const std::vector<std::vector<double>> kThree{{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 2}};
    return beatsPerBar == 3 ? kThree : kFour;
}

// The major pentatonic over two octaves from the tonic an octave up: no
// note of it clashes with the chords, which keeps the tune calm.
std::vector<int> Scale(int tonic) {
    std::vector<int> s;
    for (int octave = 0; octave < 2; ++octave)
        for (int step : {0, 2, 4, 7, 9}) s.push_back(tonic + 12 + 12 * octave + step);
    // A last tonic on top makes 11 notes: a root of 60 gives 72 to 96.
    s.push_back(tonic + 36);
    return s;
}

// Octaves are ignored: over tonic 60, note 81 matches chord tone -3, as they lie 24 semitones
// apart.
bool InChord(int midi, int tonic, const std::vector<int>& chord) {
    for (int c : chord)
        if (((midi - tonic - c) % 12 + 12) % 12 == 0) return true;
    return false;
}

// One pass of the progression's tune: a gentle random walk on the scale that
// lands on a chord tone at every bar's start and holds the phrase ends.
std::vector<Note> Tune(const TrackRecipe& r, Rng& rng, double startBeat) {
    const std::vector<int> scale = Scale(r.rootMidi);
    std::vector<Note> notes;
    // Index 3 of the 11 notes, a little below the middle.
    int at = static_cast<int>(scale.size()) / 2 - 2;
    const int bars = static_cast<int>(r.chords.size()) * 2;
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = r.chords[static_cast<size_t>(bar / 2)];
        const bool phraseEnd = bar % 4 == 3 || bar == bars - 1;
        const auto& pool = Rhythms(r.beatsPerBar);
        std::vector<double> rhythm = phraseEnd ? std::vector<double>{static_cast<double>(r.beatsPerBar)}
                                               : pool[static_cast<size_t>(rng.Int(0, static_cast<int>(pool.size()) - 1))];
        // About half the four-beat phrase ends become a short note and a long one, both on chord
        // tones. Other bars stop at the first tests and draw nothing here.
        if (phraseEnd && r.beatsPerBar == 4 && rng.Uniform() < 0.5) rhythm = {1, 3};
        double beat = startBeat + bar * r.beatsPerBar;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const bool strong = i == 0 || (phraseEnd && i + 1 == rhythm.size());
            if (strong) {
                // Nearest chord tone to where the walk stands.
                int best = at;
                // Searches outward with the lower note first, so a tie goes down. Setting d to the
                // size ends the outer loop, which break alone would not; if nothing matches, the
                // walk stays put.
                for (int d = 0; d < static_cast<int>(scale.size()); ++d) {
                    for (int cand : {at - d, at + d}) {
                        if (cand >= 0 && cand < static_cast<int>(scale.size()) && InChord(scale[static_cast<size_t>(cand)], r.rootMidi, chord)) {
                            best = cand;
                            d = static_cast<int>(scale.size());
                            break;
                        }
                    }
                }
                at = best;
            } else {
                const double u = rng.Uniform();
                // One step down or up 35% each, two steps 12% each, and the same note 6%.
                const int step = u < 0.35 ? -1 : u < 0.7 ? 1 : u < 0.82 ? -2 : u < 0.94 ? 2 : 0;
                // Free steps stay off the lowest and highest notes; only a chord-tone landing can
                // reach those.
                at = std::clamp(at + step, 1, static_cast<int>(scale.size()) - 2);
            }
            const bool rest = !strong && rng.Uniform() < 0.12;
            notes.push_back({beat, rhythm[i], rest ? 0 : scale[static_cast<size_t>(at)]});
            beat += rhythm[i];
        }
    }
    return notes;
}

// Notes ring past their written length and overlap the next, with a minimum so that short ones
// still bloom. Only the harp draws from rng.
Buffer LeadNote(TrackRecipe::Lead lead, double hz, double seconds, Rng& rng) {
    switch (lead) {
    case TrackRecipe::Lead::MusicBox:
        return FmBell(hz * 2, std::max(0.8, seconds + 0.6), 3.0, 0.9, 0.002, 0.45);
    case TrackRecipe::Lead::Marimba:
        return Additive(hz, std::max(0.6, seconds + 0.3), {{1, 1, 1}, {3.93, 0.28, 3}, {9.2, 0.06, 6}}, 0.003, 0.38);
    case TrackRecipe::Lead::Harp:
        return Pluck(hz, std::max(1.2, seconds + 0.8), rng, 0.42, 0.9975);
    }
    return {};
}

}  // namespace

Buffer ComposeTrack(const TrackRecipe& r) {
    Rng rng(r.seed);
    const double beat = 60.0 / r.bpm;
    const double chordBeats = 2.0 * r.beatsPerBar;
    const double cycleBeats = chordBeats * static_cast<double>(r.chords.size());
    Buffer mix;

    // Harmony: every pass, then a closing tonic.
    std::vector<std::vector<int>> harmony;
    for (int c = 0; c < r.cycles; ++c) harmony.insert(harmony.end(), r.chords.begin(), r.chords.end());
    // The close reuses the first chord if it is built on the tonic; a progression starting on -3
    // gets a plain tonic seventh chord instead.
    harmony.push_back(r.chords.front()[0] == 0 ? r.chords.front() : std::vector<int>{0, 4, 7, 11});
    for (size_t k = 0; k < harmony.size(); ++k) {
        const double start = static_cast<double>(k) * chordBeats * beat;
        const bool last = k + 1 == harmony.size();
        const double len = chordBeats * beat * (last ? 1.5 : 1.0);
        for (int tone : harmony[k])
            MixInto(mix, PadNote(NoteHz(r.rootMidi - 12 + tone), len, 0.9, last ? 3.0 : 1.1, rng), start, 0.2f);
        if (r.bass)
            for (int bar = 0; bar < (last ? 1 : 2); ++bar) {
                // Folds the chord's root into the octave that starts two below the tonic: with
                // root 60, -3 becomes 9 and gives 45.
                const int root = r.rootMidi - 24 + ((harmony[k][0] % 12) + 12) % 12;
                MixInto(mix, Additive(NoteHz(root), 2.5 * beat * r.beatsPerBar / 2, {{1, 1, 1}, {2, 0.35, 1.6}, {3, 0.08, 2.5}}, 0.01, 0.9),
                        start + bar * r.beatsPerBar * beat, 0.42f);
            }
        if (r.arpeggio && !last) {
            std::vector<int> up = harmony[k];
            const int steps = static_cast<int>(chordBeats * 2);
            for (int s = 0; s < steps; ++s) {
                // Runs up and back without repeating the ends: four tones give a cycle of 6,
                // indices 0 1 2 3 2 1. A chord needs at least two tones, or the cycle would be 0.
                const size_t n = up.size(), cycle = 2 * n - 2;
                const size_t pos = static_cast<size_t>(s) % cycle, idx = pos < n ? pos : cycle - pos;
                const double hz = NoteHz(r.rootMidi + up[idx]);
                MixInto(mix, Additive(hz, 0.6, {{1, 1, 1}, {4, 0.2, 4}, {10, 0.04, 8}}, 0.003, 0.22),
                        start + s * 0.5 * beat, s % 2 == 0 ? 0.13f : 0.09f);
            }
        }
    }

    // The tune: the first pass comes back as the last, so the piece has a shape.
    std::vector<std::vector<Note>> passes;
    for (int c = 0; c < r.cycles; ++c) {
        // Needs two cycles or more, so a single pass is always freshly written. Copying draws
        // nothing from the generator.
        if (c > 0 && c == r.cycles - 1) {
            std::vector<Note> again = passes.front();
            for (Note& n : again) n.beat += cycleBeats * c;
            passes.push_back(again);
        } else {
            passes.push_back(Tune(r, rng, cycleBeats * c));
        }
    }
    for (const auto& pass : passes)
        for (const Note& n : pass) {
            // Skipped before the velocity draw, so a rest uses no random numbers.
            if (n.midi == 0) continue;
            const float velocity = static_cast<float>(rng.Range(0.3, 0.38));
            MixInto(mix, LeadNote(r.lead, NoteHz(n.midi), n.length * beat, rng), n.beat * beat, velocity);
        }
    // The closing note starts together with the closing chord, right after the last pass.
    MixInto(mix, LeadNote(r.lead, NoteHz(r.rootMidi + 12), chordBeats * beat, rng),
            cycleBeats * r.cycles * beat, 0.32f);

    Biquad warm = Biquad::LowPass(6500);
    warm.Run(mix);
    mix = Reverb(mix, 0.82, 0.45, 0.35, 2.5);
    Biquad dc = Biquad::HighPass(35);
    dc.Run(mix);
    FadeIn(mix, 0.6);
    TrimTail(mix);
    // Comes after the trim, so the fade falls on the audible ending and not on silence that would
    // be cut off.
    FadeOut(mix, 1.5);
    return mix;
}

}  // namespace Tovalen::Synth
