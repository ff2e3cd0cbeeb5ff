/*
 * Supplies the behaviour a token has when its own class overrides nothing, along with parsing and
 * the factory functions. Typed access comes in three families over the same conversions: the As
 * group throws through Fail, the typed Get group returns an empty optional or null pointer, and
 * the Opt group hands back the caller's default. Text leaves through Write on a JWriter bound to a
 * local string and enters through JReader::Read. Native values become tokens through the Make
 * functions, which CreateFromAny selects by the type held in a std::any.
 */
#include "Tovalen/Plugin/Json/JToken.h"

#include <any>
#include <typeinfo>

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Json/JReader.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/JWriter.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {

std::string_view ToString(JType type) {
    switch (type) {
        case JType::None: return "None";
        case JType::Null: return "Null";
        case JType::Bool: return "Bool";
        case JType::Number: return "Number";
        case JType::String: return "String";
        case JType::Object: return "Object";
        case JType::Array: return "Array";
    }
    // Reached when the enum holds a value outside the listed cases, such as one cast from an
    // integer.
    return "Unknown";
}

// Throws on every call. The non-void accessors below rely on that: they have no return statement,
// so a Fail that returned would let them run off their end.
void JToken::Fail(std::string_view operation) const { throw JInvalidTypeException(*this, operation); }

// The default equality is identity, and GetHashCode hashes the same address, so equal tokens hash
// alike. A class that compares by value must override both together.
bool JToken::Equals(const JToken& other) const { return this == &other; }
std::size_t JToken::GetHashCode() const { return std::hash<const void*>{}(this); }

std::string JToken::ToString() const {
    std::string out;
    JWriter writer(out);
    Write(writer);
    return out;
}

std::string JToken::ToFormatString() const {
    std::string out;
    // The second argument is the indent width, so a line at depth 3 starts with six spaces.
    JWriter writer(out, 2);
    Write(writer);
    return out;
}

JTokenPtr JToken::At(int32_t) const { Fail("Get[int]"); }
void JToken::Set(int32_t, JTokenPtr) { Fail("Set[int]"); }
JTokenPtr JToken::At(std::string_view) const { Fail("Get[string]"); }
void JToken::Set(std::string_view, JTokenPtr) { Fail("Set[string]"); }
// Unlike At, a lookup by path does not throw here: it yields a JNone that carries the path.
JTokenPtr JToken::Get(std::string_view path) const { return detail::New<JNone>(path); }
int32_t JToken::Count() const { Fail("Count"); }

JScalar JToken::AsValue() const { Fail("AsValue"); }
bool JToken::AsBool() const { Fail("AsBool"); }
int32_t JToken::AsInt() const { Fail("AsInt"); }
int64_t JToken::AsLong() const { Fail("AsLong"); }
float JToken::AsFloat() const { Fail("AsFloat"); }
double JToken::AsDouble() const { Fail("AsDouble"); }
std::string JToken::AsString() const { Fail("AsString"); }
JCollectionPtr JToken::AsCollection() const { Fail("AsCollection"); }
JArrayPtr JToken::AsArray() const { Fail("AsArray"); }
JObjectPtr JToken::AsObject() const { Fail("AsObject"); }

std::optional<JScalar> JToken::GetValue() const { return std::nullopt; }
std::optional<bool> JToken::GetBool() const { return std::nullopt; }
std::optional<int32_t> JToken::GetInt() const { return std::nullopt; }
std::optional<int64_t> JToken::GetLong() const { return std::nullopt; }
std::optional<float> JToken::GetFloat() const { return std::nullopt; }
std::optional<double> JToken::GetDouble() const { return std::nullopt; }
std::optional<std::string> JToken::GetString() const { return std::nullopt; }
JCollectionPtr JToken::GetCollection() const { return nullptr; }
JArrayPtr JToken::GetArray() const { return nullptr; }
JObjectPtr JToken::GetObject() const { return nullptr; }

JScalar JToken::OptValue(JScalar def) const { return def; }
bool JToken::OptBool(bool def) const { return def; }
int32_t JToken::OptInt(int32_t def) const { return def; }
int64_t JToken::OptLong(int64_t def) const { return def; }
float JToken::OptFloat(float def) const { return def; }
double JToken::OptDouble(double def) const { return def; }
std::optional<std::string> JToken::OptString(std::optional<std::string> def) const { return def; }
JCollectionPtr JToken::OptCollection(JCollectionPtr def) const { return def; }
JArrayPtr JToken::OptArray(JArrayPtr def) const { return def; }
JObjectPtr JToken::OptObject(JObjectPtr def) const { return def; }

// Goes through the optional overload, so an override there decides the result: a JBool gives its
// text, while a token without an override gives an empty string.
std::string JToken::OptString() const { return OptString(std::nullopt).value_or(std::string()); }
std::string JToken::OptString(std::string_view def) const {
    return OptString(std::optional<std::string>(std::in_place, def)).value_or(std::string());
}
JCollectionPtr JToken::OptCollection() const {
    auto r = OptCollection(nullptr);
    // The fallback is a fresh empty array that is not attached to this token, so adding to it
    // leaves the tree unchanged.
    return r ? r : JArray::New();
}
JArrayPtr JToken::OptArray() const {
    auto r = OptArray(nullptr);
    return r ? r : JArray::New();
}
JObjectPtr JToken::OptObject() const {
    auto r = OptObject(nullptr);
    return r ? r : JObject::New();
}

JTokenPtr JToken::Parse(std::string_view text) { return JReader::Read(text); }

// Malformed text and a null root both give def. Only JsonException is caught; anything else, such
// as std::bad_alloc, reaches the caller.
JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
    try {
        auto root = JReader::Read(text);
        return root ? root : def;
    } catch (const JsonException&) {
        return def;
    }
}

