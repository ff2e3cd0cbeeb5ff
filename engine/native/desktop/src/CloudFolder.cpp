/*
 * Keeps cloud files flat in the data root's "cloud" folder, each with a JSON side file under
 * ".meta". Upload, Metadata, Exists and Delete take cloud names and turn them into flat names
 * through StoredName; ServedFile takes a flat name and checks it with IsServableName. The object
 * holds only paths, so answers reflect the disk at the moment of the call.
 */
#include "Tovalen/Engine/Native/Desktop/CloudFolder.h"

#include <system_error>

#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native::Desktop {
namespace fs = std::filesystem;
namespace Json = Plugin::Json;
namespace Util = Plugin::Util;

namespace {

constexpr std::size_t kMaxName = 200;
// What the game's HTTP client accepts as a download (HttpRequest::maxBodyBytes).
constexpr std::uintmax_t kMaxFile = 16u << 20;

bool PlainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Is `inner` inside `outer` once both are resolved (symbolic links included)?
bool IsInside(const fs::path& outer, const fs::path& inner) {
    std::error_code ec;
    // weakly_canonical accepts a path whose tail does not exist, so a missing file can pass here
    // and fail at Upload's read. A path that cannot be resolved counts as outside.
    const fs::path a = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    auto ai = a.begin(), bi = b.begin();
    for (; ai != a.end(); ++ai, ++bi) {
        if (ai->empty()) continue;  // the trailing separator of a folder path
        if (bi == b.end() || *ai != *bi) return false;
    }
    return bi != b.end();
}

}  // namespace

// folder_ is built from the member because the parameter has been moved from; dataRoot_ must stay
// declared before folder_.
CloudFolder::CloudFolder(fs::path dataRoot) : dataRoot_(std::move(dataRoot)), folder_(dataRoot_ / "cloud") {}

std::optional<std::string> CloudFolder::StoredName(std::string_view cloudName) {
    if (cloudName.empty() || cloudName.size() > kMaxName) return std::nullopt;
    std::string stored;
    std::size_t start = 0;
    // The <= gives a trailing '/' one more, empty segment: for "a/" start reaches 2, the size, and
    // the name is refused. For "a/b" the last end is 3, start becomes 4 and the loop stops with
    // "a~b".
    while (start <= cloudName.size()) {
        const std::size_t end = std::min(cloudName.find('/', start), cloudName.size());
        const std::string_view segment = cloudName.substr(start, end - start);
        // ".." anywhere, not only as a whole segment: the server refuses it as well.
        if (segment.empty() || segment == "." || segment.find("..") != std::string_view::npos) return std::nullopt;
        for (char c : segment)
            if (!PlainChar(c)) return std::nullopt;
        if (!stored.empty()) stored += '~';
        stored += segment;
        start = end + 1;
    }
    if (stored.front() == '.') return std::nullopt;  // hidden names stay the folder's own
    return stored;
}

// Names made by StoredName pass here: one '~' replaces one '/', so the length is unchanged and the
// same limit holds.
bool CloudFolder::IsServableName(std::string_view storedName) {
    if (storedName.empty() || storedName.size() > kMaxName || storedName.front() == '.') return false;
    if (storedName.find("..") != std::string_view::npos) return false;
    for (char c : storedName)
        if (!PlainChar(c) && c != '~') return false;
    return true;
}

fs::path CloudFolder::MetaFile(const std::string& stored) const { return folder_ / ".meta" / (stored + ".json"); }

std::string CloudFolder::Upload(std::string_view cloudName, const fs::path& localFile, const Json::JObject* metadata,
                                int64_t nowSeconds) {
    const auto stored = StoredName(cloudName);
    if (!stored) return "refused cloud name '" + std::string(cloudName) + "'";
    if (!IsInside(dataRoot_, localFile)) return "the local file is outside the data folder: " + localFile.string();
    std::error_code sizeEc;
    // When the size cannot be had this check is skipped and the read below reports the failure.
    // Exactly 16777216 bytes still passes.
    if (const std::uintmax_t size = fs::file_size(localFile, sizeEc); !sizeEc && size > kMaxFile)
        return localFile.string() + " is larger than 16 MB";
    const Util::FileRead read = Util::ReadWholeFile(localFile);
    if (read.status != Util::FileRead::Status::Ok)
        return "cannot read " + localFile.string() + (read.error.empty() ? "" : ": " + read.error);
    // WriteFileAtomic returns an error text, empty on success. The side file is written only once
    // the file itself is in place.
    if (std::string e = Util::WriteFileAtomic(folder_ / *stored, read.data); !e.empty()) return e;
    Json::JObjectPtr meta = metadata ? metadata->CopyObject() : Json::JObject::New();
    // Counts the bytes actually read, not the size seen earlier.
    meta->Set("Size", static_cast<int64_t>(read.data.size()));
    meta->Set("UpdatedAt", nowSeconds);
    return Util::WriteFileAtomic(MetaFile(*stored), meta->ToString());
}

Json::JObjectPtr CloudFolder::Metadata(std::string_view cloudName) const {
    const auto stored = StoredName(cloudName);
    // A side file left without its cloud file gives no metadata.
    if (!stored || !Exists(cloudName)) return nullptr;
    const Util::FileRead read = Util::ReadWholeFile(MetaFile(*stored));
    if (read.status != Util::FileRead::Status::Ok) return nullptr;
    try {
        return Json::JObject::Parse(read.data);
    } catch (const std::exception& e) {
        Util::LogError("[DesktopSdk] cloud metadata of " + *stored + " is damaged: " + e.what());
        return nullptr;
    }
}

bool CloudFolder::Exists(std::string_view cloudName) const {
    const auto stored = StoredName(cloudName);
    std::error_code ec;
    return stored && fs::is_regular_file(folder_ / *stored, ec);
}

bool CloudFolder::Delete(std::string_view cloudName) {
    const auto stored = StoredName(cloudName);
    if (!stored) return false;
    std::error_code ec;
    fs::remove(folder_ / *stored, ec);
    std::error_code metaEc;
    fs::remove(MetaFile(*stored), metaEc);
    // Only the cloud file decides the result, so deleting a name that was not stored also gives
    // true.
    return !fs::exists(folder_ / *stored, metaEc);
}

std::optional<fs::path> CloudFolder::ServedFile(std::string_view storedName) const {
    if (!IsServableName(storedName)) return std::nullopt;
    const fs::path file = folder_ / std::string(storedName);
    std::error_code ec;
    // symlink_status looks at the link itself while Exists follows it, so a linked file can exist
    // there and still not be served.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;  // no links out of the folder
    return file;
}

}  // namespace Tovalen::Engine::Native::Desktop
