/*
 * Converts between numbers and text, independent of locale, and narrows doubles to smaller types
 * without undefined casts. Formatting gets scientific text from std::to_chars, takes it apart in
 * SplitScientific and reassembles it in Layout, which picks fixed or exponent form. Parsing trims
 * blanks and requires the whole remaining text to be a number, reporting failure through a false
 * return. Floating text beyond double range counts as success and becomes infinity or zero,
 * whereas integers out of range are refused.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Tovalen::Plugin::Json::detail {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    // The result is a view into the caller's text, and wholly blank input gives an empty view.
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Lays out a digit string d1d2...dn with decimal exponent e (value =
// d1.d2...dn x 10^e) in the general format.
void Layout(std::string& out, bool negative, std::string_view digits, int exp, int limit) {
    if (negative) out.push_back('-');
    // Exponents from -4 to limit - 1 use fixed notation. With a limit of 15, 1e14 is written out
    // in full and 1e15 becomes 1E+15.
    if (exp <= -5 || exp >= limit) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits.substr(1));
        }
        out.push_back('E');
        out.push_back(exp < 0 ? '-' : '+');
        int e = exp < 0 ? -exp : exp;
        // Pads the exponent to at least two digits, so 7 is written as 07.
        if (e < 10) out.push_back('0');
        char buf[8];
        auto r = std::to_chars(buf, buf + sizeof buf, e);
        out.append(buf, r.ptr);
        return;
    }
    if (exp < 0) {
        out.append("0.");
        // For digits "12" and exponent -3 this adds two zeros, giving 0.0012.
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out.append(digits);
        return;
    }
    // An exponent of 3 means four integer digits: "12" is padded to 1200. With "12345" and
    // exponent 1 the point falls after two digits, giving 12.345.
    auto intDigits = static_cast<std::size_t>(exp) + 1;
    if (digits.size() <= intDigits) {
        out.append(digits);
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits.substr(0, intDigits));
        out.push_back('.');
        out.append(digits.substr(intDigits));
    }
}

// Splits to_chars' scientific text "-d.ddde+XX" into sign, digits, exponent.
void SplitScientific(std::string_view sci, bool& negative, std::string& digits, int& exp) {
    // As an example, "-1.50e+03" yields a negative sign, digits "15" and exponent 3. Trailing
    // zeros go, but one digit stays because Layout reads digits[0].
    negative = !sci.empty() && sci[0] == '-';
    if (negative) sci.remove_prefix(1);
    auto e = sci.find('e');
    digits.clear();
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exp = 0;
    auto expText = sci.substr(e + 1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);
}

void AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) out.append("NaN");
    else out.append(value < 0 ? "-Infinity" : "Infinity");
}

}  // namespace

void AppendGeneral(std::string& out, double value, int digits) {
    if (!std::isfinite(value)) {
        AppendNonFinite(out, value);
        return;
    }
    if (value == 0) {
        out.append(std::signbit(value) ? "-0" : "0");
        return;
    }
    char buf[64];
    // Scientific precision counts digits after the point, hence one less than the significant
    // digits wanted. Rounding happens here, so a carry already shows in the exponent: 9.9999999 at
    // 7 digits comes out as 1.000000e+01.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    bool negative;
    std::string ds;
    int exp;
    SplitScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), negative, ds, exp);
    Layout(out, negative, ds, exp, digits);
}

std::string ShortestText(double value, bool isFloat) {
    std::string out;
    if (!std::isfinite(value)) {
        AppendNonFinite(out, value);
        return out;
    }
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same value. The
    // cast picks the float overload; as a double, the same number would need more digits.
    std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value),
                                                     std::chars_format::scientific)
                                     : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    bool negative;
    std::string ds;
    int exp;
    SplitScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), negative, ds, exp);
    // The limit only decides when exponent form starts and cuts no digits: 0.1 + 0.2 still gives
    // 0.30000000000000004.
    Layout(out, negative, ds, exp, isFloat ? 7 : 15);
    return out;
}

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    auto r = std::from_chars(first, last, out, std::chars_format::general);
    // Text left over means failure. This also works for out-of-range numbers, where ptr still
    // points past the matched text.
    if (r.ptr != last) return false;
    // from_chars leaves out unchanged in this case and does not say whether the value was too
    // large or too small, so the code below works that out.
    if (r.ec == std::errc::result_out_of_range) {
        // Estimate the decimal exponent: digits before the point (after
        // leading zeros), minus zeros after it, plus the written exponent.
        bool negative = text[0] == '-';
        std::string_view s = negative ? text.substr(1) : text;
        // Counts the power of ten of the first non-zero digit: "123" gives 2 and "0.001" gives -3.
        // Only the final sign matters, since doubles run out near 1e308 and 1e-324, far from zero.
        // "123e400" reaches 402 and becomes infinity.
        long long magnitude = 0;
        bool seenNonZero = false, afterPoint = false;
        std::size_t i = 0;
        for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
            char c = s[i];
            if (c == '.') {
                afterPoint = true;
            } else if (c != '0' || seenNonZero) {
                if (!seenNonZero) {
                    seenNonZero = true;
                    if (afterPoint) --magnitude;
                } else if (!afterPoint) {
                    ++magnitude;
                }
            } else if (afterPoint) {
                --magnitude;
            }
        }
        if (i < s.size()) {
            long long e = 0;
            auto er = std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), e);
            if (er.ec == std::errc::result_out_of_range) e = s[i + 1] == '-' ? -100000 : 100000;
            // Far past any double's range either way: the sign is all that
            // counts, and the sum must not overflow.
            magnitude += std::clamp(e, -100000LL, 100000LL);
        }
        double big = std::numeric_limits<double>::infinity();
        // Underflow keeps the sign as well, giving -0.0 for a tiny negative number.
        out = magnitude > 0 ? (negative ? -big : big) : (negative ? -0.0 : 0.0);
        return true;
    }
    return r.ec == std::errc();
}

bool ParseIntText(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    text = Trim(text);
    // from_chars rejects a leading plus, so one is removed here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return false;
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: "12a" parses without an error but stops before the end. out is
    // written only once every check has passed.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if (v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseFloatingText(std::string_view text, double& out) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        // The sign is taken off and applied at the end, so ParseDouble sees an unsigned body.
        // "-1e400" becomes infinity there and is negated afterwards, and "-0" becomes -0.0.
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "nan")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(body, "infinity") || body == "\xE2\x88\x9E") {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // Requiring a digit or point keeps out a second sign, as in "--5", and words such as "inf"
    // that from_chars would accept.
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) return false;
    if (!ParseDouble(body, out)) return false;
    if (negative) out = -out;
    return true;
}

int32_t TruncToInt(double v) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it. The
    // two bounds likewise catch values that int32_t cannot hold.
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int64_t TruncToLong(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    // The bound is 2^63 because the largest int64_t has no exact double. The next double below is
    // 2^63 - 1024, which fits.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v);
}

float NarrowToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Beyond the largest float the result is chosen by hand, since the language leaves such a cast
    // undefined. 3.5e38 lies past the rounding limit and becomes infinity.
    if (v > kMax) {
        // Within half a float ulp of FLT_MAX the value still rounds to it.
        return v < 0x1.ffffffp127 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
    }
    // Negative values reuse the positive branch by symmetry. NaN fails both tests and passes
    // through the final cast as NaN.
    if (v < -kMax) return -NarrowToFloat(-v);
    return static_cast<float>(v);
}

}  // namespace Tovalen::Plugin::Json::detail
