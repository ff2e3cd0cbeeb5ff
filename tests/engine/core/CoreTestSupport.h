#pragma once
// Shared bits of the engine core tests: a scratch folder and a log capture.

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::CoreTest {

class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tovalen-core-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    LogCapture() {
        Plugin::Util::SetLogSink([this](Plugin::Util::LogLevel level, std::string_view line) {
            if (level == Plugin::Util::LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    ~LogCapture() { Plugin::Util::SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(std::string_view part) const {
        for (const auto& line : errors) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> errors;
};

}  // namespace Tovalen::Engine::CoreTest
