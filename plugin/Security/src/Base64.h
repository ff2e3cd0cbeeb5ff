#pragma once
// Standard Base64 ("+/" alphabet, "=" padding, no line breaks). The decoder
// is strict, so every accepted text is the one the encoder writes for its
// bytes: length a multiple of 4, only alphabet characters, at most two "="
// and only at the end, and zero bits in the unused tail of the last group.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovalen::Plugin::Security::detail {

constexpr std::size_t Base64EncodedSize(std::size_t bytes) { return 4 * ((bytes + 2) / 3); }

// Writes Base64EncodedSize(n) characters and then one NUL: out must hold
// Base64EncodedSize(n) + 1 bytes. Chunks of a multiple of 3 bytes encode
// to texts that concatenate.
void Base64Encode(const std::uint8_t* in, std::size_t n, char* out);

// The decoded size of text, or none (with the reason in error) when the
// length or the padding is wrong. Characters are checked by Base64Decode.
std::optional<std::size_t> Base64DecodedSize(std::string_view text, const char*& error);

// Decodes text into out (Base64DecodedSize(text) bytes; out may not overlap
// text); false with the reason in error on a bad character or a
// non-canonical tail.
bool Base64Decode(std::string_view text, std::uint8_t* out, const char*& error);

}  // namespace Tovalen::Plugin::Security::detail
