/*
 * Formats the messages of the type and index errors at construction, reading type, name and count
 * from the token or array at that moment.
 */
#include "Tovalen/Plugin/Json/JException.h"

#include <fmt/format.h>

#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::Plugin::Json {

// The format adds the parentheses, so operation is a bare method name: "AsArray" reads as "Try to
// do AsArray()".
JInvalidTypeException::JInvalidTypeException(const JToken& token, std::string_view operation)
    : JsonException(fmt::format("Try to do {}() on {} token! (name=\"{}\")", operation,
                                Json::ToString(token.Type()), token.Name())) {}

JInvalidTypeException::JInvalidTypeException(std::string_view valueType, std::string_view targetType)
    : JsonException(fmt::format("Can not cast from {} to {}!", valueType, targetType)) {}

JIndexOutOfRangeException::JIndexOutOfRangeException(const JArray& array, int32_t index)
    : JsonException(fmt::format("Index {} out of array range! (count={},name=\"{}\")", index, array.Count(),
                                array.Name())) {}

}  // namespace Tovalen::Plugin::Json
