/*
 * Keeps preferences in a map in memory only, so they are gone with the object.
 */
#include "Tovalen/Plugin/Security/MemoryPrefsStore.h"

namespace Tovalen::Plugin::Security {

std::optional<std::string> MemoryPrefsStore::GetString(std::string_view key) const {
    if (auto it = entries_.find(key); it != entries_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefsStore::HasKey(std::string_view key) const { return entries_.contains(key); }

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
    }
}

bool MemoryPrefsStore::Save() {
    // Counts each call, even when nothing has changed since the last one, whereas FilePrefsStore
    // returns early in that case; nothing is written.
    ++saveCount_;
    return true;
}

}  // namespace Tovalen::Plugin::Security
