#pragma once

#include <span>

#include "Tovalen/Plugin/Json/JCollection.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {
namespace detail {
class ReaderBuild;
}

class JArray final : public JCollection {
public:
    JArray() : JCollection(JType::Array) {}
    static JArrayPtr New();

    // Bounds-checked: JIndexOutOfRangeException outside [0, Count).
    JTokenPtr At(int32_t index) const override;
    void Set(int32_t index, JTokenPtr value) override;
    // A key that parses as int32 is an index; any other raises.
    JTokenPtr At(std::string_view name) const override;
    void Set(std::string_view name, JTokenPtr value) override;
    using JToken::At;
    using JToken::Set;

    int32_t Count() const override { return static_cast<int32_t>(list_.size()); }
    bool IsReadOnly() const { return false; }
    JTokenPtr First() const { return list_.empty() ? nullptr : list_.front(); }
    JTokenPtr Last() const { return list_.empty() ? nullptr : list_.back(); }

    // nullptr items are stored as a new JNull.
    void Add(JTokenPtr item);
    template <class T>
        requires(!std::is_convertible_v<T, JTokenPtr>)
    void Add(T&& value) { Add(Create(std::forward<T>(value))); }
    void Insert(int32_t index, JTokenPtr item);
    // Every element converted with Create and added.
    template <class R>
    void AddRange(R&& range) {
        for (auto&& item : range) Add(Create(item));
    }
    // Value equality for scalars, identity for containers.
    int32_t IndexOf(const JTokenPtr& item) const;
    bool Contains(const JTokenPtr& item) const { return IndexOf(item) >= 0; }
    bool Remove(const JTokenPtr& item);
    void RemoveAt(int32_t index);
    void Clear() { list_.clear(); }
    void CopyTo(std::span<JTokenPtr> target, int32_t arrayIndex) const;
    void Reserve(std::size_t n) { list_.reserve(n); }

    std::span<const JTokenPtr> Items() const { return list_; }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

    std::vector<JTokenPtr> GetEnumerator() const override { return {list_.begin(), list_.end()}; }
    JTokenPtr Copy() const override;
    JArrayPtr CopyArray() const;
    void Write(JWriter& writer) const override;

    JArrayPtr AsArray() const override;
    JArrayPtr GetArray() const override;
    JArrayPtr OptArray(JArrayPtr def) const override;
    using JToken::OptArray;

    // Element by element: objects and arrays merge recursively, anything else
    // is replaced by a deep copy, extra elements of other are appended and
    // this array's extra elements stay.
    JArray& Merge(const JArray& other);

    static JArrayPtr Parse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text);  // or a new empty array
    static JArrayPtr OptParse(std::string_view text, JArrayPtr def);

private:
    // The reader moves its scratch items in whole (JReader.cpp).
    friend class detail::ReaderBuild;
    void CheckIndex(int32_t index) const;
    std::vector<JTokenPtr, detail::PoolAllocator<JTokenPtr>> list_;
};

}  // namespace Tovalen::Plugin::Json
