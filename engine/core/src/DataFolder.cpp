#include "Tovalen/Engine/Core/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {
namespace fs = std::filesystem;
namespace Util = Plugin::Util;

namespace {

constexpr const char* kAppFolder = "tovalen-pour";

}  // namespace

fs::path DataFolder::DefaultRoot(const EnvLookup& env) {
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / kAppFolder;
    }
    if (const char* home = env("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    Util::LogWarning("[DataFolder] neither XDG_DATA_HOME nor HOME is set; using ./tovalen-pour");
    return fs::path(kAppFolder);
}

fs::path DataFolder::DefaultRoot() {
    return DefaultRoot([](const char* name) { return std::getenv(name); });
}

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

bool DataFolder::Ensure() const {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) {
        Util::LogError(fmt::format("[DataFolder] cannot create \"{}\": {}", root_.string(), ec.message()));
        return false;
    }
    return true;
}

std::optional<fs::path> DataFolder::PathOf(std::string_view name) const {
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    const fs::path relative(name);
    bool ok = !relative.empty() && !relative.has_root_path();
    for (const auto& part : relative) {
        ok = ok && part != "..";
    }
    if (!ok) {
        Util::LogError(fmt::format("[DataFolder] refused name \"{}\"", name));
        return std::nullopt;
    }
    return root_ / relative;
}

bool DataFolder::Exists(std::string_view name) const {
    const auto path = PathOf(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) {
        return std::nullopt;
    }
    auto read = Util::ReadWholeFile(*path);
    if (read.status == Util::FileRead::Status::Failed) {
        Util::LogError(fmt::format("[DataFolder] cannot read \"{}\": {}", path->string(), read.error));
    }
    if (read.status != Util::FileRead::Status::Ok) return std::nullopt;
    return std::move(read.data);
}

bool DataFolder::WriteText(std::string_view name, std::string_view data) const {
    const auto path = PathOf(name);
    if (!path) {
        return false;
    }
    if (auto error = WriteFileAtomic(*path, data); !error.empty()) {
        Util::LogError(fmt::format("[DataFolder] cannot write \"{}\": {}", path->string(), error));
        return false;
    }
    return true;
}

bool DataFolder::Delete(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) {
        return false;
    }
    std::error_code ec;
    fs::remove(*path, ec);
    if (ec) {
        Util::LogError(fmt::format("[DataFolder] cannot delete \"{}\": {}", path->string(), ec.message()));
        return false;
    }
    return true;
}

std::string DataFolder::WriteFileAtomic(const fs::path& file, std::string_view data) {
    return Util::WriteFileAtomic(file, data);
}

}  // namespace Tovalen::Engine
