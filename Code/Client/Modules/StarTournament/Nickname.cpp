// What a player may call themselves in the tournament's ranking: 1 to 16
// characters of the scripts the game's fonts draw, single words or several.
// Refused, with a message: control characters, the invisible direction and
// joiner marks (they can turn a row's text around or hide a name), emoji and
// other pictographs, and anything that is not valid UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Client/Modules/StarTournament/ModStarTournament.h"

#include "Client/Client.h"

namespace Tovalen::GameClient {

namespace {

// One code point from text at i (advanced); none for a broken sequence.
std::optional<char32_t> Next(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    int len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        ++i;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    } else {
        return std::nullopt;
    }
    if (i + static_cast<std::size_t>(len) > text.size()) return std::nullopt;
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Over-long forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
    i += static_cast<std::size_t>(len);
    return cp;
}

bool IsSpace(char32_t c) { return c == U' ' || c == 0xA0 || c == 0x3000; }

bool Refused(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;           // control characters
    if (c == 0x061C || (c >= 0x200B && c <= 0x200F)) return true;      // zero-width and direction marks
    if ((c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F)) return true;
    if (c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F)) return true;      // byte-order mark, variation selectors
    if ((c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF)) return true;  // pictographs
    if (c >= 0xE000 && c <= 0xF8FF) return true;                       // private use
    if (c == 0xFFFC || c == 0xFFFD) return true;
    return c >= 0x10000;                                               // emoji and rare scripts no font draws
}

}  // namespace

std::string NicknameCheck::TrimLeading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        const auto c = Next(text, j);
        if (!c || !IsSpace(*c)) break;
        i = j;
    }
    return std::string(text.substr(i));
}

std::optional<std::string> NicknameCheck::Clean(std::string_view typed, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::string text = TrimLeading(typed);
    std::size_t length = 0;
    std::size_t end = 0;  // just past the last character that is not a space
    for (std::size_t i = 0; i < text.size();) {
        const auto c = Next(text, i);
        if (!c) return fail("This nickname has characters that can't be used");
        if (Refused(*c)) return fail("This nickname has characters that can't be used");
        if (!IsSpace(*c)) end = i;
        // Counted as it goes, so a name of any length costs no more than the limit.
        if (++length > MaxLength * 4) break;
    }
    const std::string kept = text.substr(0, end);
    if (kept.empty()) return fail("Please enter a nickname");
    std::size_t chars = 0;
    for (std::size_t i = 0; i < kept.size();) {
        Next(kept, i);
        ++chars;
    }
    if (chars > MaxLength) return fail("A nickname has at most 16 characters");
    return kept;
}

bool ModStarTournament::ChangeNickname(std::string_view typed, std::string* error) {
    std::string why;
    const auto name = NicknameCheck::Clean(typed, &why);
    if (!name) {
        Client::LogWarning("[ModStarTournament] nickname refused: " + why);
        if (error) *error = why;
        return false;
    }
    MyNickname = *name;
    HasChangeNickname = true;
    SaveInfo(true);
    return true;
}

}  // namespace Tovalen::GameClient
