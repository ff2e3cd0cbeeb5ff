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

// Writes data to "<path>.tmp" in the same folder (creating the folder),
// flushes it to the device and renames it over path. An empty text on
// success, else the reason (the temporary file is removed).
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

}  // namespace Tovalen::Plugin::Util
