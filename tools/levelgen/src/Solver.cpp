#include "Tovalen/LevelGen/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "Rules.h"

namespace Tovalen::LevelGen {

namespace {

using Detail::Board;
using Detail::Kind;
using Detail::TubeState;

constexpr std::uint32_t kNone = 0xffffffffu;

// How a canonical state is laid out: tubes grouped by kind (tubes of one
// kind are interchangeable, so a state sorts them), each tube a fixed-width
// code, the codes packed one after another into `words` 64-bit words.
struct Layout {
    std::array<int, kMaxTubes> perm{};      // slot -> input index
    std::array<int, kMaxTubes> classEnd{};  // slot -> one past the last slot of its kind
    std::array<int, kMaxTubes> bits{};      // slot -> code width
    int colorBits = 1;
    int words = 1;
};

Layout MakeLayout(const Board& input) {
    Layout l;
    std::array<int, kMaxTubes> order{};
    for (int i = 0; i < input.n; ++i) order[static_cast<std::size_t>(i)] = i;
    auto kindKey = [&](int i) {
        const Kind& k = input.kinds[static_cast<std::size_t>(i)];
        return std::array<int, 6>{k.cap, k.closed, k.curtain, k.hide, k.showBottom, k.homeable};
    };
    std::stable_sort(order.begin(), order.begin() + input.n, [&](int a, int b) { return kindKey(a) < kindKey(b); });
    int maxColor = 1;
    for (int i = 0; i < input.n; ++i) {
        const TubeState& s = input.tubes[static_cast<std::size_t>(i)];
        for (int k = 0; k < s.count; ++k) maxColor = std::max<int>(maxColor, s.layers[static_cast<std::size_t>(k)]);
    }
    l.colorBits = std::bit_width(static_cast<unsigned>(maxColor));
    int total = 0;
    for (int slot = 0; slot < input.n; ++slot) {
        l.perm[static_cast<std::size_t>(slot)] = order[static_cast<std::size_t>(slot)];
        const Kind& k = input.kinds[static_cast<std::size_t>(order[static_cast<std::size_t>(slot)])];
        const int b = l.colorBits * k.cap + (k.hide ? 3 : 0) + (k.curtain ? 1 : 0);
        l.bits[static_cast<std::size_t>(slot)] = b;
        total += b;
    }
    for (int slot = input.n - 1; slot >= 0; --slot) {
        const bool last = slot == input.n - 1 || kindKey(order[static_cast<std::size_t>(slot)]) != kindKey(order[static_cast<std::size_t>(slot + 1)]);
        l.classEnd[static_cast<std::size_t>(slot)] = last ? slot + 1 : l.classEnd[static_cast<std::size_t>(slot + 1)];
    }
    l.words = std::max(1, (total + 63) / 64);
    return l;
}

Board ToLayoutOrder(const Board& input, const Layout& l) {
    Board b;
    b.n = input.n;
    b.maxCap = input.maxCap;
    for (int slot = 0; slot < input.n; ++slot) {
        b.kinds[static_cast<std::size_t>(slot)] = input.kinds[static_cast<std::size_t>(l.perm[static_cast<std::size_t>(slot)])];
        b.tubes[static_cast<std::size_t>(slot)] = input.tubes[static_cast<std::size_t>(l.perm[static_cast<std::size_t>(slot)])];
    }
    return b;
}

std::uint64_t TubeCode(const Kind& k, const TubeState& s, int colorBits) {
    std::uint64_t code = 0;
    for (int i = 0; i < s.count; ++i) code |= std::uint64_t{s.layers[static_cast<std::size_t>(i)]} << (i * colorBits);
    int at = colorBits * k.cap;
    if (k.hide) {
        code |= std::uint64_t{s.hide} << at;
        at += 3;
    }
    if (k.curtain) code |= std::uint64_t{s.open} << at;
    return code;
}

// Sorts each kind's codes (nearly sorted after a pour: insertion sort) and
// packs them into the key.
void Pack(std::array<std::uint64_t, kMaxTubes>& codes, int n, const Layout& l, std::uint64_t* key) {
    for (int slot = 0; slot < n; slot = l.classEnd[static_cast<std::size_t>(slot)]) {
        const int end = l.classEnd[static_cast<std::size_t>(slot)];
        for (int a = slot + 1; a < end; ++a) {
            const std::uint64_t v = codes[static_cast<std::size_t>(a)];
            int b = a;
            for (; b > slot && codes[static_cast<std::size_t>(b - 1)] > v; --b) codes[static_cast<std::size_t>(b)] = codes[static_cast<std::size_t>(b - 1)];
            codes[static_cast<std::size_t>(b)] = v;
        }
    }
    std::fill(key, key + l.words, 0);
    int at = 0;
    for (int slot = 0; slot < n; ++slot) {
        const std::uint64_t c = codes[static_cast<std::size_t>(slot)];
        const int word = at / 64;
        const int shift = at % 64;
        key[word] |= c << shift;
        if (shift + l.bits[static_cast<std::size_t>(slot)] > 64) key[word + 1] |= c >> (64 - shift);
        at += l.bits[static_cast<std::size_t>(slot)];
    }
}

void Codes(const Board& b, const Layout& l, std::array<std::uint64_t, kMaxTubes>& codes) {
    for (int slot = 0; slot < b.n; ++slot)
        codes[static_cast<std::size_t>(slot)] =
            TubeCode(b.kinds[static_cast<std::size_t>(slot)], b.tubes[static_cast<std::size_t>(slot)], l.colorBits);
}

// The canonical key of a board in layout order: codes sorted within each kind.
void Encode(const Board& b, const Layout& l, std::uint64_t* key) {
    std::array<std::uint64_t, kMaxTubes> codes{};
    Codes(b, l, codes);
    Pack(codes, b.n, l, key);
}

void Decode(const std::uint64_t* key, const Layout& l, Board& b) {
    int at = 0;
    const std::uint64_t colorMask = (std::uint64_t{1} << l.colorBits) - 1;
    for (int slot = 0; slot < b.n; ++slot) {
        const int width = l.bits[static_cast<std::size_t>(slot)];
        const int word = at / 64;
        const int shift = at % 64;
        std::uint64_t c = key[word] >> shift;
        if (shift + width > 64) c |= key[word + 1] << (64 - shift);
        at += width;
        const Kind& k = b.kinds[static_cast<std::size_t>(slot)];
        TubeState& s = b.tubes[static_cast<std::size_t>(slot)];
        s = TubeState{};
        for (int i = 0; i < k.cap; ++i) {
            const auto v = static_cast<std::uint8_t>((c >> (i * l.colorBits)) & colorMask);
            if (v == 0) break;
            s.layers[static_cast<std::size_t>(i)] = v;
            s.count = static_cast<std::uint8_t>(i + 1);
        }
        int bit = l.colorBits * k.cap;
        if (k.hide) {
            s.hide = static_cast<std::uint8_t>((c >> bit) & 7u);
            bit += 3;
        }
        s.open = k.curtain ? ((c >> bit) & 1u) != 0 : true;
    }
}

// The lower bound. Every segment (maximal run of one colour in a tube) that
// is not at the bottom of its tube must be poured out at least once, since
// a won tube holds one colour. So must a bottom segment in a tube that can
// never be complete (smaller capacity, closed slots). Of the bottom segments
// of a colour in tubes that can be complete, at most as many as the colour
// has complete tubes at the end can stay; the rest must move. One pour moves
// (part of) one segment and removes at most that one segment (the source's
// next layer differs, so nothing joins below it), so this part falls by at
// most one per pour.
// A full hidden tube whose top run is clipped (it gives fewer layers than
// the run holds) adds one: its top segment needs a second pour. Its first
// pour leaves part of the segment (the part above falls by nothing) and
// takes the tube out of this count, so the sum still falls by at most one
// per pour: admissible and consistent.
int LowerBound(const Board& b, const std::array<std::uint8_t, kMaxColorId + 1>& finals) {
    std::array<std::uint8_t, kMaxColorId + 1> bottoms{};
    int need = 0;
    for (int t = 0; t < b.n; ++t) {
        const Kind& k = b.kinds[static_cast<std::size_t>(t)];
        const TubeState& s = b.tubes[static_cast<std::size_t>(t)];
        if (s.count == 0) continue;
        if (k.homeable) ++bottoms[s.layers[0]];
        else ++need;
        int run = 1;  // the top run, unclipped
        for (int i = 1; i < s.count; ++i) {
            const bool differs = s.layers[static_cast<std::size_t>(i)] != s.layers[static_cast<std::size_t>(i - 1)];
            need += differs;
            run = differs ? 1 : run + 1;
        }
        if (k.hide && s.count == k.cap && Detail::TopRun(k, s).num < run && !Detail::Complete(k, s)) ++need;
    }
    for (std::size_t c = 1; c < bottoms.size(); ++c) need += bottoms[c] > finals[c] ? bottoms[c] - finals[c] : 0;
    return need;
}

// The forced pour, on boards whose tubes are all alike and plain (one
// capacity, nothing hidden, no curtain, no added tube): tube b holds only
// colour c and tube a's top run of c fills it exactly, so b and that run
// hold every layer of c (a colour of exactly one tube's worth). Then some
// optimal solution starts with a -> b. By induction on the optimal length
// of the position s: let p be the first pour of an optimal solution. If p
// touches neither a nor b it moves no c, commutes with a -> b, and the
// condition still holds after p (induction). Otherwise, as c lies only in
// a and b, p is a -> b itself; or b -> a, which either fills a and empties
// b (the same position as a -> b with the two alike tubes swapped) or
// leaves the condition in place with the roles' sizes changed, whose
// forced pour then gives exactly a -> b's position in two pours, beating p;
// or a or b poured whole into an empty tube, again the condition with one
// pour wasted or a swapped copy of s. So a -> b loses nothing, and a search
// that offers only that pour from such a position keeps every optimal cost.
// {-1, -1} when it does not apply.
std::array<int, 2> ForcedPour(const Board& b, const std::array<int, kMaxColorId + 1>& counts) {
    for (int to = 0; to < b.n; ++to) {
        const TubeState& sb = b.tubes[static_cast<std::size_t>(to)];
        if (sb.count == 0 || sb.count == b.maxCap) continue;
        const std::uint8_t c = sb.layers[0];
        if (counts[c] != b.maxCap) continue;
        bool pure = true;
        for (int i = 1; i < sb.count && pure; ++i) pure = sb.layers[static_cast<std::size_t>(i)] == c;
        if (!pure) continue;
        for (int from = 0; from < b.n; ++from) {
            const TubeState& sa = b.tubes[static_cast<std::size_t>(from)];
            if (from == to || sa.count == 0 || sa.layers[sa.count - 1u] != c) continue;
            int run = 0;
            for (int i = sa.count - 1; i >= 0 && sa.layers[static_cast<std::size_t>(i)] == c; --i) ++run;
            if (run + sb.count == b.maxCap) return {from, to};
        }
    }
    return {-1, -1};
}

struct Totals {
    std::array<int, kMaxColorId + 1> counts{};             // layers of each colour
    std::array<std::uint8_t, kMaxColorId + 1> finals{};    // complete tubes of each colour at the end
    bool fit = true;
};

// Every layer of a won board lies in a complete tube, so each colour's total
// must fill whole tubes of the largest capacity, and there must be enough
// tubes that can be complete: otherwise the level is unsolvable outright.
Totals ColourTotals(const Board& b) {
    Totals t;
    int homes = 0;
    for (int i = 0; i < b.n; ++i) {
        const TubeState& s = b.tubes[static_cast<std::size_t>(i)];
        for (int k = 0; k < s.count; ++k) ++t.counts[s.layers[static_cast<std::size_t>(k)]];
        homes += b.kinds[static_cast<std::size_t>(i)].homeable;
    }
    int needed = 0;
    for (std::size_t c = 1; c < t.counts.size(); ++c) {
        t.fit = t.fit && t.counts[c] % b.maxCap == 0;
        t.finals[c] = static_cast<std::uint8_t>(t.counts[c] / b.maxCap);
        needed += t.finals[c];
    }
    t.fit = t.fit && needed <= homes;
    return t;
}

// One capacity, nothing hidden, no curtain, no added tube: the boards the
// forced pour's argument covers.
bool UniformPlain(const Board& b) {
    for (int i = 0; i < b.n; ++i) {
        const Kind& k = b.kinds[static_cast<std::size_t>(i)];
        if (!(k == b.kinds[0]) || k.hide || k.curtain != 0 || k.closed != 0) return false;
    }
    return true;
}

// Exact set of keys: open addressing over indexes into one flat key array,
// so a state costs its key plus a few bytes of table and node data.
class StateStore {
public:
    explicit StateStore(int words) : words_(words), table_(1u << 12, kNone), mask_((1u << 12) - 1) {}

