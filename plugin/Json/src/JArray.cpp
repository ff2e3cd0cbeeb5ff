/*
 * Keeps a JSON array as a vector of shared nodes and gives access by number or by numeric text.
 * The text forms of At and Set parse the name and go on to the int forms, where the bounds are
 * checked; text that is no index goes to the JToken base. A null pointer is stored as a JNull
 * node, because Copy, Write and Merge call into the items without a test.
 */
#include "Tovalen/Plugin/Json/JArray.h"

#include "NumberText.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Json/JReader.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/JWriter.h"
#include "RootAs.h"
#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json {
namespace {

bool ParseIndex(std::string_view name, int32_t& index) {
    int64_t v;
    // Negative numbers are within the bounds given here, so "-1" is left for CheckIndex to refuse.
    if (!detail::ParseIntText(name, INT32_MIN, INT32_MAX, v)) return false;
    index = static_cast<int32_t>(v);
    return true;
}

}  // namespace

JArrayPtr JArray::New() { return detail::New<JArray>(); }

void JArray::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
}

JTokenPtr JArray::At(int32_t index) const {
    CheckIndex(index);
    return list_[static_cast<std::size_t>(index)];
}

void JArray::Set(int32_t index, JTokenPtr value) {
    CheckIndex(index);
    list_[static_cast<std::size_t>(index)] = value ? std::move(value) : detail::New<JNull>();
}

JTokenPtr JArray::At(std::string_view name) const {
    int32_t index;
    if (!ParseIndex(name, index)) return JToken::At(name);
    return At(index);
}

void JArray::Set(std::string_view name, JTokenPtr value) {
    int32_t index;
    if (!ParseIndex(name, index)) return JToken::Set(name, std::move(value));
    Set(index, std::move(value));
}

void JArray::Add(JTokenPtr item) { list_.push_back(item ? std::move(item) : detail::New<JNull>()); }

void JArray::Insert(int32_t index, JTokenPtr item) {
    // Unlike CheckIndex this lets index equal Count(), which appends: with 3 items, 0 to 3 are
    // valid.
    if (index < 0 || index > Count()) throw JIndexOutOfRangeException(*this, index);
    list_.insert(list_.begin() + index, item ? std::move(item) : detail::New<JNull>());
}

int32_t JArray::IndexOf(const JTokenPtr& item) const {
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (Same(list_[i], item)) return static_cast<int32_t>(i);
    }
    return -1;
}

// Takes out one item, the first that matches; later matches stay.
bool JArray::Remove(const JTokenPtr& item) {
    int32_t i = IndexOf(item);
    if (i < 0) return false;
    list_.erase(list_.begin() + i);
    return true;
}

void JArray::RemoveAt(int32_t index) {
    CheckIndex(index);
    list_.erase(list_.begin() + index);
}

void JArray::CopyTo(std::span<JTokenPtr> target, int32_t arrayIndex) const {
    // arrayIndex is a position in target. The room is checked before the copy, so a failing call
    // writes nothing; 3 items fit a target of 5 from index 0, 1 or 2.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + list_.size() > target.size())
        throw JIndexOutOfRangeException(*this, arrayIndex);
    // Copies the pointers, so target shares the nodes.
    std::copy(list_.begin(), list_.end(), target.begin() + arrayIndex);
}

JArrayPtr JArray::CopyArray() const {
    auto copy = New();
    copy->list_.reserve(list_.size());
    for (const auto& item : list_) copy->list_.push_back(item->Copy());
    return copy;
}
JTokenPtr JArray::Copy() const { return CopyArray(); }

void JArray::Write(JWriter& writer) const {
    writer.BeginArray();
    for (const auto& item : list_) item->Write(writer);
    writer.EndArray();
}

JArrayPtr JArray::AsArray() const {
    return SelfAs<JArray>();
}
JArrayPtr JArray::GetArray() const { return AsArray(); }
JArrayPtr JArray::OptArray(JArrayPtr) const { return AsArray(); }

// Merges by position: containers of the same kind merge in place, other items are replaced, and
// surplus ones are appended. [1,2,3] merged with [9] gives [9,2,3].
JArray& JArray::Merge(const JArray& other) {
    if (&other == this || other.list_.empty()) return *this;
    for (std::size_t i = 0; i < other.list_.size(); ++i) {
        const JTokenPtr& n = other.list_[i];
        if (i >= list_.size()) {
            // A copy, so later changes to this array do not reach other.
            list_.push_back(n->Copy());
            continue;
        }
        JToken& e = *list_[i];
        if (e.IsObject() && n->IsObject()) {
            static_cast<JObject&>(e).Merge(static_cast<const JObject&>(*n));
        } else if (e.IsArray() && n->IsArray()) {
            static_cast<JArray&>(e).Merge(static_cast<const JArray&>(*n));
        } else {
            list_[i] = n->Copy();
        }
    }
    return *this;
}

JArrayPtr JArray::Parse(std::string_view text) { return detail::ParseRootAs<JArray>(text, JType::Array); }

JArrayPtr JArray::OptParse(std::string_view text) {
    // A null default marks failure, so the empty array is made only when it is needed.
    auto r = OptParse(text, nullptr);
    return r ? r : New();
}

JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
    return detail::OptParseRootAs<JArray>(text, JType::Array, std::move(def));
}

}  // namespace Tovalen::Plugin::Json
