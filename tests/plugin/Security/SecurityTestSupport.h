#pragma once
// Shared by the security tests: a log capture and a scratch folder.

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Security::TestSupport {

// Collects the error lines logged while it lives.
class LogCapture {
public:
    LogCapture() {
        Util::SetLogSink([this](Util::LogLevel level, std::string_view line) {
            if (level == Util::LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    ~LogCapture() { Util::SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tovalen-sec-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace Tovalen::Plugin::Security::TestSupport