    std::size_t Size() const { return size_; }
    const std::uint64_t* Key(std::uint32_t idx) const { return keys_.data() + std::size_t{idx} * static_cast<std::size_t>(words_); }

    // The index of key, inserting it if new.
    std::uint32_t FindOrInsert(const std::uint64_t* key, bool& inserted) {
        if ((size_ + 1) * 10 > table_.size() * 7) Grow();
        std::size_t pos = Hash(key) & mask_;
        while (true) {
            const std::uint32_t idx = table_[pos];
            if (idx == kNone) break;
            if (std::equal(key, key + words_, Key(idx))) {
                inserted = false;
                return idx;
            }
            pos = (pos + 1) & mask_;
        }
        const auto idx = static_cast<std::uint32_t>(size_++);
        keys_.insert(keys_.end(), key, key + words_);
        table_[pos] = idx;
        inserted = true;
        return idx;
    }

    std::size_t Bytes() const { return keys_.capacity() * sizeof(std::uint64_t) + table_.capacity() * sizeof(std::uint32_t); }

private:
    std::uint64_t Hash(const std::uint64_t* key) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (int i = 0; i < words_; ++i) {
            h ^= key[i];
            h *= 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        return h ^ (h >> 29);
    }

    void Grow() {
        std::vector<std::uint32_t> bigger(table_.size() * 2, kNone);
        mask_ = bigger.size() - 1;
        for (std::uint32_t idx = 0; idx < size_; ++idx) {
            std::size_t pos = Hash(Key(idx)) & mask_;
            while (bigger[pos] != kNone) pos = (pos + 1) & mask_;
            bigger[pos] = idx;
        }
        table_.swap(bigger);
    }

