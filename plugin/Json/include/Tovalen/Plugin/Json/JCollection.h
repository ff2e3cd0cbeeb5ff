#pragma once

#include <vector>

#include "Tovalen/Plugin/Json/JToken.h"

namespace Tovalen::Plugin::Json {

class JCollection : public JToken, public std::enable_shared_from_this<JCollection> {
public:
    // Splits path at "." and steps into each part with the string indexer
    // while the current node is a container. A step that lands on a
    // non-container gives a new JNone named after the next part; after the
    // last part, the node reached. On an array a part is an index: a
    // non-number raises JInvalidTypeException, out of range
    // JIndexOutOfRangeException.
    JTokenPtr Get(std::string_view path) const override;

    JCollectionPtr AsCollection() const override;
    JCollectionPtr GetCollection() const override;
    JCollectionPtr OptCollection(JCollectionPtr def) const override;
    using JToken::OptCollection;

    // Containers compare by identity.
    bool Equals(const JToken& other) const override { return this == &other; }
    std::size_t GetHashCode() const override;

    // The stored nodes, in order (an object's carry their key in Name).
    virtual std::vector<JTokenPtr> GetEnumerator() const = 0;

protected:
    using JToken::JToken;
    template <class T>
    std::shared_ptr<T> SelfAs() const {
        return std::static_pointer_cast<T>(std::const_pointer_cast<JCollection>(shared_from_this()));
    }
};

}  // namespace Tovalen::Plugin::Json
