#pragma once
// The pour rules on a compact position: the one move generator that both the
// search and the public Board use, so the tests that check Board against the
// game's tube model check the search too.

#include <array>
#include <cstdint>

#include "Tovalen/LevelGen/Level.h"

namespace Tovalen::LevelGen::Detail {

// What never changes about a tube during a solve.
struct Kind {
    std::uint8_t cap = 0;       // capacity
    std::uint8_t closed = 0;    // closed top slots of the added tube
    std::uint8_t curtain = 0;   // curtain target colour, 0 for none
    bool hide = false;
    bool showBottom = false;
    bool homeable = false;      // can ever be complete: largest capacity, no closed slot

    friend bool operator==(const Kind&, const Kind&) = default;
};

// What a pour changes.
struct TubeState {
    std::array<std::uint8_t, kMaxSlots> layers{};  // bottom first; [0, count) filled
    std::uint8_t count = 0;
    std::uint8_t hide = 0;    // hideCount
    bool open = false;        // curtain opened (only read when the kind has a curtain)
};

struct Board {
    int n = 0;
    int maxCap = 0;
    std::array<Kind, kMaxTubes> kinds{};
    std::array<TubeState, kMaxTubes> tubes{};
};

struct Top {
    int color = 0;
    int num = 0;    // after the hidden clip
    int empty = 0;  // empty usable slots
};

// Closed top slots of the added tube; AddCount is clamped to the capacity,
// as the game does for a damaged save.
inline int ClosedSlots(const TubeSpec& t) {
    const int cap = static_cast<int>(t.ColorIds.size());
    const int open = t.AddCount < 0 ? 0 : (t.AddCount > cap ? cap : t.AddCount);
    return t.IsAdd ? cap - open : 0;
}

inline int Usable(const Kind& k) { return k.cap - k.closed; }
inline bool Locked(const Kind& k, const TubeState& s) { return k.curtain != 0 && !s.open; }

// The top run as the game reads it without the Hint prop: a full hidden tube
// gives one layer at a time (plain variant while all but the top are
// hidden), the bottom-shown variant never more than its visible top layers.
inline Top TopRun(const Kind& k, const TubeState& s) {
    Top t;
    t.empty = Usable(k) - s.count;
    if (s.count == 0) return t;
    t.color = s.layers[s.count - 1];
    for (int i = s.count - 1; i >= 0 && s.layers[static_cast<std::size_t>(i)] == t.color; --i) ++t.num;
    if (k.hide && t.num >= 2 && s.count == k.cap) {
        if (k.showBottom && s.hide >= 1) {
            const int visible = k.cap - t.empty - s.hide - 1;
            t.num = visible > 1 ? (visible < t.num ? visible : t.num) : 1;
        } else if (s.hide == k.cap - 1) {
            t.num = 1;
        }
    }
    return t;
}

inline bool Complete(const Kind& k, const TubeState& s) {
    if (!k.homeable || s.count != k.cap) return false;
    for (int i = 1; i < s.count; ++i)
        if (s.layers[static_cast<std::size_t>(i)] != s.layers[0]) return false;
    return true;
}

// Layers a top pour from i to j would move, given the source's top run;
// 0 when it is not legal. A pour out of a complete tube is forbidden
// outright: the game never offers it as a move, and it could only scatter a
// finished colour.
inline int PourCountWithTop(const Board& b, int i, int j, const Top& s) {
    const Kind& ki = b.kinds[static_cast<std::size_t>(i)];
    const Kind& kj = b.kinds[static_cast<std::size_t>(j)];
    const TubeState& si = b.tubes[static_cast<std::size_t>(i)];
    const TubeState& sj = b.tubes[static_cast<std::size_t>(j)];
    if (i == j || si.count == 0 || Locked(ki, si) || Locked(kj, sj) || Complete(ki, si)) return 0;
    const int room = Usable(kj) - sj.count;
    if (room <= 0) return 0;
    if (sj.count != 0 && sj.layers[sj.count - 1u] != s.color) return 0;
    return s.num < room ? s.num : room;
}

inline int PourCount(const Board& b, int i, int j) {
    return PourCountWithTop(b, i, j, TopRun(b.kinds[static_cast<std::size_t>(i)], b.tubes[static_cast<std::size_t>(i)]));
}

// The reveal step on a tube that just gave layers away.
inline void ResetHideCount(const Kind& k, TubeState& s) {
    const Top t = TopRun(k, s);
    const int filled = k.cap - t.empty;
    int h = s.hide;
    if (filled <= 0) {
        h = 0;
    } else if (k.showBottom) {
        h = h > 0 ? (filled - 2 > 0 ? filled - 2 : 0) : 0;
    } else {
        if (h >= filled) h -= t.num;  // the whole new top run shows at once
        h = h < filled ? h : filled - 1;
        if (h < 0) h = 0;
    }
    s.hide = static_cast<std::uint8_t>(h);
}

// Carries out a legal pour of num layers (num = PourCount) and opens the
// curtains of the colour when the target completes.
inline void ApplyPour(Board& b, int i, int j, int num) {
    TubeState& si = b.tubes[static_cast<std::size_t>(i)];
    TubeState& sj = b.tubes[static_cast<std::size_t>(j)];
    const std::uint8_t color = si.layers[si.count - 1u];
    for (int k = 0; k < num; ++k) {
        si.layers[--si.count] = 0;
        sj.layers[sj.count++] = color;
    }
    ResetHideCount(b.kinds[static_cast<std::size_t>(i)], si);
    if (Complete(b.kinds[static_cast<std::size_t>(j)], sj)) {
        for (int k = 0; k < b.n; ++k) {
            if (b.kinds[static_cast<std::size_t>(k)].curtain == color) b.tubes[static_cast<std::size_t>(k)].open = true;
        }
    }
}

inline bool IsWin(const Board& b) {
    for (int k = 0; k < b.n; ++k) {
        const Kind& kk = b.kinds[static_cast<std::size_t>(k)];
        const TubeState& s = b.tubes[static_cast<std::size_t>(k)];
        if (Locked(kk, s) || (s.count != 0 && !Complete(kk, s))) return false;
    }
    return true;
}

// Builds the compact board from checked tubes (CheckLevel passed), in their
// order.
Board MakeBoard(const std::vector<TubeSpec>& tubes);
// The tube back in the game's form, with the fixed fields of spec.
TubeSpec ToSpec(const Kind& k, const TubeState& s, const TubeSpec& spec);

}  // namespace Tovalen::LevelGen::Detail