    int words_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> table_;
    std::size_t mask_;
    std::size_t size_ = 0;
};

// The moves of one optimal path, in input tube order: replay from the
// start, at each step taking the pour whose canonical result is the next
// state on the path.
std::vector<Move> ReplayPath(const Board& input, const Layout& l, const std::vector<std::vector<std::uint64_t>>& path) {
    std::vector<Move> moves;
    Board cur = input;
    std::vector<std::uint64_t> key(static_cast<std::size_t>(l.words));
    for (std::size_t step = 1; step < path.size(); ++step) {
        bool found = false;
        for (int i = 0; i < cur.n && !found; ++i) {
            for (int j = 0; j < cur.n && !found; ++j) {
                const int num = Detail::PourCount(cur, i, j);
                if (num == 0) continue;
                Board next = cur;
                Detail::ApplyPour(next, i, j, num);
                Encode(ToLayoutOrder(next, l), l, key.data());
                if (key == path[step]) {
                    const TubeState& s = cur.tubes[static_cast<std::size_t>(i)];
                    moves.push_back({i, j, s.layers[s.count - 1u], num});
                    cur = next;
                    found = true;
                }
            }
        }
        if (!found) break;  // cannot happen: every path edge is a legal pour
    }
    return moves;
}

// One A* run. Open states are bucketed by f = cost + bound, then by bound:
// within one f the deepest (smallest bound) come first, last in first out,
// so the search dives towards a win once f reaches the optimum.
class Search {
public:
    Search(const Board& input, const Totals& totals, const SolveOptions& options)
        : input_(input), totals_(totals), layout_(MakeLayout(input)), store_(layout_.words),
          // States are numbered with 32 bits.
          maxStates_(std::min<std::size_t>(options.maxStates, kNone - 1)),
          forcing_(options.forcedMoves && UniformPlain(input)),
          key_(static_cast<std::size_t>(layout_.words)) {}

