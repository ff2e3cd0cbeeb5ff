/*
 * Reads whole files and replaces them by rename, so that a reader finds either the old content or
 * the new. A write goes to a temporary file in the target's folder, is synced, and is then renamed
 * over the target; renaming before the sync could leave a short file after a power loss.
 * RemoveStaleTempFiles clears what an interrupted write left behind. A write returns an empty
 * string on success and the error text otherwise.
 */
#include "Tovalen/Plugin/Util/FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Tovalen::Plugin::Util {
namespace fs = std::filesystem;

FileRead ReadWholeFile(const fs::path& path) {
    FileRead result;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // A missing path can set ec as well, so this test must come before the one on ec, or Missing
    // would be reported as an error.
    if (status.type() == fs::file_type::not_found) {
        result.status = FileRead::Status::Missing;
        return result;
    }
    if (ec) {
        result.error = ec.message();
        return result;
    }
    if (!fs::is_regular_file(status)) {
        result.error = "not a regular file";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = std::strerror(errno);
        return result;
    }
    // Read to the end rather than trusting a size taken earlier: the file
    // may change in between.
    constexpr std::size_t kPiece = 64 * 1024;
    const auto hint = fs::file_size(path, ec);
    result.data.reserve(ec ? kPiece : static_cast<std::size_t>(hint));
    std::size_t size = 0;
    while (true) {
        // Grow by one piece, read into it, and count what arrived. A file of 100000 bytes takes
        // 65536 in the first round and 34464 in the second, which hits the end and stops the loop;
        // the resize after it trims the unused tail.
        result.data.resize(size + kPiece);
        in.read(result.data.data() + size, static_cast<std::streamsize>(kPiece));
        size += static_cast<std::size_t>(in.gcount());
        if (!in) {
            break;
        }
    }
    result.data.resize(size);
    // A short last read sets the fail bit too, so eof is what tells a normal end from a failure.
    // Partial data is dropped with the error.
    if (in.bad() || !in.eof()) {
        result.data.clear();
        result.error = "read error";
        return result;
    }
    result.status = FileRead::Status::Ok;
    return result;
}

namespace {

std::string Errno(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Writes all of data to the open descriptor and forces it to the device.
std::string WriteAndSync(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Errno("write");
        }
        // write may take fewer bytes than offered, so the loop goes on with the rest.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd) != 0) {
        return Errno("fsync");
    }
    return {};
}

// Opens a temporary file of its own beside path: the process id and a
// counter keep concurrent writers apart, and O_EXCL | O_NOFOLLOW refuses
// any name that already exists, a planted symlink included.
int OpenUniqueTemp(const fs::path& path, fs::path& temp) {
    static std::atomic<unsigned long> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path;
        temp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// For base "a.json" this accepts "a.json.tmp" and "a.json.12-0.tmp". The + 5 covers the dot and
// ".tmp", so at least one character must stand between them; its content is not checked.
bool IsTempOf(const std::string& name, const std::string& base) {
    if (name == base + ".tmp") {
        return true;
    }
    return name.size() > base.size() + 5 && name.compare(0, base.size() + 1, base + ".") == 0 &&
           name.ends_with(".tmp");
}

}  // namespace

std::string WriteFileAtomic(const fs::path& path, std::string_view data) {
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            return "cannot create folder: " + ec.message();
        }
    }
    fs::path temp;
    const int fd = OpenUniqueTemp(path, temp);
    if (fd < 0) {
        return Errno("open");
    }
    std::string error = WriteAndSync(fd, data);
    // The descriptor is closed even after a failed write, and the first error is the one kept.
    if (::close(fd) != 0 && error.empty()) {
        error = Errno("close");
    }
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Errno("rename");
    }
    if (!error.empty()) {
        fs::remove(temp, ec);
        return error;
    }
    // Make the rename itself durable; a failure here leaves a correct file.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// Call this only while no write to path is in progress, since a temporary still in use matches
// too. Names are collected first so that the folder does not change during the walk.
std::size_t RemoveStaleTempFiles(const fs::path& path) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string base = path.filename().string();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    std::vector<fs::path> stale;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        // Looks at the entry itself, so a symlink is judged and removed as a link and its target
        // stays.
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError || !(fs::is_regular_file(status) || fs::is_symlink(status))) {
            continue;
        }
        if (IsTempOf(it->path().filename().string(), base)) {
            stale.push_back(it->path());
        }
    }
    std::size_t removed = 0;
    for (const fs::path& file : stale) {
        std::error_code removeError;
        removed += fs::remove(file, removeError) ? 1 : 0;
    }
    return removed;
}

}  // namespace Tovalen::Plugin::Util