bool Same(const JTokenPtr& a, const JTokenPtr& b) {
    // Covers two null pointers as well, which count as the same. A null pointer and a JNull token
    // differ, because the next check rejects a single null before Equals is called.
    if (a.get() == b.get()) return true;
    if (!a || !b) return false;
    return a->Equals(*b);
}

namespace detail {
JTokenPtr MakeNull() { return detail::New<JNull>(); }
JTokenPtr MakeBool(bool v) { return detail::New<JBool>(v); }
JTokenPtr MakeInt(int32_t v) { return detail::New<JInt>(v); }
JTokenPtr MakeLong(int64_t v) { return detail::New<JLong>(v); }
JTokenPtr MakeFloat(float v) { return detail::New<JFloat>(v); }
JTokenPtr MakeDouble(double v) { return detail::New<JDouble>(v); }
JTokenPtr MakeString(std::string v) { return detail::New<JString>(std::move(v)); }
JTokenPtr MakeArray() { return JArray::New(); }
// The cast is unchecked, so the caller must pass a token that really is a JArray; any other type
// is undefined behaviour.
void ArrayAdd(JToken& array, JTokenPtr item) { static_cast<JArray&>(array).Add(std::move(item)); }

// std::any_cast matches the exact stored type without conversions, so a short or a
// std::string_view matches no branch and ends in the throw. An empty any and null pointers become
// JNull.
JTokenPtr CreateFromAny(const std::any& value) {
    if (!value.has_value()) return MakeNull();
    // A token that is already built is returned as the same node, not as a copy.
    if (auto* p = std::any_cast<JTokenPtr>(&value)) return *p ? *p : MakeNull();
    if (auto* p = std::any_cast<JObjectPtr>(&value)) return *p ? JTokenPtr(*p) : MakeNull();
    if (auto* p = std::any_cast<JArrayPtr>(&value)) return *p ? JTokenPtr(*p) : MakeNull();
    if (auto* p = std::any_cast<bool>(&value)) return MakeBool(*p);
    if (auto* p = std::any_cast<int32_t>(&value)) return MakeInt(*p);
    if (auto* p = std::any_cast<int64_t>(&value)) return MakeLong(*p);
    if (auto* p = std::any_cast<float>(&value)) return MakeFloat(*p);
    if (auto* p = std::any_cast<double>(&value)) return MakeDouble(*p);
    if (auto* p = std::any_cast<std::string>(&value)) return MakeString(*p);
    if (auto* p = std::any_cast<const char*>(&value)) return *p ? MakeString(*p) : MakeNull();
    // Only a vector of token pointers is accepted as a list; a std::vector<int> would throw.
    if (auto* p = std::any_cast<std::vector<JTokenPtr>>(&value)) {
        auto array = JArray::New();
        for (const auto& item : *p) array->Add(item);
        return array;
    }
    throw JInvalidTypeException(value.type().name(), "JToken");
}
}  // namespace detail

}  // namespace Tovalen::Plugin::Json
