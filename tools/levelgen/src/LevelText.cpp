/*
 * Turns hand-written level text into tubes and formats moves for reading. Each line that does not
 * start with '#' becomes one tube: an optional list of palette indexes, bottom layer first, then
 * option words. Tubes without a list are set aside and appended last, and the whole level then
 * goes through CheckLevel. The first bad word ends the parse with an error naming its line.
 */
#include "Tovalen/LevelGen/LevelText.h"

#include <algorithm>
#include <charconv>

namespace Tovalen::LevelGen {

namespace {

// True only if the whole text is one number: "12x", " 1", "+1" and the empty text all fail. value
// may be written even on failure, so use it only after true.
bool ReadInt(std::string_view text, int& value) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The words are views into line, so they last only as long as the caller's text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

ParsedLevel ParseLevelText(std::string_view text) {
    ParsedLevel out;
    std::vector<TubeSpec> empties;
    int lineNo = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        auto words = Words(line);
        TubeSpec tube;
        std::size_t w = 0;
        // A line that is blank or starts with an option word has no list, so it describes an empty
        // tube: "add=2" alone is an empty tube with AddCount 2.
        if (!words.empty() && words[0].find('=') == std::string_view::npos && words[0] != "hide" && words[0] != "hide-bottom") {
            std::string_view entry = words[0];
            w = 1;
            std::size_t p = 0;
            while (true) {
                const std::size_t comma = entry.find(',', p);
                int v = 0;
                // -1 stands for an empty slot. The upper bound is exclusive because 1 is added
                // below, which keeps the stored id within kMaxColorId.
                if (!ReadInt(entry.substr(p, comma == std::string_view::npos ? entry.npos : comma - p), v) || v < -1 || v >= kMaxColorId) {
                    out.error = where + "\"" + std::string(entry) + "\" is not a list of palette indexes";
                    return out;
                }
                tube.ColorIds.push_back(v + 1);
                if (comma == std::string_view::npos) break;
                p = comma + 1;
            }
            // Written bottom first, stored top first: "1,1,2" becomes {3, 2, 2}.
            std::reverse(tube.ColorIds.begin(), tube.ColorIds.end());
        }
        const bool isEmptyEntry = w == 0;
        if (isEmptyEntry) tube.ColorIds.assign(4, 0);
        for (; w < words.size(); ++w) {
            const std::string_view word = words[w];
            int v = 0;
            if (word == "hide" || word == "hide-bottom") {
                tube.IsHide = true;
                tube.ShowBottomOnHide = word == "hide-bottom";
                // Of 4 slots, "hide" counts 3 and "hide-bottom" 2; a tube of one slot gives 0.
                tube.hideCount = std::max(0, static_cast<int>(tube.ColorIds.size()) - (tube.ShowBottomOnHide ? 2 : 1));
            } else if (word.starts_with("curtain=") && ReadInt(word.substr(8), v) && v >= 0 && v < kMaxColorId) {
                tube.CurtainTarget = v + 1;
            } else if (word.starts_with("add=") && ReadInt(word.substr(4), v) && v >= 0) {
                tube.IsAdd = true;
                tube.AddCount = v;
            } else {
                out.error = where + "unknown word \"" + std::string(word) + "\"";
                return out;
            }
        }
        (isEmptyEntry ? empties : out.tubes).push_back(std::move(tube));
    }
    // Tube numbers in CheckLevel's messages follow this order, not the order of the lines.
    for (auto& e : empties) out.tubes.push_back(std::move(e));
    if (out.error.empty()) out.error = CheckLevel(out.tubes);
    return out;
}

// The colour is shown as a palette index, one less than the stored id, to match the level text.
std::string FormatMove(const Move& move) {
    return std::to_string(move.From) + " -> " + std::to_string(move.To) + "  colour " + std::to_string(move.ColorId - 1) +
           " x" + std::to_string(move.Num);
}

}  // namespace Tovalen::LevelGen
