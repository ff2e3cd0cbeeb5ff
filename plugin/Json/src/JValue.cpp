/*
 * Implements the scalar tokens: booleans, four number types, strings, and the null and none
 * markers. Each value class compares by class first and then by value, hashes that same value,
 * copies itself into a new node and writes itself through one JWriter call. ToString and Write are
 * separate paths, so a number or boolean can read differently as plain text than as JSON. Strings
 * also convert on request: their Opt methods parse the text with the NumberText helpers and return
 * the default when it does not fit. A string may be absent, a state kept apart from the empty
 * string throughout.
 */
#include "Tovalen/Plugin/Json/JValue.h"

#include <cmath>
#include <limits>

#include "NumberText.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JWriter.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {

using detail::NarrowToFloat;
using detail::TruncToInt;
using detail::TruncToLong;

// --- JValue --------------------------------------------------------------

JValuePtr JValue::From(bool v) { return detail::New<JBool>(v); }
JValuePtr JValue::From(int32_t v) { return detail::New<JInt>(v); }
JValuePtr JValue::From(int64_t v) { return detail::New<JLong>(v); }
JValuePtr JValue::From(float v) { return detail::New<JFloat>(v); }
JValuePtr JValue::From(double v) { return detail::New<JDouble>(v); }
JValuePtr JValue::From(std::string v) { return detail::New<JString>(std::move(v)); }

// --- JBool ---------------------------------------------------------------

bool JBool::Equals(const JToken& other) const {
    // The cast yields null for a token of another class, which makes the type part of equality: a
    // JBool does not equal a string holding "True".
    auto* o = dynamic_cast<const JBool*>(&other);
    return o && o->value == value;
}
std::size_t JBool::GetHashCode() const { return std::hash<bool>{}(value); }
// Capitalised, unlike the lower-case true and false that Write produces. JString::OptBool ignores
// case, so it can read this text back.
std::string JBool::ToString() const { return value ? "True" : "False"; }
JTokenPtr JBool::Copy() const { return detail::New<JBool>(value); }
void JBool::Write(JWriter& writer) const { writer.Bool(value); }
// The default is ignored because a boolean has a text form whatever its value.
std::optional<std::string> JBool::OptString(std::optional<std::string>) const { return ToString(); }

// --- numbers -------------------------------------------------------------

std::optional<std::string> JNumber::OptString(std::optional<std::string>) const { return ToString(); }

bool JInt::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JInt*>(&other);
    return o && o->value == value;
}
std::size_t JInt::GetHashCode() const { return std::hash<int32_t>{}(value); }
std::string JInt::ToString() const { return std::to_string(value); }
JTokenPtr JInt::Copy() const { return detail::New<JInt>(value); }
void JInt::Write(JWriter& writer) const { writer.Int(value); }

bool JLong::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JLong*>(&other);
    return o && o->value == value;
}
std::size_t JLong::GetHashCode() const { return std::hash<int64_t>{}(value); }
std::string JLong::ToString() const { return std::to_string(value); }
JTokenPtr JLong::Copy() const { return detail::New<JLong>(value); }
void JLong::Write(JWriter& writer) const { writer.Long(value); }

// Floating equality treats NaN as equal to itself, so IndexOf and Remove can
// find a NaN they were given.
template <class F>
static bool SameFloating(F a, F b) {
    // The first test also makes 0.0 equal to -0.0, which agrees with std::hash, since keys that
    // compare equal must hash alike.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool JFloat::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JFloat*>(&other);
    return o && SameFloating(o->value, value);
}
std::size_t JFloat::GetHashCode() const { return std::hash<float>{}(value); }
// The flag asks for the fewest digits that identify the value as a float, so 0.1f gives "0.1" and
// not the longer digits of its widened double. Write differs: 1.0f is "1" here but 1.0 in JSON,
// and NaN is "NaN" here but null there.
std::string JFloat::ToString() const { return detail::ShortestText(value, true); }
JTokenPtr JFloat::Copy() const { return detail::New<JFloat>(value); }
void JFloat::Write(JWriter& writer) const { writer.Float(value); }
// Drops the fraction and clamps to the target range: 2.9 gives 2, 3e9 gives the largest int32_t,
// and NaN gives 0.
int32_t JFloat::ToInt() const { return TruncToInt(value); }
int64_t JFloat::ToLong() const { return TruncToLong(value); }

