/*
 * Gives the leaf nodes of the document model their answers to JToken's typed accessors. A scalar
 * hands out its payload through Value(), while the number classes send int, long, float and double
 * requests of all three accessor families to four protected conversions. An accessor that a class
 * does not override falls back to JToken's version, which is how a mismatched request such as
 * AsInt on a bool is handled. The type tag is fixed at construction, and the four number classes
 * share JType::Number, so a type test cannot tell them apart.
 */
#pragma once
// Scalar nodes (JBool, JInt, JLong, JFloat, JDouble, JString) and the two
// valueless nodes (JNull, JNone).

#include "Tovalen/Plugin/Json/JToken.h"

namespace Tovalen::Plugin::Json {

class JValue : public JToken {
public:
    // Returned by value, so reading a string payload this way makes a copy of the text.
    virtual JScalar Value() const = 0;

    JScalar AsValue() const override { return Value(); }
    std::optional<JScalar> GetValue() const override { return Value(); }
    // The default is ignored because Value() answers for every node of this family. JNull and
    // JNone derive from JToken directly and so keep its versions of these three.
    JScalar OptValue(JScalar) const override { return Value(); }

    // Implicit conversions of the model, as named factories.
    static JValuePtr From(bool v);
    static JValuePtr From(int32_t v);
    static JValuePtr From(int64_t v);
    static JValuePtr From(float v);
    static JValuePtr From(double v);
    static JValuePtr From(std::string v);
    // Needed as its own overload: a pointer converts to bool by a built-in conversion, which beats
    // the conversion to std::string, so without it a literal would select the bool factory. v must
    // not be null, since a std::string is built from it.
    static JValuePtr From(const char* v) { return From(std::string(v)); }

protected:
    using JToken::JToken;
};

class JBool final : public JValue {
public:
    explicit JBool(bool v) : JValue(JType::Bool), value(v) {}
    bool value;

    JScalar Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    std::string ToString() const override;
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;

    // Only the bool accessors are answered from the payload. There is no conversion to 0 or 1, so
    // numeric requests reach JToken's versions.
    bool AsBool() const override { return value; }
    std::optional<bool> GetBool() const override { return value; }
    bool OptBool(bool) const override { return value; }
    // Declaring this override hides JToken's other OptString overloads. The using line that
    // follows brings them back, so the forms without an optional still compile on this type.
    std::optional<std::string> OptString(std::optional<std::string> def) const override;
    using JToken::OptString;
};

// The four number classes share their numeric answers through this base.
class JNumber : public JValue {
public:
    // As, Get and Opt share one conversion per target type, so no numeric request fails on a
    // number: Get is never empty and Opt never uses its default. The price is silent narrowing: a
    // JLong of 4294967297 answers AsInt with 1.
    int32_t AsInt() const override { return ToInt(); }
    int64_t AsLong() const override { return ToLong(); }
    float AsFloat() const override { return ToFloat(); }
    double AsDouble() const override { return ToDouble(); }
    std::optional<int32_t> GetInt() const override { return ToInt(); }
    std::optional<int64_t> GetLong() const override { return ToLong(); }
    std::optional<float> GetFloat() const override { return ToFloat(); }
    std::optional<double> GetDouble() const override { return ToDouble(); }
    int32_t OptInt(int32_t) const override { return ToInt(); }
    int64_t OptLong(int64_t) const override { return ToLong(); }
    float OptFloat(float) const override { return ToFloat(); }
    double OptDouble(double) const override { return ToDouble(); }
    std::optional<std::string> OptString(std::optional<std::string> def) const override;
    using JToken::OptString;

protected:
    using JValue::JValue;
    // Changing one of these in a subclass changes three public accessors at once.
    virtual int32_t ToInt() const = 0;
    virtual int64_t ToLong() const = 0;
    virtual float ToFloat() const = 0;
    virtual double ToDouble() const = 0;
};

class JInt final : public JNumber {
public:
    explicit JInt(int32_t v) : JNumber(JType::Number), value(v) {}
    int32_t value;

