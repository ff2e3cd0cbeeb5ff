/*
 * Turns a list of tube specs into a compact playing state and back. MakeBoard splits each spec
 * into fixed facts (Kind) and changing state (TubeState); Board keeps both behind a pointer and
 * leaves the pour and win rules to Detail. Apply never touches the kept specs, and Tubes merges
 * the current state into copies of them, so the result can go to a solver or a new Board.
 */
#include "Tovalen/LevelGen/Board.h"

#include <algorithm>

#include "Rules.h"

namespace Tovalen::LevelGen {

namespace Detail {

Board MakeBoard(const std::vector<TubeSpec>& tubes) {
    Board b;
    b.n = static_cast<int>(tubes.size());
    b.maxCap = MaxColorCount(tubes);
    for (int i = 0; i < b.n; ++i) {
        const TubeSpec& t = tubes[static_cast<std::size_t>(i)];
        Kind& k = b.kinds[static_cast<std::size_t>(i)];
        TubeState& s = b.tubes[static_cast<std::size_t>(i)];
        k.cap = static_cast<std::uint8_t>(t.ColorIds.size());
        k.closed = static_cast<std::uint8_t>(ClosedSlots(t));
        k.curtain = static_cast<std::uint8_t>(t.CurtainTarget);
        k.hide = t.IsHide;
        k.showBottom = t.ShowBottomOnHide;
        k.homeable = k.cap == b.maxCap && k.closed == 0;
        // ColorIds lists the top slot first, while layers starts at the bottom and its last entry
        // is the top. {0,0,2,1} gives layers 1,2 and count 2, as the first 0 met from below ends
        // the tube.
        for (int slot = k.cap - 1; slot >= k.closed; --slot) {
            const int id = t.ColorIds[static_cast<std::size_t>(slot)];
            if (id == 0) break;
            s.layers[s.count++] = static_cast<std::uint8_t>(id);
        }
        s.hide = static_cast<std::uint8_t>(t.hideCount);
        s.open = t.CurtainTarget <= 0 || t.IsCurtainOpen;
    }
    return b;
}

TubeSpec ToSpec(const Kind& k, const TubeState& s, const TubeSpec& spec) {
    TubeSpec t = spec;
    t.ColorIds.assign(k.cap, 0);
    for (int i = 0; i < s.count; ++i) t.ColorIds[static_cast<std::size_t>(k.cap - 1 - i)] = s.layers[static_cast<std::size_t>(i)];
    t.hideCount = s.hide;
    // MakeBoard marks tubes without a curtain as open, so for those the spec's own flag is kept;
    // copying the state would switch it on.
    t.IsCurtainOpen = spec.CurtainTarget > 0 ? s.open : spec.IsCurtainOpen;
    return t;
}

}  // namespace Detail

// board_ is built from specs_, since tubes has been moved from by then; this needs specs_ declared
// before board_ in the class.
Board::Board(std::vector<TubeSpec> tubes)
    : specs_(std::move(tubes)), board_(std::make_unique<Detail::Board>(Detail::MakeBoard(specs_))) {}
Board::Board(const Board& other) : specs_(other.specs_), board_(std::make_unique<Detail::Board>(*other.board_)) {}
Board& Board::operator=(const Board& other) {
    if (this != &other) {
        specs_ = other.specs_;
        board_ = std::make_unique<Detail::Board>(*other.board_);
    }
    return *this;
}
// A moved-from Board has a null board_, so it can only be assigned to or destroyed.
Board::Board(Board&&) noexcept = default;
Board& Board::operator=(Board&&) noexcept = default;
Board::~Board() = default;

int Board::TubeCount() const { return board_->n; }
int Board::MaxColorCount() const { return board_->maxCap; }

std::vector<Move> Board::LegalMoves() const {
    std::vector<Move> moves;
    for (int i = 0; i < board_->n; ++i) {
        for (int j = 0; j < board_->n; ++j) {
            const int num = Detail::PourCount(*board_, i, j);
            if (num > 0) {
                const auto& s = board_->tubes[static_cast<std::size_t>(i)];
                moves.push_back({i, j, s.layers[s.count - 1u], num});
            }
        }
    }
    return moves;
}

// The move's colour and count are not read: the count is worked out again from the current board.
// A false return leaves the board unchanged.
bool Board::Apply(const Move& move) {
    if (move.From < 0 || move.To < 0 || move.From >= board_->n || move.To >= board_->n) return false;
    const int num = Detail::PourCount(*board_, move.From, move.To);
    if (num == 0) return false;
    Detail::ApplyPour(*board_, move.From, move.To, num);
    return true;
}

bool Board::IsWin() const { return Detail::IsWin(*board_); }

std::vector<TubeSpec> Board::Tubes() const {
    std::vector<TubeSpec> out;
    out.reserve(specs_.size());
    for (int i = 0; i < board_->n; ++i) {
        out.push_back(Detail::ToSpec(board_->kinds[static_cast<std::size_t>(i)], board_->tubes[static_cast<std::size_t>(i)],
                                     specs_[static_cast<std::size_t>(i)]));
    }
    return out;
}

}  // namespace Tovalen::LevelGen
