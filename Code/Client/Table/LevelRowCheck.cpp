/*
 * Decides whether a level row can be played and words the reason when it cannot. LevelRowFault
 * goes through the tubes, the curtain targets and then the plain numbers, returning at the first
 * fault, so a row with several faults reports just one. IsPlayableLevelRow wraps it, turning a
 * fault into a log line and a false answer. Nothing here changes the row.
 */
#include "Client/Table/LevelRowCheck.h"

#include <charconv>
#include <vector>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::GameClient {

namespace {

std::string Quoted(std::string_view text) {
    // Keeps the log line short: a 50-character text shows its first 40 and then "...".
    constexpr std::size_t kShown = 40;  // a damaged line can be any length
    return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

// The values of one tube line, bottom to top as written; none if a value is
// not a whole number.
std::optional<std::vector<int32_t>> LineValues(std::string_view line) {
    // "3,3,-1" becomes {3, 3, -1}. The number of values is the tube's slot count, so empty slots
    // have to be written out as -1.
    std::vector<int32_t> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        const std::string_view part = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        int32_t v = 0;
        const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
        // Parsing must end exactly at the comma or the line end. An empty part fails too, so
        // "1,,2" and "1,2," are refused, and so is "1, 2", because from_chars does not skip
        // spaces.
        if (r.ec != std::errc() || r.ptr != part.data() + part.size()) return std::nullopt;
        values.push_back(v);
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

bool IsCupCapacity(std::size_t slots) { return slots == 3 || slots == 4 || slots == 6 || slots == 8; }

}  // namespace

std::optional<std::string> LevelRowFault(const LevelData& row) {
    using L = LevelRowLimits;
    const auto tubes = row.LevelInfo.size();
    if (tubes > static_cast<std::size_t>(L::MaxTubes))
        return "LevelInfo: " + std::to_string(tubes) + " tubes, the board shows at most " + std::to_string(L::MaxTubes);

    bool filled = false;
    for (std::size_t i = 0; i < tubes; ++i) {
        const std::string& line = row.LevelInfo[i];
        // An empty line is an empty tube: valid, but it does not count towards the colour needed
        // below.
        if (line.empty()) continue;
        const auto values = LineValues(line);
        const std::string where = "LevelInfo: tube " + std::to_string(i) + " " + Quoted(line);
        if (!values) return where + " is not a list of numbers";
        if (!IsCupCapacity(values->size()))
            return where + " has " + std::to_string(values->size()) + " slots, cups hold 3, 4, 6 or 8";
        for (int32_t v : *values) {
            if (v < -1 || v >= L::ColorCount)
                return where + " holds colour " + std::to_string(v) + ", the palette has 0.." +
                       std::to_string(L::ColorCount - 1) + " (-1 empty)";
            // A tube of nothing but -1 passes the checks yet leaves this false, so a board made
            // only of such tubes is refused after the loop.
            filled = filled || v >= 0;
        }
    }
    if (!filled) return std::string("LevelInfo: no tube holds a colour");

    // Entries past the tubes, or on an empty tube, hang nothing; a colour
    // outside the palette would never open its curtain.
    for (std::size_t i = 0; i < row.CurtainTarget.size(); ++i) {
        // The list may be shorter or longer than the tube list; its length is not compared, only
        // the values are.
        const int32_t target = row.CurtainTarget[i];
        if (target < -1 || target >= L::ColorCount)
            return "CurtainTarget: tube " + std::to_string(i) + " opens with colour " + std::to_string(target) +
                   ", the palette has 0.." + std::to_string(L::ColorCount - 1) + " (-1 none)";
    }

    if (row.Difficulty < L::MinDifficulty || row.Difficulty > L::MaxDifficulty)
        return "Difficulty: " + std::to_string(row.Difficulty) + " is not " + std::to_string(L::MinDifficulty) + ".." +
               std::to_string(L::MaxDifficulty);
    if (row.StepNumber < 0 || row.StepNumber > L::MaxStepNumber)
        return "StepNumber: " + std::to_string(row.StepNumber) + " is not 0.." + std::to_string(L::MaxStepNumber);
    return std::nullopt;
}

bool IsPlayableLevelRow(const LevelData& row, std::string_view table, std::string_view where) {
    // The row counts as playable exactly when no fault text comes back.
    const auto fault = LevelRowFault(row);
    if (!fault) return true;
    Plugin::Util::LogError("[" + std::string(where) + "] " + std::string(table) + " " + std::to_string(row.Id) +
                           " refused: " + *fault);
    return false;
}

}  // namespace Tovalen::GameClient