    // Selects the int32_t alternative of JScalar. std::get<int64_t> on the result throws
    // std::bad_variant_access, so callers wanting another width should use AsLong and its
    // siblings.
    JScalar Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    std::string ToString() const override;
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;

protected:
    int32_t ToInt() const override { return value; }
    int64_t ToLong() const override { return value; }
    // Float holds 24 significant bits, so larger values may round: 16777217 becomes 16777216. The
    // double form is exact for every int32.
    float ToFloat() const override { return static_cast<float>(value); }
    double ToDouble() const override { return value; }
};

class JLong final : public JNumber {
public:
    explicit JLong(int64_t v) : JNumber(JType::Number), value(v) {}
    int64_t value;

    JScalar Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    std::string ToString() const override;
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;

protected:
    // To int32 keeps the low 32 bits.
    int32_t ToInt() const override { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
    int64_t ToLong() const override { return value; }
    float ToFloat() const override { return static_cast<float>(value); }
    // Exact up to 2^53 in magnitude; beyond that neighbours can merge, as 9007199254740993 becomes
    // 9007199254740992.
    double ToDouble() const override { return static_cast<double>(value); }
};

class JFloat final : public JNumber {
public:
    explicit JFloat(float v) : JNumber(JType::Number), value(v) {}
    float value;

    JScalar Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    std::string ToString() const override;
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;

protected:
    // Integers truncate toward zero; out of range saturates, NaN gives 0.
    int32_t ToInt() const override;
    // Not a plain cast as in JInt: C++ leaves converting an out-of-range or NaN floating value to
    // an integer undefined, so those cases must be dealt with before casting.
    int64_t ToLong() const override;
    float ToFloat() const override { return value; }
    // Widening is exact, but it exposes the float's rounding: 0.1f comes out as about
    // 0.100000001490116.
    double ToDouble() const override { return value; }
};

class JDouble final : public JNumber {
public:
    explicit JDouble(double v) : JNumber(JType::Number), value(v) {}
    double value;

    JScalar Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    std::string ToString() const override;
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;

protected:
    // Integers truncate toward zero; out of range saturates, NaN gives 0.
    int32_t ToInt() const override;
    int64_t ToLong() const override;
    float ToFloat() const override;  // beyond float's range: +-infinity
    double ToDouble() const override { return value; }
};

class JString final : public JValue {
public:
    explicit JString(std::string v) : JValue(JType::String), value(std::move(v)) {}
    // Absent text: written as null, parsed as nothing.
    explicit JString(std::nullopt_t) : JValue(JType::String), isAbsent(true) {}
    std::string value;
    // Kept apart from value, which stays empty for absent text, so ToString alone cannot tell
    // absent from empty. The type is String either way, so IsString and IsValid are true even for
    // an absent one.
    bool isAbsent = false;

    JScalar Value() const override;
    bool Equals(const JToken& other) const override;
    std::size_t GetHashCode() const override;
    // The raw text without quotes or escapes; Write produces the JSON form.
    std::string ToString() const override { return value; }
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;

    std::string AsString() const override;
    std::optional<std::string> GetString() const override;
    std::optional<std::string> OptString(std::optional<std::string> def) const override;
    using JToken::OptString;
    // The text parsed (invariant form, surrounding blanks allowed); def when
    // absent or unparsable. Booleans accept "true"/"false" in any case.
    bool OptBool(bool def) const override;
    // Text is parsed only by the Opt forms. AsInt, GetInt and the like are not overridden here, so
    // a node holding "12" can answer OptInt with 12 while the strict and optional forms go to
    // JToken's versions.
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
};

class JNull final : public JToken {
public:
    JNull() : JToken(JType::Null) {}
    // Compares the tag alone, so names play no part. A JNull never equals a JNone, although both
    // print "null" and hash to 0; sharing a hash is allowed because Equals separates them.
    bool Equals(const JToken& other) const override { return other.Type() == JType::Null; }
    std::size_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;
};

// A missing value: what reading an absent key gives. Its Name holds the key
// or path that was not found.
class JNone final : public JToken {
public:
    JNone() : JToken(JType::None) {}
    // The name is copied into the node, so the caller's view need not outlive this call.
    explicit JNone(std::string_view name) : JToken(JType::None) { SetName(name); }
    // Two missing values are equal even when they stand for different keys; compare Name() where
    // the key matters.
    bool Equals(const JToken& other) const override { return other.Type() == JType::None; }
    std::size_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    JTokenPtr Copy() const override;
    void Write(JWriter& writer) const override;
};

}  // namespace Tovalen::Plugin::Json
