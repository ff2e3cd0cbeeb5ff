#pragma once
// The typed Parse / OptParse entry points of JObject and JArray share this.

#include "Tovalen/Plugin/Json/JReader.h"

namespace Tovalen::Plugin::Json::detail {

// The root of text when it is a T; nullptr for another kind or blank text.
// Malformed text throws, as the reader does.
template <class T>
std::shared_ptr<T> ParseRootAs(std::string_view text, JType type) {
    auto root = JReader::Read(text);
    if (!root || root->Type() != type) return nullptr;
    return std::static_pointer_cast<T>(root);
}

// The same, never throwing: def on any failure.
template <class T>
std::shared_ptr<T> OptParseRootAs(std::string_view text, JType type, std::shared_ptr<T> def) {
    auto root = JToken::OptParse(text, nullptr);
    if (!root || root->Type() != type) return def;
    return std::static_pointer_cast<T>(root);
}

}  // namespace Tovalen::Plugin::Json::detail
