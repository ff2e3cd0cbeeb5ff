#pragma once
// Cloud files kept in a local folder (<data>/cloud), each with a metadata
// side file (<data>/cloud/.meta/<stored>.json).
//
// A cloud name is one or more plain segments joined by '/' ("player3f9a/
// AllModInfo"): letters, digits, '.', '_' and '-', no "." segment, no ".."
// anywhere, at most 200 characters. It is stored flat, segments joined by
// '~' (which no segment may hold), so the folder has no sub-folders to
// climb through and the loopback server can refuse every name with a
// separator.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine::Native::Desktop {

class CloudFolder {
public:
    // dataRoot: the data folder; uploads are read only from inside it.
    explicit CloudFolder(std::filesystem::path dataRoot);

    // The flat file name of a cloud name, or none when the name is refused.
    static std::optional<std::string> StoredName(std::string_view cloudName);
    // True for a flat name the server may serve: plain characters and '~',
    // not starting with '.', no separators.
    static bool IsServableName(std::string_view storedName);

    // Copies the local file in and writes its metadata ("Level" and the
    // caller's keys, plus "Size" and "UpdatedAt"). The reason on failure.
    std::string Upload(std::string_view cloudName, const std::filesystem::path& localFile,
                       const Plugin::Json::JObject* metadata, int64_t nowSeconds);
    // The metadata object, or null when the file or its metadata is missing.
    Plugin::Json::JObjectPtr Metadata(std::string_view cloudName) const;
    bool Exists(std::string_view cloudName) const;
    // True when the file is gone afterwards; false for a refused name.
    bool Delete(std::string_view cloudName);

    // The file behind a servable flat name, when it exists.
    std::optional<std::filesystem::path> ServedFile(std::string_view storedName) const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path MetaFile(const std::string& stored) const;

    std::filesystem::path dataRoot_;
    std::filesystem::path folder_;
};

}  // namespace Tovalen::Engine::Native::Desktop
