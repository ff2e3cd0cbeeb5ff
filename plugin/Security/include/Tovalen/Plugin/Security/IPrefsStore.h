#pragma once
// The platform's key-value preference store, as the encrypted preferences
// see it: text entries by name, flushed to storage on Save. The engine hands
// its own store in; FilePrefsStore and MemoryPrefsStore serve tools and tests.

#include <optional>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Security {

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;

    // The entry's text, or none when there is no such entry.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;  // no effect when absent
    // Writes the entries to storage; false (and a logged error) on failure.
    virtual bool Save() = 0;
};

}  // namespace Tovalen::Plugin::Security