bool JDouble::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JDouble*>(&other);
    return o && SameFloating(o->value, value);
}
std::size_t JDouble::GetHashCode() const { return std::hash<double>{}(value); }
std::string JDouble::ToString() const { return detail::ShortestText(value, false); }
JTokenPtr JDouble::Copy() const { return detail::New<JDouble>(value); }
void JDouble::Write(JWriter& writer) const { writer.Double(value); }
int32_t JDouble::ToInt() const { return TruncToInt(value); }
int64_t JDouble::ToLong() const { return TruncToLong(value); }
// A double beyond float range becomes an infinity of the same sign, except just past the largest
// float, where it still rounds to that float.
float JDouble::ToFloat() const { return NarrowToFloat(value); }

// --- JString -------------------------------------------------------------

JScalar JString::Value() const {
    // The empty variant state lets a caller tell an absent string from one of length zero.
    if (isAbsent) return std::monostate{};
    return value;
}
bool JString::Equals(const JToken& other) const {
    auto* o = dynamic_cast<const JString*>(&other);
    // Comparing the flag as well keeps an absent string from equalling an empty one.
    return o && o->isAbsent == isAbsent && o->value == value;
}
std::size_t JString::GetHashCode() const { return isAbsent ? 0 : std::hash<std::string>{}(value); }
JTokenPtr JString::Copy() const {
    // The nullopt constructor carries the absence over; copying value alone would lose it.
    return isAbsent ? detail::New<JString>(std::nullopt) : detail::New<JString>(value);
}
void JString::Write(JWriter& writer) const {
    // An absent string is written as null, not as a pair of quotes.
    if (isAbsent) writer.Null();
    else writer.String(value);
}

std::string JString::AsString() const {
    // The three readers treat absence differently: this one throws, GetString returns nullopt, and
    // OptString returns the caller's default.
    if (isAbsent) Fail("AsString");
    return value;
}
std::optional<std::string> JString::GetString() const {
    if (isAbsent) return std::nullopt;
    return value;
}
std::optional<std::string> JString::OptString(std::optional<std::string> def) const {
    if (isAbsent) return def;
    return value;
}

// Accepts true or false in any letter case with blanks around it, so " TRUE\n" is true. Other
// text, including "1" and the empty string, gives def.
bool JString::OptBool(bool def) const {
    if (isAbsent) return def;
    std::string_view s = value;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    // Lowers ASCII letters only, so the result does not depend on the locale. The length tests
    // below run first and spare a copy for text that cannot match.
    auto lower = [](std::string_view t) {
        std::string r(t);
        for (auto& c : r) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        return r;
    };
    if (s.size() == 4 && lower(s) == "true") return true;
    if (s.size() == 5 && lower(s) == "false") return false;
    return def;
}

int32_t JString::OptInt(int32_t def) const {
    int64_t v;
    // The text is parsed as 64 bits and then checked against the int32_t range. "2147483648"
    // therefore gives def and is not clamped, and so does "3.5", because the whole text must be an
    // integer. v is read only after a successful parse.
    if (isAbsent || !detail::ParseIntText(value, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), v))
        return def;
    return static_cast<int32_t>(v);
}

int64_t JString::OptLong(int64_t def) const {
    int64_t v;
    if (isAbsent || !detail::ParseIntText(value, std::numeric_limits<int64_t>::min(),
                                          std::numeric_limits<int64_t>::max(), v))
        return def;
    return v;
}

float JString::OptFloat(float def) const {
    double v;
    if (isAbsent || !detail::ParseFloatingText(value, v)) return def;
    // Parsing goes through double first, so "1e39" parses and then narrows to infinity instead of
    // giving def.
    return NarrowToFloat(v);
}

double JString::OptDouble(double def) const {
    double v;
    if (isAbsent || !detail::ParseFloatingText(value, v)) return def;
    return v;
}

// --- JNull / JNone -------------------------------------------------------

JTokenPtr JNull::Copy() const { return detail::New<JNull>(); }
void JNull::Write(JWriter& writer) const { writer.Null(); }
// Keeps the name, so the copy still tells which lookup it stands for.
JTokenPtr JNone::Copy() const { return detail::New<JNone>(Name()); }
// JSON has no form for a missing value, so in the output a JNone looks the same as a JNull.
void JNone::Write(JWriter& writer) const { writer.Null(); }

}  // namespace Tovalen::Plugin::Json
