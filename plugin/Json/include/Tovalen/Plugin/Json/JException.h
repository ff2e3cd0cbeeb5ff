#pragma once
// Errors of the JSON model and its reader. All derive from JsonException and
// carry only a message.

#include <stdexcept>
#include <string>

#include "Tovalen/Plugin/Json/JToken.h"

namespace Tovalen::Plugin::Json {

class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// Malformed text, raised by the reader with the position ("line 1, column 5").
class JsonReaderException : public JsonException {
public:
    using JsonException::JsonException;
};

class JInvalidTypeException : public JsonException {
public:
    // "Try to do {operation}() on {Type} token! (name=\"{Name}\")"
    JInvalidTypeException(const JToken& token, std::string_view operation);
    // "Can not cast from {valueType} to {targetType}!"
    JInvalidTypeException(std::string_view valueType, std::string_view targetType);
    explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
};

class JIndexOutOfRangeException : public JsonException {
public:
    // "Index {index} out of array range! (count={Count},name=\"{Name}\")"
    JIndexOutOfRangeException(const JArray& array, int32_t index);
    explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
};

}  // namespace Tovalen::Plugin::Json
