#pragma once
// The persistent data folder: saved state, preferences, cloud-file copies.
//
// Names are relative to the folder; a leading '/' is accepted and ignored
// ("/AllModInfo" is the file AllModInfo in the folder), sub-folders are
// fine ("42/AllModInfo"), but a name that climbs out ("..") or is empty is
// refused with a log line. Writes are atomic: "<file>.tmp" in the same
// folder, flushed to the device, then renamed over the file, so a crash
// leaves the old contents or the new, never a torn file. Missing parent
// folders are created.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tovalen::Engine {

// The data folder held by this process alone: an exclusive advisory lock
// (flock) on the folder's lock file, released when the object goes or the
// process ends, however it ends. Two game processes on one folder would
// each save over what the other saved; the second one is refused instead.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    friend class DataFolder;
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

class DataFolder {
public:
    using EnvLookup = std::function<const char*(const char* name)>;

    // The desktop default: $XDG_DATA_HOME/tovalen-pour, else
    // $HOME/.local/share/tovalen-pour, else ./tovalen-pour (logged).
    // Relative XDG_DATA_HOME values are ignored, as the XDG rules say.
    static std::filesystem::path DefaultRoot(const EnvLookup& env);
    static std::filesystem::path DefaultRoot();  // from the process environment

    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // Creates the folder; false (logged) when it cannot.
    bool Ensure() const;

    // The full path of a name, or none for a refused name.
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // The whole file, or none when missing or unreadable (unreadable is logged).
    std::optional<std::string> ReadText(std::string_view name) const;
    bool WriteText(std::string_view name, std::string_view data) const;
    // True when the file is gone afterwards (also when it never existed).
    bool Delete(std::string_view name) const;

    // The lock file's name in the folder; it holds the holder's process id.
    static constexpr const char* kLockFile = "tovalen-pour.lock";
    enum class LockStatus {
        Held,         // ours until the lock object goes
        Busy,         // another process holds the folder
        Unsupported,  // the folder's file system (or the platform) has no locks: not held, logged
    };
    struct LockResult {
        LockStatus status = LockStatus::Unsupported;
        DataFolderLock lock;
        std::string message;  // why it is not held, naming the folder (and the holder's id when known)
    };
    // Takes the folder for this process alone, without waiting; the folder
    // must exist (Ensure). A lock file that cannot be opened is Unsupported.
    LockResult Lock() const;

    // The atomic write itself, for any path; the error text, empty on success.
    static std::string WriteFileAtomic(const std::filesystem::path& file, std::string_view data);

private:
    std::filesystem::path root_;
};

}  // namespace Tovalen::Engine
