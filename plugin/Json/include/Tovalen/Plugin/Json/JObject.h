#pragma once

#include <span>

#include "Tovalen/Plugin/Json/JCollection.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {
namespace detail {
class ReaderBuild;
}

class JObject final : public JCollection, public IToJson {
public:
    // One stored entry: the key it was stored under (for lookup) and the node.
    // Enumeration and writing take the key from node->Name(), so a node
    // stored under two keys answers to the later one everywhere.
    struct Entry {
        detail::CompactString key;
        JTokenPtr node;
    };

    JObject() : JCollection(JType::Object) {}
    static JObjectPtr New();

    // The stored node, or a new JNone named name (never nullptr).
    JTokenPtr At(std::string_view name) const override;
    // Stores value (nullptr becomes a JNull): an existing key is replaced in
    // place, a new key is appended; then the node's Name is set to name.
    void Set(std::string_view name, JTokenPtr value) override;
    // The int forms use the key written as the decimal text of index.
    JTokenPtr At(int32_t index) const override;
    void Set(int32_t index, JTokenPtr value) override;
    using JToken::At;
    using JToken::Set;

    template <class T>
    void Add(std::string_view name, T&& value) { Set(name, std::forward<T>(value)); }
    // Set with a key the caller gives away (the reader's path: no key copy).
    void Emplace(std::string name, JTokenPtr value);

    // The stored node or nullptr: the lookup without the JNone allocation.
    JToken* Find(std::string_view name) const;
    bool ContainsKey(std::string_view name) const { return Find(name) != nullptr; }

    int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
    std::vector<std::string> Keys() const;
    void Remove(std::string_view name);  // no effect when absent
    void Clear();
    std::span<const Entry> Entries() const { return entries_; }
    void Reserve(std::size_t n) { entries_.reserve(n); }

    std::vector<JTokenPtr> GetEnumerator() const override;
    JTokenPtr Copy() const override;
    JObjectPtr CopyObject() const;
    void Write(JWriter& writer) const override;

    JObjectPtr AsObject() const override;
    JObjectPtr GetObject() const override;
    JObjectPtr OptObject(JObjectPtr def) const override;
    using JToken::OptObject;
    JObjectPtr ToJson() override;

    // Folds other into this object: objects into objects and arrays into
    // arrays recursively, anything else replaced by a deep copy. Never deletes.
    JObject& Merge(const JObject& other);

    // The root of text when it is an object, else nullptr; malformed text
    // throws JsonReaderException.
    static JObjectPtr Parse(std::string_view text);
    static JObjectPtr OptParse(std::string_view text);  // or a new empty object
    static JObjectPtr OptParse(std::string_view text, JObjectPtr def);

private:
    // The reader moves its scratch members in whole (JReader.cpp).
    friend class detail::ReaderBuild;
    template <class K>
    void Store(K&& key, JTokenPtr value);
    int32_t IndexOf(std::string_view key) const;
    void IndexInsert(uint32_t entry) const;
    void RebuildIndex() const;

    std::vector<Entry, detail::PoolAllocator<Entry>> entries_;
    // Open-addressed table of entry positions + 1 (0 is empty), built only
    // for objects large enough that a linear scan would cost more.
    mutable std::unique_ptr<std::vector<uint32_t>> index_;
};

}  // namespace Tovalen::Plugin::Json
