#pragma once
// A level as the solver sees it: the tubes with their layers and fixed
// properties, in the same form as the game's tube model (ColorIds top slot
// first, 0 empty, colour ids from 1), and a pour between two of them.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovalen::LevelGen {

// One tube. Field names and meanings follow the game's tube model, so a
// tube converts field by field.
struct TubeSpec {
    std::vector<int> ColorIds;   // top slot first; length = capacity (1..8)
    bool IsAdd = false;          // the added tube
    int AddCount = 0;            // added tube: open slots from the bottom (fixed during a solve)
    bool IsHide = false;
    bool ShowBottomOnHide = false;
    int hideCount = 0;           // hidden layers, counted from the bottom
    int CurtainTarget = 0;       // > 0: covered until a tube of this colour completes
    bool IsCurtainOpen = false;
};

// One top pour: indexes into the level's tube order, the colour id and the
// number of layers moved (the game's recorded pour without the Faucet flag).
struct Move {
    int From = 0;
    int To = 0;
    int ColorId = 0;
    int Num = 0;

    friend bool operator==(const Move&, const Move&) = default;
};

// Limits of the packed state: at most this many tubes and slots per tube,
// colour ids up to kMaxColorId.
inline constexpr int kMaxTubes = 24;
inline constexpr int kMaxSlots = 8;
inline constexpr int kMaxColorId = 31;

// Why a level cannot be taken by the solver; empty when it can. Checks the
// limits above and the layer invariant (empty usable slots above filled
// ones, closed slots of the added tube empty).
std::string CheckLevel(const std::vector<TubeSpec>& tubes);

// The largest capacity on the board: only full tubes of it count as complete.
int MaxColorCount(const std::vector<TubeSpec>& tubes);

}  // namespace Tovalen::LevelGen
