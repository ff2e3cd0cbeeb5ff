/*
 * Walks a dotted path through nested objects and arrays, one At call per part, and gives
 * collections their cast and hash methods. For "a.0.b" it looks up "a", then "0" as an array index
 * or a key, then "b".
 */
#include "Tovalen/Plugin/Json/JCollection.h"

#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {

JTokenPtr JCollection::Get(std::string_view path) const {
    JTokenPtr current = SelfAs<JCollection>();
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // A part is left to look up but the current node cannot hold children, so the result is a
        // JNone named by that part.
        if (current->Type() != JType::Object && current->Type() != JType::Array) {
            return detail::New<JNone>(part);
        }
        current = current->At(part);
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

JCollectionPtr JCollection::AsCollection() const {
    return SelfAs<JCollection>();
}
JCollectionPtr JCollection::GetCollection() const { return AsCollection(); }
JCollectionPtr JCollection::OptCollection(JCollectionPtr) const { return AsCollection(); }

std::size_t JCollection::GetHashCode() const { return std::hash<const void*>{}(this); }

}  // namespace Tovalen::Plugin::Json
