/*
 * Turns a C++ value into a JSON node, the kind being chosen at compile time from the value's type.
 * Create strips references and const and walks an ordered chain of tests in which the first match
 * wins, so the order of the branches is part of the behaviour. Optionals and ranges call Create
 * again on what they hold, so nested ones work too. The Set templates wrap their value with Create
 * and pass the node to the JTokenPtr overloads.
 */
#pragma once
// JToken::Create and the templated setters. Kept apart so JToken.h reads as
// the model's contract.

#include <any>
#include <iterator>
#include <ranges>

namespace Tovalen::Plugin::Json {

namespace detail {
// Out-of-line factories, so the template need not see the scalar classes.
JTokenPtr MakeNull();
JTokenPtr MakeBool(bool v);
JTokenPtr MakeInt(int32_t v);
JTokenPtr MakeLong(int64_t v);
JTokenPtr MakeFloat(float v);
JTokenPtr MakeDouble(double v);
JTokenPtr MakeString(std::string v);
JTokenPtr MakeArray();
void ArrayAdd(JToken& array, JTokenPtr item);
// Runtime-typed values: a JToken pointer, a scalar, a string, or a JTokenPtr
// list; anything else raises "Can not cast from {0} to {1}!".
JTokenPtr CreateFromAny(const std::any& value);

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
inline constexpr bool kIsTokenPtr = false;
template <class T>
    requires std::is_base_of_v<JToken, T>
inline constexpr bool kIsTokenPtr<std::shared_ptr<T>> = true;
}  // namespace detail

template <class T>
JTokenPtr JToken::Create(T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return detail::MakeNull();
    } else if constexpr (detail::kIsTokenPtr<V>) {
        if (!value) return detail::MakeNull();
        // The same node is returned, not a copy, so the caller and the new parent share it.
        return value;
    } else if constexpr (std::is_same_v<V, bool>) {
        // bool counts as an unsigned integral type, so it must be caught before the integer
        // branches.
        return detail::MakeBool(value);
    } else if constexpr (std::is_same_v<V, float>) {
        return detail::MakeFloat(value);
    } else if constexpr (std::is_same_v<V, double>) {
        return detail::MakeDouble(value);
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) <= 4) {
        return detail::MakeInt(static_cast<int32_t>(value));
    } else if constexpr (std::is_integral_v<V> && std::is_unsigned_v<V> && sizeof(V) < 4) {
        return detail::MakeInt(static_cast<int32_t>(value));
    } else if constexpr (std::is_integral_v<V> && sizeof(V) <= 8 &&
                         (std::is_signed_v<V> || sizeof(V) == 4)) {
        // uint32_t goes to 64 bits because 4294967295 does not fit int32_t. uint64_t matches no
        // branch and ends at the static_assert.
        return detail::MakeLong(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        if (value == nullptr) return detail::MakeNull();
        return detail::MakeString(std::string(value));
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        // A string literal is a char array and lands here, ahead of the range branch that would
        // split it into characters.
        return detail::MakeString(std::string(std::string_view(value)));
    } else if constexpr (detail::kIsOptional<V>) {
        if (!value.has_value()) return detail::MakeNull();
        return Create(*value);
    } else if constexpr (std::is_same_v<V, std::any>) {
        return detail::CreateFromAny(value);
    } else if constexpr (std::ranges::input_range<V>) {
        auto array = detail::MakeArray();
        for (auto&& item : value) detail::ArrayAdd(*array, Create(item));
        return array;
    } else {
        static_assert(sizeof(V) == 0, "JToken::Create: no JSON form for this type");
    }
}

template <class T>
    requires(!std::is_convertible_v<T, JTokenPtr>)
void JToken::Set(std::string_view name, T&& value) {
    // The constraint keeps node pointers out of this template; Create's result then selects the
    // plain overload instead of calling back here.
    Set(name, Create(std::forward<T>(value)));
}

template <class T>
    requires(!std::is_convertible_v<T, JTokenPtr>)
void JToken::Set(int32_t index, T&& value) {
    Set(index, Create(std::forward<T>(value)));
}

}  // namespace Tovalen::Plugin::Json
