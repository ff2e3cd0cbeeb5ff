#pragma once
// What many test programs need: a log capture and a scratch folder.

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Testing {

// Collects the lines logged while it lives (all of them, and the errors
// and the warnings apart), then restores the default sink.
class LogCapture {
public:
    LogCapture() {
        Plugin::Util::SetLogSink([this](Plugin::Util::LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level == Plugin::Util::LogLevel::Error) errors.emplace_back(line);
            if (level == Plugin::Util::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    ~LogCapture() { Plugin::Util::SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line holding both parts.
    bool Has(std::string_view a, std::string_view b = {}) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
        });
    }
    std::size_t Count(std::string_view part) const {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tovalen-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace Tovalen::Testing
