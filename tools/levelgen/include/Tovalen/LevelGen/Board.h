#pragma once
// A position under the pour rules, in the level's own tube order: the legal
// top pours and their results. This is the move generator of the solver,
// exposed so that tools and tests can step through a solution.
//
// Hidden layers: the board knows the true colour of every layer (the level
// designer's view) but moves them only as a player could: a full hidden
// tube gives one layer at a time, and layers reveal as others leave. The
// Hint prop (which lifts the limits) and Faucet pours are not moves here.

#include <memory>
#include <vector>

#include "Tovalen/LevelGen/Level.h"

namespace Tovalen::LevelGen {

namespace Detail {
struct Board;
}

class Board {
public:
    // The tubes must pass CheckLevel.
    explicit Board(std::vector<TubeSpec> tubes);
    Board(const Board& other);
    Board& operator=(const Board& other);
    Board(Board&&) noexcept;
    Board& operator=(Board&&) noexcept;
    ~Board();

    int TubeCount() const;
    int MaxColorCount() const;
    // Every legal top pour, by source then target index. A pour out of a
    // complete tube is not legal: it could only undo finished work.
    std::vector<Move> LegalMoves() const;
    // Carries out a move from LegalMoves (only From and To are read);
    // false, changing nothing, when the pour is not legal.
    bool Apply(const Move& move);
    bool IsWin() const;
    // The tubes now, in the game's form.
    std::vector<TubeSpec> Tubes() const;

private:
    std::vector<TubeSpec> specs_;
    std::unique_ptr<Detail::Board> board_;
};

}  // namespace Tovalen::LevelGen
