/*
 * Judges whether a list of tubes is well formed, stopping at the first broken rule and returning
 * its message, or an empty string when every rule holds. ColorIds runs from the top slot to the
 * bottom one, with 0 for an empty slot.
 */
#include "Tovalen/LevelGen/Level.h"

#include <algorithm>

#include "Rules.h"

namespace Tovalen::LevelGen {

// Counts slots, empty ones included, so the result is the largest capacity; an empty list gives 0.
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
        // At least one slot stays outside the hidden count: capacity 4 allows 0 to 3.
        if (t.hideCount < 0 || t.hideCount >= cap) return where + "hideCount out of range";
        const int closed = Detail::ClosedSlots(t);
        for (int s = 0; s < cap; ++s) {  // top to bottom
            const int id = t.ColorIds[static_cast<std::size_t>(s)];
            if (id < 0 || id > kMaxColorId) return where + "colour id out of range";
            if (s < closed && id != 0) return where + "a closed slot holds a layer";
        }
        // Walking up from the bottom, once a slot is empty all above are.
        bool empty = false;
        // For example {0, 3, 0, 5} fails: slot 2 is empty, then slot 1 above it holds 3.
        for (int s = cap - 1; s >= closed; --s) {
            const int id = t.ColorIds[static_cast<std::size_t>(s)];
            if (id == 0) empty = true;
            else if (empty) return where + "an empty slot below a layer";
        }
    }
    return {};
}

}  // namespace Tovalen::LevelGen
