#include "Tovalen/Plugin/Util/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Tovalen::Plugin::Util {
namespace fs = std::filesystem;

FileRead ReadWholeFile(const fs::path& path) {
    FileRead result;
    std::error_code ec;
    const auto status = fs::status(path, ec);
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
        result.data.resize(size + kPiece);
        in.read(result.data.data() + size, static_cast<std::streamsize>(kPiece));
        size += static_cast<std::size_t>(in.gcount());
        if (!in) {
            break;
        }
    }
    result.data.resize(size);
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
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd) != 0) {
        return Errno("fsync");
    }
    return {};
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
    fs::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Errno("open");
    }
    std::string error = WriteAndSync(fd, data);
    if (::close(fd) != 0 && error.empty()) {
        error = Errno("close");
    }
    if (error.empty()) {
        fs::rename(temp, path, ec);
        if (ec) {
            error = "rename: " + ec.message();
        }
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

}  // namespace Tovalen::Plugin::Util
