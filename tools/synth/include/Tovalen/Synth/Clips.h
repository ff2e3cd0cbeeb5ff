#pragma once
// The game's sound catalogue: every clip the game plays, each made from a
// fixed seed, so a build always produces the same files.

#include <functional>
#include <string>
#include <vector>

#include "Tovalen/Synth/Dsp.h"

namespace Tovalen::Synth {

enum class ClipKind { Effect, Music };

struct ClipRecipe {
    std::string name;  // the file name under Audio/, without ".wav"
    ClipKind kind;
    std::function<Buffer()> make;  // already levelled
};

const std::vector<ClipRecipe>& Catalogue();

// The music tracks the game plays back to back; the dog's lullaby is not one.
std::vector<std::string> MusicList();

// A calm piece: key, pace and instruments fixed by its recipe.
struct TrackRecipe {
    uint64_t seed;
    int rootMidi;            // tonic, e.g. 60 = C4
    double bpm;
    int beatsPerBar;         // 4, or 3 for a lullaby
    std::vector<std::vector<int>> chords;  // semitones above the tonic, one chord per two bars
    int cycles;              // times the progression is played
    enum class Lead { MusicBox, Marimba, Harp } lead;
    bool arpeggio;           // broken chords on eighths under the tune
    bool bass;
};
Buffer ComposeTrack(const TrackRecipe& recipe);

}  // namespace Tovalen::Synth
