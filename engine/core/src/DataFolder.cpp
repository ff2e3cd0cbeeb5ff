/*
 * Finds and manages the folder that holds the game's data. DefaultRoot picks the place from the
 * environment, Ensure creates it, and the calls that take a file name pass it through PathOf, so a
 * refused name fails before the disk is touched. Lock marks the folder as in use by this process;
 * the DataFolderLock it hands back owns the descriptor, and the lock lasts as long as that object
 * does.
 */
#include "Tovalen/Engine/Core/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#define TOVALEN_HAS_FLOCK 1
#endif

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
    // A relative XDG_DATA_HOME is skipped, since it would change meaning with the working
    // directory. With "data" there and HOME at "/home/u", the result is
    // "/home/u/.local/share/tovalen-pour".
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
    // The return value is false for a folder that already exists, so only the error code tells a
    // failure. Calling Ensure again is therefore harmless.
    fs::create_directories(root_, ec);
    if (ec) {
        Util::LogError(fmt::format("[DataFolder] cannot create \"{}\": {}", root_.string(), ec.message()));
        return false;
    }
    return true;
}

std::optional<fs::path> DataFolder::PathOf(std::string_view name) const {
    // Joining an absolute path to root_ would replace root_ altogether, so leading slashes go
    // first: "/a/b" and "a/b" name the same file.
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    const fs::path relative(name);
    bool ok = !relative.empty() && !relative.has_root_path();
    // Compares whole path components: "a/../b" is refused even though it would end inside the
    // folder, while "a..b" is an ordinary name. An empty name, or one of slashes only, has already
    // failed the test above.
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
    // A directory of that name counts as absent, and a file system error gives false without a log
    // line.
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) {
        return std::nullopt;
    }
    auto read = Util::ReadWholeFile(*path);
    // Only Failed is logged; another status that is not Ok gives nullopt quietly.
    if (read.status == Util::FileRead::Status::Failed) {
        Util::LogError(fmt::format("[DataFolder] cannot read \"{}\": {}", path->string(), read.error));
    }
    if (read.status != Util::FileRead::Status::Ok) return std::nullopt;
    // A member of a local is not moved implicitly, so without std::move the whole text would be
    // copied.
    return std::move(read.data);
}

bool DataFolder::WriteText(std::string_view name, std::string_view data) const {
    const auto path = PathOf(name);
    if (!path) {
        return false;
    }
    // The error text doubles as the result: empty means written.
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
    // Removing a file that does not exist sets no error, so Delete reports true for it.
    fs::remove(*path, ec);
    if (ec) {
        Util::LogError(fmt::format("[DataFolder] cannot delete \"{}\": {}", path->string(), ec.message()));
        return false;
    }
    return true;
}

DataFolderLock::~DataFolderLock() {
#ifdef TOVALEN_HAS_FLOCK
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
#endif
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // The old descriptor moves into a local and is closed at the end of this block, once the
        // new one is in place. The self test matters, since otherwise the object would close its
        // own lock.
        DataFolderLock old(std::move(*this));
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// Does not wait for the lock. Held comes with the lock object, Busy means another holder has it,
// and other failures carry a message only. The folder must exist by now, because open creates the
// file but not its parents.
DataFolder::LockResult DataFolder::Lock() const {
    LockResult result;
    const fs::path file = root_ / kLockFile;
#ifdef TOVALEN_HAS_FLOCK
    // An flock lock belongs to the open file, which child processes share. Without O_CLOEXEC a
    // program started from here could keep the lock after this process has ended.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.message = fmt::format("cannot open the lock file \"{}\": {}", file.string(), std::strerror(errno));
        Util::LogError("[DataFolder] " + result.message + "; running without the lock");
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char holder[32] = {};
            const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
            // A failed or empty read leaves pid empty, and the message then leaves out the
            // process.
            std::string pid(holder, n > 0 ? static_cast<std::size_t>(n) : 0);
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            result.status = LockStatus::Busy;
            result.message = fmt::format("the data folder \"{}\" is in use by another tovalen-pour{}", root_.string(),
                                         pid.empty() ? "" : " (process " + pid + ")");
        } else {
            result.message = fmt::format("cannot lock \"{}\": {}", file.string(), std::strerror(error));
            Util::LogError("[DataFolder] " + result.message + "; running without the lock");
        }
        ::close(fd);
        return result;
    }
    // Ours: leave our id for whoever is refused next.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The file outlives its runs, so it is emptied first: writing "678\n" over "12345\n" would
    // otherwise leave a stray "5" line behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the id; a refused second run just cannot name us.
    }
    result.status = LockStatus::Held;
    // The descriptor passes to the lock object and must stay open; closing it here would give up
    // the lock.
    result.lock = DataFolderLock(fd);
#else
    result.message = "no file locks on this platform";
    Util::LogError("[DataFolder] " + result.message + "; running without the lock on " + file.string());
#endif
    return result;
}

std::string DataFolder::WriteFileAtomic(const fs::path& file, std::string_view data) {
    return Util::WriteFileAtomic(file, data);
}

}  // namespace Tovalen::Engine
