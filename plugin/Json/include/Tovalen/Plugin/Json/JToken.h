#pragma once
// The forgiving JSON document model.
//
// Every node answers every typed question in three families:
//   AsX()     strict: the value, or JInvalidTypeException,
//   GetX()    optional: the value or std::nullopt / a null pointer,
//   OptX(def) forgiving: the value, or def.
// Nodes are reference objects shared between containers (std::shared_ptr);
// an accessor hands out the stored node itself, Copy() makes a deep copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "Tovalen/Plugin/Json/detail/CompactString.h"

namespace Tovalen::Plugin::Json {

enum class JType : int32_t {
    None = 0,  // a missing value
    Null = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Object = 5,
    Array = 6,
};

// The type's own name, as error messages show it ("None", "Object", ...).
std::string_view ToString(JType type);

class JToken;
class JCollection;
class JObject;
class JArray;
class JValue;
class JWriter;
namespace detail {
class ReaderBuild;
}

using JTokenPtr = std::shared_ptr<JToken>;
using JCollectionPtr = std::shared_ptr<JCollection>;
using JObjectPtr = std::shared_ptr<JObject>;
using JArrayPtr = std::shared_ptr<JArray>;
using JValuePtr = std::shared_ptr<JValue>;

// The scalar of a value node as a generic value. A JString with absent text
// holds std::monostate.
using JScalar = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// Anything a data class can turn itself into.
class IToJson {
public:
    virtual ~IToJson() = default;
    virtual JObjectPtr ToJson() = 0;
};

// Only containers can hand out a shared pointer to themselves (AsObject and
// friends); scalars carry no self reference, which keeps them small and lets
// the last owner release them without an extra atomic step.
class JToken {
public:
    virtual ~JToken() = default;
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;

    // The key under which the node was last stored into an object ("" when
    // never stored), or the key/path a JNone stands for.
    std::string_view Name() const { return name_.View(); }
    void SetName(std::string_view name) { name_.Assign(name); }
    JType Type() const { return type_; }

    // --- universal operations -------------------------------------------
    virtual bool Equals(const JToken& other) const;
    virtual std::size_t GetHashCode() const;
    // Scalars: their own text; JNull/JNone: "null"; containers: compact JSON.
    virtual std::string ToString() const;
    // Indented text for diagnostics; nothing depends on its layout.
    std::string ToFormatString() const;

    // --- indexers ("Get[int]", "Set[int]", "Get[string]", "Set[string]") --
    virtual JTokenPtr At(int32_t index) const;
    virtual void Set(int32_t index, JTokenPtr value);
    virtual JTokenPtr At(std::string_view name) const;
    virtual void Set(std::string_view name, JTokenPtr value);
    JTokenPtr operator[](int32_t index) const { return At(index); }
    JTokenPtr operator[](std::string_view name) const { return At(name); }
    JTokenPtr operator[](const char* name) const { return At(std::string_view(name)); }

    // Store any value the model can convert (see Create).
    template <class T>
        requires(!std::is_convertible_v<T, JTokenPtr>)
    void Set(std::string_view name, T&& value);
    template <class T>
        requires(!std::is_convertible_v<T, JTokenPtr>)
    void Set(int32_t index, T&& value);

    // Dotted path ("a.b.0"); see JCollection. Scalars give a JNone named path.
    virtual JTokenPtr Get(std::string_view path) const;
    virtual int32_t Count() const;
    virtual JTokenPtr Copy() const = 0;

    // --- strict ----------------------------------------------------------
    virtual JScalar AsValue() const;
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    virtual std::string AsString() const;
    virtual JCollectionPtr AsCollection() const;
    virtual JArrayPtr AsArray() const;
    virtual JObjectPtr AsObject() const;