    SolveResult Run() {
        cur_ = ToLayoutOrder(input_, layout_);
        Encode(cur_, layout_, key_.data());
        bool inserted = false;
        store_.FindOrInsert(key_.data(), inserted);
        result_.lowerBound = LowerBound(cur_, totals_.finals);
        AddNode(kNone, 0, result_.lowerBound);
        if (Detail::IsWin(cur_)) return Finish(SolveStatus::Solved, 0);
        Push(static_cast<std::size_t>(result_.lowerBound), static_cast<std::size_t>(result_.lowerBound), 0);

        for (std::size_t f = static_cast<std::size_t>(result_.lowerBound); f < open_.size(); ++f) {
            std::size_t h = 0;
            while (true) {
                while (h < open_[f].size() && open_[f][h].empty()) ++h;
                if (h >= open_[f].size()) break;
                const std::uint32_t idx = open_[f][h].back();
                open_[f][h].pop_back();
                if (done_[idx] || cost_[idx] + bound_[idx] != f) continue;  // a stale entry
                done_[idx] = 1;
                ++result_.statesExplored;
                Decode(store_.Key(idx), layout_, cur_);
                // A won state queued at a higher f than its parent's is
                // optimal when it comes out.
                if (bound_[idx] == 0 && Detail::IsWin(cur_)) return Finish(SolveStatus::Solved, idx);
                const Outcome o = Expand(idx, f, h);
                if (o.status) return Finish(*o.status, o.goal);
            }
        }
        return Finish(SolveStatus::Unsolvable, 0);
    }

private:
    struct Outcome {
        std::optional<SolveStatus> status;  // set when the search ends here
        std::uint32_t goal = 0;
    };

