#include "Tovalen/LevelGen/Board.h"

#include <algorithm>

#include "Rules.h"

namespace Tovalen::LevelGen {

namespace {

int Closed(const TubeSpec& t) {
    const int cap = static_cast<int>(t.ColorIds.size());
    return t.IsAdd ? cap - std::clamp(t.AddCount, 0, cap) : 0;
}

}  // namespace

int MaxColorCount(const std::vector<TubeSpec>& tubes) {
    int m = 0;
    for (const auto& t : tubes) m = std::max(m, static_cast<int>(t.ColorIds.size()));
    return m;
}

std::string CheckLevel(const std::vector<TubeSpec>& tubes) {
    if (tubes.empty()) return "no tubes";
    if (tubes.size() > static_cast<std::size_t>(kMaxTubes)) return "more than " + std::to_string(kMaxTubes) + " tubes";
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        const TubeSpec& t = tubes[i];
        const std::string where = "tube " + std::to_string(i) + ": ";
        const int cap = static_cast<int>(t.ColorIds.size());
        if (cap < 1 || cap > kMaxSlots) return where + "capacity must be 1 to " + std::to_string(kMaxSlots);
        if (t.CurtainTarget < 0 || t.CurtainTarget > kMaxColorId) return where + "bad curtain target";
        if (t.hideCount < 0 || t.hideCount >= cap) return where + "hideCount out of range";
        const int closed = Closed(t);
        for (int s = 0; s < cap; ++s) {  // top to bottom
            const int id = t.ColorIds[static_cast<std::size_t>(s)];
            if (id < 0 || id > kMaxColorId) return where + "colour id out of range";
            if (s < closed && id != 0) return where + "a closed slot holds a layer";
        }
        // Walking up from the bottom, once a slot is empty all above are.
        bool empty = false;
        for (int s = cap - 1; s >= closed; --s) {
            const int id = t.ColorIds[static_cast<std::size_t>(s)];
            if (id == 0) empty = true;
            else if (empty) return where + "an empty slot below a layer";
        }
    }
    return {};
}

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
        k.closed = static_cast<std::uint8_t>(Closed(t));
        k.curtain = static_cast<std::uint8_t>(t.CurtainTarget);
        k.hide = t.IsHide;
        k.showBottom = t.ShowBottomOnHide;
        k.homeable = k.cap == b.maxCap && k.closed == 0;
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
    t.IsCurtainOpen = spec.CurtainTarget > 0 ? s.open : spec.IsCurtainOpen;
    return t;
}

}  // namespace Detail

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
