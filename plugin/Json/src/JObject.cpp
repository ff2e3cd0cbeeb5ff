/*
 * Keeps members in a vector in insertion order and finds them by a plain scan or, from
 * kIndexThreshold entries on, through an open-addressed hash index over the keys. The index is
 * built by the first lookup that needs it, kept up to date by Store, and dropped by Remove and
 * Clear, so new code that shifts entries must reset it too. Set and Emplace both end in Store.
 * Access by number uses the decimal text of the number as the key.
 */
#include "Tovalen/Plugin/Json/JObject.h"

#include <functional>

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JReader.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/JWriter.h"
#include "RootAs.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {
namespace {

// Below this many entries a linear scan beats hashing (keys are short).
constexpr std::size_t kIndexThreshold = 16;

std::size_t HashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

std::string IndexKey(int32_t index) { return std::to_string(index); }

}  // namespace

JObjectPtr JObject::New() { return detail::New<JObject>(); }

void JObject::RebuildIndex() const {
    // A power of two lets a mask stand in for the modulo, and at least twice the entry count keeps
    // empty slots to end each probe: 16 entries get 32 slots, 17 get 64.
    std::size_t capacity = 32;
    while (capacity < entries_.size() * 2) capacity *= 2;
    if (!index_) index_ = std::make_unique<std::vector<uint32_t>>();
    index_->assign(capacity, 0);
    for (uint32_t i = 0; i < entries_.size(); ++i) IndexInsert(i);
}

// Needs entry to be in entries_ already and one slot to be empty, or the probe would not end.
// Slots hold the position plus one, as 0 means empty.
void JObject::IndexInsert(uint32_t entry) const {
    auto& index = *index_;
    const std::size_t mask = index.size() - 1;
    std::size_t slot = HashKey(entries_[entry].key) & mask;
    while (index[slot] != 0) slot = (slot + 1) & mask;
    index[slot] = entry + 1;
}

int32_t JObject::IndexOf(std::string_view key) const {
    if (entries_.size() < kIndexThreshold) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].key.View() == key) return static_cast<int32_t>(i);
        }
        return -1;
    }
    if (!index_) RebuildIndex();
    const auto& index = *index_;
    const std::size_t mask = index.size() - 1;
    // Probes as IndexInsert does; the first empty slot proves the key absent, since single entries
    // are not taken out of the table.
    for (std::size_t slot = HashKey(key) & mask; index[slot] != 0; slot = (slot + 1) & mask) {
        uint32_t e = index[slot] - 1;
        if (entries_[e].key.View() == key) return static_cast<int32_t>(e);
    }
    return -1;
}

// The pointer is owned by the entry; null means no such key, where At gives a JNone node carrying
// the name.
JToken* JObject::Find(std::string_view name) const {
    int32_t i = IndexOf(name);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].node.get();
}

JTokenPtr JObject::At(std::string_view name) const {
    int32_t i = IndexOf(name);
    if (i < 0) return detail::New<JNone>(name);
    return entries_[static_cast<std::size_t>(i)].node;
}

template <class K>
void JObject::Store(K&& key, JTokenPtr value) {
    if (!value) value = detail::New<JNull>();
    value->SetName(key);
    int32_t i = IndexOf(key);
    if (i >= 0) {
        // The key keeps its place and the index stays valid, as only the node changes.
        entries_[static_cast<std::size_t>(i)].node = std::move(value);
        return;
    }
    entries_.push_back(Entry{detail::CompactString(std::string_view(key)), std::move(value)});
    if (index_) {
        // Rebuilds once the table would be over half full: the 17th entry in a 32-slot index gives
        // 34 > 32 and a rebuild to 64, which takes in the new entry as well.
        if (entries_.size() * 2 > index_->size()) RebuildIndex();
        else IndexInsert(static_cast<uint32_t>(entries_.size() - 1));
    }
}

void JObject::Set(std::string_view name, JTokenPtr value) { Store(name, std::move(value)); }
void JObject::Emplace(std::string name, JTokenPtr value) { Store(std::move(name), std::move(value)); }

JTokenPtr JObject::At(int32_t index) const { return At(IndexKey(index)); }
void JObject::Set(int32_t index, JTokenPtr value) { Set(IndexKey(index), std::move(value)); }

std::vector<std::string> JObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.key.Str());
    return keys;
}

void JObject::Remove(std::string_view name) {
    int32_t i = IndexOf(name);
    if (i < 0) return;
    entries_.erase(entries_.begin() + i);
    index_.reset();  // positions shifted; rebuilt on the next large lookup
}

void JObject::Clear() {
    entries_.clear();
    index_.reset();
}

// A snapshot of the node pointers, so the object can change while the caller walks it; the nodes
// themselves are shared.
std::vector<JTokenPtr> JObject::GetEnumerator() const {
    std::vector<JTokenPtr> nodes;
    nodes.reserve(entries_.size());
    for (const auto& e : entries_) nodes.push_back(e.node);
    return nodes;
}

JObjectPtr JObject::CopyObject() const {
    auto copy = New();
    copy->Reserve(entries_.size());
    for (const auto& e : entries_) copy->Set(e.node->Name(), e.node->Copy());
    return copy;
}
JTokenPtr JObject::Copy() const { return CopyObject(); }

void JObject::Write(JWriter& writer) const {
    writer.BeginObject();
    for (const auto& e : entries_) {
        writer.Key(e.node->Name());
        e.node->Write(writer);
    }
    writer.EndObject();
}

JObjectPtr JObject::AsObject() const {
    return SelfAs<JObject>();
}
JObjectPtr JObject::GetObject() const { return AsObject(); }
JObjectPtr JObject::OptObject(JObjectPtr) const { return AsObject(); }
JObjectPtr JObject::ToJson() { return AsObject(); }

// Objects merge into objects and arrays into arrays, recursively; other members are set to a copy.
// {"a":{"x":1},"b":2} merged with {"a":{"y":3},"b":4} gives {"a":{"x":1,"y":3},"b":4}.
JObject& JObject::Merge(const JObject& other) {
    if (&other == this) return *this;
    for (const auto& entry : other.entries_) {
        const JTokenPtr& n = entry.node;
        std::string_view key = n->Name();
        JToken* e = Find(key);
        if (e && e->IsObject() && n->IsObject()) {
            static_cast<JObject*>(e)->Merge(static_cast<const JObject&>(*n));
        } else if (e && e->IsArray() && n->IsArray()) {
            static_cast<JArray*>(e)->Merge(static_cast<const JArray&>(*n));
        } else {
            Set(key, n->Copy());
        }
    }
    return *this;
}

JObjectPtr JObject::Parse(std::string_view text) { return detail::ParseRootAs<JObject>(text, JType::Object); }

JObjectPtr JObject::OptParse(std::string_view text) {
    auto r = OptParse(text, nullptr);
    return r ? r : New();
}

JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
    return detail::OptParseRootAs<JObject>(text, JType::Object, std::move(def));
}

}  // namespace Tovalen::Plugin::Json