    void AddNode(std::uint32_t parent, int cost, int bound) {
        parent_.push_back(parent);
        cost_.push_back(static_cast<std::uint16_t>(cost));
        bound_.push_back(static_cast<std::uint8_t>(bound));
        done_.push_back(0);
    }

    void Push(std::size_t f, std::size_t h, std::uint32_t node) {
        if (f >= open_.size()) open_.resize(f + 1);
        if (h >= open_[f].size()) open_[f].resize(h + 1);
        open_[f][h].push_back(node);
    }

    // Generates the children of cur_ (state idx, popped at f); lowers h when
    // a child joins the current f below it.
    Outcome Expand(std::uint32_t idx, std::size_t f, std::size_t& h) {
        const int g = cost_[idx] + 1;
        Codes(cur_, layout_, codes_);
        bool anyLocked = false;
        for (int t = 0; t < cur_.n; ++t) {
            const Kind& k = cur_.kinds[static_cast<std::size_t>(t)];
            const TubeState& s = cur_.tubes[static_cast<std::size_t>(t)];
            tops_[static_cast<std::size_t>(t)] = Detail::TopRun(k, s);
            anyLocked = anyLocked || Detail::Locked(k, s);
        }
        if (anyLocked) saved_ = cur_.tubes;
        const std::array<int, 2> forced = forcing_ ? ForcedPour(cur_, totals_.counts) : std::array<int, 2>{-1, -1};

        for (int i = 0; i < cur_.n; ++i) {
            if (tops_[static_cast<std::size_t>(i)].color == 0) continue;
            if (forced[0] >= 0 && i != forced[0]) continue;
            for (int j = 0; j < cur_.n; ++j) {
                if (forced[0] >= 0 && j != forced[1]) continue;
                const int num = Detail::PourCountWithTop(cur_, i, j, tops_[static_cast<std::size_t>(i)]);
                if (num == 0 || SameEmptyTargetTried(i, j)) continue;
                const TubeState fromBefore = cur_.tubes[static_cast<std::size_t>(i)];
                const TubeState toBefore = cur_.tubes[static_cast<std::size_t>(j)];
                Detail::ApplyPour(cur_, i, j, num);
                if (anyLocked) {
                    Codes(cur_, layout_, childCodes_);  // curtains may have opened anywhere
                } else {
                    childCodes_ = codes_;
                    for (int t : {i, j}) {
                        childCodes_[static_cast<std::size_t>(t)] =
                            TubeCode(cur_.kinds[static_cast<std::size_t>(t)], cur_.tubes[static_cast<std::size_t>(t)], layout_.colorBits);
                    }
                }
                Pack(childCodes_, cur_.n, layout_, key_.data());
                bool inserted = false;
                const std::uint32_t child = store_.FindOrInsert(key_.data(), inserted);
                bool queue = true;
                if (inserted) {
                    AddNode(idx, g, LowerBound(cur_, totals_.finals));
                } else if (cost_[child] <= g) {
                    queue = false;
                } else {
                    parent_[child] = idx;
                    cost_[child] = static_cast<std::uint16_t>(g);
                }
                const std::size_t fc = static_cast<std::size_t>(g) + bound_[child];
                // f never falls along a pour, so a won child at the current
                // f is optimal.
                const bool won = queue && bound_[child] == 0 && fc == f && Detail::IsWin(cur_);
                if (anyLocked) {
                    cur_.tubes = saved_;
                } else {
                    cur_.tubes[static_cast<std::size_t>(i)] = fromBefore;
                    cur_.tubes[static_cast<std::size_t>(j)] = toBefore;
                }
                if (!queue) continue;
                if (won) return {SolveStatus::Solved, child};
                Push(fc, bound_[child], child);
                if (fc == f) h = std::min<std::size_t>(h, bound_[child]);
                if (store_.Size() >= maxStates_) return {SolveStatus::StateCap, 0};
            }
        }
        return {};
    }

