#pragma once
// Number <-> text in the invariant form the model uses everywhere.

#include <cstdint>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Json::detail {

// General format with at most `digits` significant digits (7 for floats, 15
// for doubles): plain decimal, or "d.dddE+XX" when the decimal exponent is
// below -4 or at least `digits`. Trailing zeros are dropped.
void AppendGeneral(std::string& out, double value, int digits);

// Shortest text that reads back to the same value, laid out like the general
// format with `limit` as the exponent threshold. The scalar's own text.
std::string ShortestText(double value, bool isFloat);

// Strict decimal literal parse ("-12.5e3"): overflow gives +-infinity,
// underflow +-0. False when text is not a complete literal.
bool ParseDouble(std::string_view text, double& out);

// Lenient forms for reading numbers out of string nodes: surrounding blanks
// and a leading '+' allowed; "NaN" and "Infinity" accepted for floating types.
bool ParseIntText(std::string_view text, int64_t min, int64_t max, int64_t& out);
bool ParseFloatingText(std::string_view text, double& out);

// Saturating truncation toward zero; NaN gives 0. C++ leaves the plain cast
// undefined outside the target's range.
int32_t TruncToInt(double v);
int64_t TruncToLong(double v);
float NarrowToFloat(double v);

}  // namespace Tovalen::Plugin::Json::detail
