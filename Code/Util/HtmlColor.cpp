/*
 * Turns a '#' text into a colour by reading one or two hex digits per channel and scaling each to
 * the range 0 to 1; a wrong digit or length gives none.
 */
#include "Util/HtmlColor.h"

namespace Tovalen::GameClient {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Engine::Render::Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    if (!shortForm && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    const std::size_t width = shortForm ? 1 : 2;
    float channels[4] = {1, 1, 1, 1};
    // Runs once per channel present, so without alpha digits the fourth channel keeps its 1
    // (opaque). "#301048" gives 48, 16 and 72, each then divided by 255.
    for (std::size_t c = 0; c * width < digits.size(); ++c) {
        int v = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int h = Hex(digits[c * width + k]);
            if (h < 0) return std::nullopt;
            v = v * 16 + h;
        }
        if (shortForm) v *= 17;  // #F80 is #FF8800
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    return Engine::Render::Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Tovalen::GameClient