    // Empty targets of one kind in one state give the same child: only the
    // first is tried.
    bool SameEmptyTargetTried(int from, int to) const {
        if (cur_.tubes[static_cast<std::size_t>(to)].count != 0) return false;
        for (int e = 0; e < to; ++e) {
            if (e != from && codes_[static_cast<std::size_t>(e)] == codes_[static_cast<std::size_t>(to)] &&
                cur_.kinds[static_cast<std::size_t>(e)] == cur_.kinds[static_cast<std::size_t>(to)])
                return true;
        }
        return false;
    }

    SolveResult Finish(SolveStatus status, std::uint32_t goal) {
        result_.status = status;
        result_.statesStored = store_.Size();
        std::size_t bucketBytes = open_.capacity() * sizeof(open_[0]);
        for (const auto& byF : open_) {
            bucketBytes += byF.capacity() * sizeof(byF[0]);
            for (const auto& b : byF) bucketBytes += b.capacity() * sizeof(std::uint32_t);
        }
        result_.peakBytes = store_.Bytes() + parent_.capacity() * sizeof(std::uint32_t) + cost_.capacity() * sizeof(std::uint16_t) +
                            bound_.capacity() + done_.capacity() + bucketBytes;
        if (status != SolveStatus::Solved) return result_;
        const auto words = static_cast<std::size_t>(layout_.words);
        std::vector<std::vector<std::uint64_t>> path;
        for (std::uint32_t at = goal; at != kNone; at = parent_[at]) path.emplace_back(store_.Key(at), store_.Key(at) + words);
        std::reverse(path.begin(), path.end());
        result_.pours = cost_[goal];
        result_.moves = ReplayPath(input_, layout_, path);
        return result_;
    }

    const Board& input_;
    const Totals& totals_;
    const Layout layout_;
    StateStore store_;
    const std::size_t maxStates_;
    const bool forcing_;
    SolveResult result_;

    std::vector<std::uint32_t> parent_;
    std::vector<std::uint16_t> cost_;   // best pours found so far
    std::vector<std::uint8_t> bound_;   // the lower bound of the state
    std::vector<std::uint8_t> done_;    // expanded
    std::vector<std::vector<std::vector<std::uint32_t>>> open_;

    // Scratch for one expansion.
    Board cur_;
    std::vector<std::uint64_t> key_;
    std::array<std::uint64_t, kMaxTubes> codes_{};
    std::array<std::uint64_t, kMaxTubes> childCodes_{};
    std::array<TubeState, kMaxTubes> saved_{};
    std::array<Detail::Top, kMaxTubes> tops_{};
};

}  // namespace

const char* ToString(SolveStatus status) {
    switch (status) {
        case SolveStatus::Solved: return "solved";
        case SolveStatus::Unsolvable: return "unsolvable";
        case SolveStatus::StateCap: return "state cap reached";
        case SolveStatus::BadLevel: return "bad level";
    }
    return "?";
}

SolveResult Solve(const std::vector<TubeSpec>& tubes, const SolveOptions& options) {
    SolveResult result;
    result.error = CheckLevel(tubes);
    if (!result.error.empty()) return result;
    const Board input = Detail::MakeBoard(tubes);
    const Totals totals = ColourTotals(input);
    if (!totals.fit) {
        result.status = SolveStatus::Unsolvable;
        return result;
    }
    return Search(input, totals, options).Run();
}

}  // namespace Tovalen::LevelGen
