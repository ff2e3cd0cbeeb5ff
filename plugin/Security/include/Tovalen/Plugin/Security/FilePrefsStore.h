#pragma once
// A preference store kept in one JSON object file: {"name": "text", ...},
// written compact with the keys in sorted order.
//
// The file is read once, at construction. A missing file is a first run
// (empty, nothing logged). A file that cannot be read or is not a JSON
// object is logged and the store starts empty, but the file is left as it
// is: the bad file is only moved aside to "<file>.corrupt" by the next Save
// that has something to write, so the bytes stay available for inspection
// and a store that is never written never destroys them.
//
// Save writes a temporary file of its own in the same folder
// (Util::WriteFileAtomic), flushes it to the device and renames it over the
// file, so a crash leaves the old file or the new one, never a torn one;
// the temporary files a crash leaves are removed at construction. Save
// without a change since the last write does nothing.

#include <filesystem>
#include <map>

#include "Tovalen/Plugin/Security/IPrefsStore.h"

namespace Tovalen::Plugin::Security {

class FilePrefsStore final : public IPrefsStore {
public:
    explicit FilePrefsStore(std::filesystem::path file);

    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;

    const std::filesystem::path& File() const { return file_; }
    // True when the file existed at construction but could not be used.
    bool LoadFailed() const { return loadFailed_; }

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> entries_;
    bool dirty_ = false;
    bool loadFailed_ = false;
};

}  // namespace Tovalen::Plugin::Security
