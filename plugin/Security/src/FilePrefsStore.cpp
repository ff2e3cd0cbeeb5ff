/*
 * A preference store that keeps its entries in memory and mirrors them to one JSON object file.
 * The constructor loads the file once; after that reads and changes touch only the map, and Save
 * writes the whole map back. Two flags steer Save: dirty_ tells whether there is anything to
 * write, and loadFailed_ that the file on disk could not be used and must be moved aside before it
 * is replaced.
 */
#include "Tovalen/Plugin/Security/FilePrefsStore.h"

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Json/JWriter.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Security {

FilePrefsStore::FilePrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    Util::RemoveStaleTempFiles(file_);  // torn leftovers of an interrupted Save
    Load();
}

void FilePrefsStore::Load() {
    // Entry values are never logged: they are cipher texts of secrets.
    auto read = Util::ReadWholeFile(file_);
    // A missing file is a normal first start: nothing is logged, and loadFailed_ stays false
    // because there is nothing to move aside.
    if (read.status == Util::FileRead::Status::Missing) {
        return;
    }
    if (read.status == Util::FileRead::Status::Failed) {
        loadFailed_ = true;
        Util::LogError(fmt::format("[FilePrefsStore] cannot read \"{}\" ({}); starting empty", file_.string(),
                                   read.error));
        return;
    }
    const auto root = Json::JObject::OptParse(read.data, nullptr);
    if (!root) {
        loadFailed_ = true;
        Util::LogError(fmt::format(
            "[FilePrefsStore] \"{}\" is not a JSON object; starting empty, the file is kept until the next save",
            file_.string()));
        return;
    }
    std::size_t skipped = 0;
    for (const auto& entry : root->Entries()) {
        if (auto text = entry.node->OptString(std::optional<std::string>{})) {
            // If a name occurs twice, the later entry wins.
            entries_.insert_or_assign(std::string(entry.node->Name()), std::move(*text));
        } else {
            // Skipped entries live on only in the file: the next Save that writes builds it from
            // entries_ and so drops them.
            ++skipped;
        }
    }
    if (skipped) {
        Util::LogError(fmt::format("[FilePrefsStore] \"{}\": {} entries without text ignored", file_.string(),
                                   skipped));
    }
}

std::optional<std::string> FilePrefsStore::GetString(std::string_view key) const {
    if (auto it = entries_.find(key); it != entries_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void FilePrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::string(value));
    } else if (it->second != value) {
        it->second.assign(value);
    } else {
        // Setting the value already stored leaves dirty_ alone, so a Save after it need not write
        // the file.
        return;
    }
    dirty_ = true;
}

bool FilePrefsStore::HasKey(std::string_view key) const { return entries_.contains(key); }

void FilePrefsStore::DeleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

bool FilePrefsStore::Save() {
    // This comes before the loadFailed_ step, so an unusable file stays where it is as long as
    // nothing has changed.
    if (!dirty_) {
        return true;
    }
    if (loadFailed_) {
        // Keep the unreadable file's bytes for inspection before replacing it.
        auto aside = file_;
        // Appends to the full name: "prefs.json" becomes "prefs.json.corrupt".
        aside += ".corrupt";
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        if (ec) {
            Util::LogError(fmt::format("[FilePrefsStore] cannot move \"{}\" aside: {}", file_.string(),
                                       ec.message()));
        }
        // Cleared so that a later Save does not move the newly written file over the one set
        // aside.
        loadFailed_ = false;
    }
    std::string text;
    Json::JWriter writer(text);
    writer.BeginObject();
    for (const auto& [key, value] : entries_) {
        writer.Key(key);
        writer.String(value);
    }
    writer.EndObject();
    // On failure dirty_ stays true, so the next Save tries again with the same entries.
    if (auto error = Util::WriteFileAtomic(file_, text); !error.empty()) {
        Util::LogError(fmt::format("[FilePrefsStore] cannot write \"{}\": {}", file_.string(), error));
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace Tovalen::Plugin::Security