    // --- optional --------------------------------------------------------
    virtual std::optional<JScalar> GetValue() const;
    virtual std::optional<bool> GetBool() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual std::optional<float> GetFloat() const;
    virtual std::optional<double> GetDouble() const;
    virtual std::optional<std::string> GetString() const;
    virtual JCollectionPtr GetCollection() const;
    virtual JArrayPtr GetArray() const;
    virtual JObjectPtr GetObject() const;

    // --- forgiving -------------------------------------------------------
    virtual JScalar OptValue(JScalar def) const;
    virtual bool OptBool(bool def) const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float OptFloat(float def) const;
    virtual double OptDouble(double def) const;
    // The general form: def may be absent. Non-string scalars answer with
    // their text ("True", "12"), null/none/containers with def.
    virtual std::optional<std::string> OptString(std::optional<std::string> def) const;
    virtual JCollectionPtr OptCollection(JCollectionPtr def) const;
    virtual JArrayPtr OptArray(JArrayPtr def) const;
    virtual JObjectPtr OptObject(JObjectPtr def) const;

    // Convenience forms without a default.
    std::string OptString() const;  // "" when there is nothing
    std::string OptString(std::string_view def) const;
    std::string OptString(const char* def) const { return OptString(std::string_view(def)); }
    JCollectionPtr OptCollection() const;  // or a new empty JArray
    JArrayPtr OptArray() const;            // or a new empty JArray
    JObjectPtr OptObject() const;          // or a new empty JObject

    // Enumerations stored as their int32 number.
    template <class E>
    E AsEnum() const { return static_cast<E>(AsInt()); }
    template <class E>
    std::optional<E> GetEnum() const {
        auto v = GetInt();
        return v ? std::optional<E>(static_cast<E>(*v)) : std::nullopt;
    }
    template <class E>
    E OptEnum(E def) const { return static_cast<E>(OptInt(static_cast<int32_t>(def))); }

    // --- text form ---------------------------------------------------------
    virtual void Write(JWriter& writer) const = 0;

    // --- type tests --------------------------------------------------------
    bool Is(JType type) const { return type_ == type; }
    bool IsNone() const { return type_ == JType::None; }
    bool IsNull() const { return type_ == JType::Null; }
    bool IsBool() const { return type_ == JType::Bool; }
    bool IsNumber() const { return type_ == JType::Number; }
    bool IsString() const { return type_ == JType::String; }
    bool IsObject() const { return type_ == JType::Object; }
    bool IsArray() const { return type_ == JType::Array; }
    // Every type above Null: false for missing and null values.
    bool IsValid() const { return type_ > JType::Null; }
    bool IsValue() const { return type_ >= JType::Bool && type_ <= JType::String; }

    // --- construction ------------------------------------------------------
    // Turns a value into a node: a node is itself (a null pointer becomes a
    // JNull); bool, int32, int64, float, double, strings the typed scalar;
    // optionals the scalar or JNull; other ranges a JArray of their elements.
    template <class T>
    static JTokenPtr Create(T&& value);

    // Reads one JSON value: the root, or nullptr for blank text. Throws
    // JsonReaderException on malformed text.
    static JTokenPtr Parse(std::string_view text);
    // Never throws: def on any failure (and on blank text).
    static JTokenPtr OptParse(std::string_view text, JTokenPtr def);
    // Parse(text) as an object / array: nullptr when the root is of another kind.

protected:
    explicit JToken(JType type) : type_(type) {}
    [[noreturn]] void Fail(std::string_view operation) const;

private:
    friend class detail::ReaderBuild;  // names nodes straight from the parsed keys
    detail::CompactString name_;
    JType type_;
};

// Equality of node references (the model's ==): the same node or two null
// pointers are equal; a null pointer never equals a node (not even a JNull);
// otherwise Equals decides, so containers compare by identity and scalars by
// value. std::shared_ptr's own == compares addresses only.
bool Same(const JTokenPtr& a, const JTokenPtr& b);

}  // namespace Tovalen::Plugin::Json

#include "Tovalen/Plugin/Json/detail/Create.h"
