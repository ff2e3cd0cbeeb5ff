/*
 * Adds '\n' to text so that its lines fit a pixel width. WrapAtBreaks splits the text into
 * paragraphs, asks BreakOpportunities for the offsets in each, and fills lines greedily by the
 * caller's measure function. The offsets come from spaces and, inside runs of Thai letters, from
 * libthai, which counts in characters, so its positions are mapped back to bytes.
 */
#include "Tovalen/Engine/Backend/Sdl/LineBreak.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <memory>

namespace Tovalen::Engine::Backend::Sdl {

namespace {

// One UTF-8 sequence's length from its lead byte (1 for a stray byte).
size_t SequenceLength(unsigned char b) { return b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1; }

// The mask 0x7F >> len keeps the lead byte's payload and each later byte adds six bits: E0 B8 81
// gives 0, then 0x38, then 0x0E01. A sequence cut off by the end of the text yields its lead byte
// alone, so nothing is read past the end.
char32_t Decode(std::string_view s, size_t at, size_t len) {
    if (len == 1 || at + len > s.size()) return static_cast<unsigned char>(s[at]);
    char32_t cp = static_cast<unsigned char>(s[at]) & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return cp;
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// The dictionary loads once; libthai's breaker is safe to share for reading.
ThBrk* Breaker() {
    static const std::unique_ptr<ThBrk, void (*)(ThBrk*)> brk(th_brk_new(nullptr), th_brk_delete);
    return brk.get();
}

// Thai word boundaries inside one run of Thai letters, as byte offsets.
void ThaiRunBreaks(std::string_view s, const std::vector<size_t>& starts, std::vector<size_t>& out) {
    ThBrk* brk = Breaker();
    // Without a dictionary, Thai text breaks at spaces only; a single letter has no inner
    // boundary.
    if (!brk || starts.size() < 2) return;
    std::vector<thwchar_t> wide;
    wide.reserve(starts.size() + 1);
    for (size_t at : starts) wide.push_back(static_cast<thwchar_t>(Decode(s, at, SequenceLength(static_cast<unsigned char>(s[at])))));
    wide.push_back(0);
    std::vector<int> pos(starts.size());
    const int n = th_brk_wc_find_breaks(brk, wide.data(), pos.data(), pos.size());
    for (int i = 0; i < n; ++i)
        if (pos[static_cast<size_t>(i)] > 0 && static_cast<size_t>(pos[static_cast<size_t>(i)]) < starts.size())
            out.push_back(starts[static_cast<size_t>(pos[static_cast<size_t>(i)])]);
}

}  // namespace

std::vector<size_t> BreakOpportunities(std::string_view utf8) {
    std::vector<size_t> out;
    std::vector<size_t> thaiRun;  // byte offsets of the current run's letters
    auto endRun = [&] {
        ThaiRunBreaks(utf8, thaiRun, out);
        thaiRun.clear();
    };
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
        const char32_t c = Decode(utf8, i, len);
        if (IsThai(c)) {
            thaiRun.push_back(i);
        } else {
            endRun();
            if (c == ' ' && i + 1 < utf8.size()) out.push_back(i + 1);
        }
        i += len;
    }
    endRun();
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string WrapAtBreaks(std::string_view utf8, float width, const std::function<int(std::string_view)>& measure) {
    auto trimEnd = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    std::string out;
    size_t paragraph = 0;
    // The <= lets a text that ends in '\n' yield one last empty paragraph.
    while (paragraph <= utf8.size()) {
        const size_t nl = utf8.find('\n', paragraph);
        const std::string_view para = utf8.substr(paragraph, nl == std::string_view::npos ? std::string_view::npos : nl - paragraph);
        std::vector<size_t> breaks = BreakOpportunities(para);
        breaks.push_back(para.size());
        size_t lineStart = 0, lastFit = 0;
        // With room for 5 characters, "aa bb cc" has the ends 3, 6 and 8: "aa bb" fits, "aa bb cc"
        // does not, so the line is cut at 6 and "cc" starts the next.
        for (size_t b : breaks) {
            const std::string_view candidate = trimEnd(para.substr(lineStart, b - lineStart));
            // lastFit equals lineStart only at a paragraph's first break, where there is no
            // earlier place to cut, so even a word that is too wide is accepted.
            if (static_cast<float>(measure(candidate)) <= width || lastFit == lineStart) {
                lastFit = b;
                continue;
            }
            out += trimEnd(para.substr(lineStart, lastFit - lineStart));
            out += '\n';
            lineStart = lastFit;
            // The new line holds just the one piece up to b, so it is taken without measuring.
            lastFit = b;
        }
        out += trimEnd(para.substr(lineStart));
        if (nl == std::string_view::npos) break;
        out += '\n';
        paragraph = nl + 1;
    }
    return out;
}

}  // namespace Tovalen::Engine::Backend::Sdl
