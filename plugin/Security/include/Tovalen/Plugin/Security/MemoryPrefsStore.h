#pragma once
// A preference store that lives in memory only; counts its flushes so tests
// can see that a write was flushed.

#include <map>

#include "Tovalen/Plugin/Security/IPrefsStore.h"

namespace Tovalen::Plugin::Security {

class MemoryPrefsStore final : public IPrefsStore {
public:
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;

    int SaveCount() const { return saveCount_; }
    // The entries as stored (entry name to stored text).
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    int saveCount_ = 0;
};

}  // namespace Tovalen::Plugin::Security
