#pragma once
// Composite formatting of localised texts: "{0}h {1}m" with the arguments'
// texts put in place of {0}, {1}, ...
//
// Translators write these patterns, so a bad one never fails: a placeholder
// whose index has no argument, or a brace that opens no valid placeholder
// ("{x}", "{", "{0" at the end), is copied as it stands. "{{" and "}}" give
// single braces. Only plain indices are understood: no alignment or format
// part ("{0,5}", "{0:D2}" are copied as they stand).

#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Util {

std::string FormatTexts(std::string_view pattern, std::span<const std::string> args);

// Each argument is turned into text with fmt's default form ("{}").
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{fmt::format("{}", args)...};
    return FormatTexts(pattern, texts);
}

}  // namespace Tovalen::Plugin::Util
