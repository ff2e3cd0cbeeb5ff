#pragma once
// Whole-file reading and crash-safe writing: every file the game keeps
// (saves, preferences, encrypted files) goes through these.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Util {

struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Failed;
    std::string data;   // the content when Ok
    std::string error;  // the reason when Failed
};

FileRead ReadWholeFile(const std::filesystem::path& path);

// Writes data to a new temporary file "<name>.<unique>.tmp" in the same
// folder (creating the folder), flushes it to the device, renames it over
// path and syncs the folder. The temporary file is created exclusively and
// never through a symlink, so a name planted in the folder cannot redirect
// the write elsewhere. An empty text on success, else the reason (the
// temporary file is removed).
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Removes what an interrupted WriteFileAtomic(path) can leave in path's
// folder: "<name>.tmp" and "<name>.<anything>.tmp" (files or symlinks; a
// symlink is removed itself, never followed). Call it at start, before the
// first write. Answers how many were removed.
std::size_t RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace Tovalen::Plugin::Util
