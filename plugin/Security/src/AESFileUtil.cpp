/*
 * Stores and loads whole files whose content is the Base64 text made by AESUtil. Reads pass the
 * content from ReadFile to AESUtil::Decrypt; writes run AESUtil::Encrypt first and hand the result
 * to WriteFile. File errors are logged here and come back as none or false, while AESUtil logs the
 * decryption failures itself.
 */
#include "Tovalen/Plugin/Security/AESFileUtil.h"

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Plugin::Security {
namespace {

// The file's content, or none with the reason logged.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    auto read = Util::ReadWholeFile(path);
    if (read.status != Util::FileRead::Status::Ok) {
        Util::LogError(fmt::format("[AESFileUtil] cannot read \"{}\": {}", path.string(),
                                   read.status == Util::FileRead::Status::Missing ? "no such file" : read.error));
        return std::nullopt;
    }
    // The explicit move is needed: read.data is a member, so a plain return would copy the
    // content.
    return std::move(read.data);
}

bool WriteFile(const std::filesystem::path& path, std::string_view data) {
    if (auto error = Util::WriteFileAtomic(path, data); !error.empty()) {
        Util::LogError(fmt::format("[AESFileUtil] cannot write \"{}\": {}", path.string(), error));
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> AESFileUtil::ReadAllText(const std::filesystem::path& path, std::string_view key,
                                                    std::string_view iv) {
    const auto data = ReadFile(path);
    return data ? AESUtil::Decrypt(*data, key, iv) : std::nullopt;
}

std::optional<Bytes> AESFileUtil::ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                                               std::string_view iv) {
    const auto data = ReadFile(path);
    if (!data) {
        return std::nullopt;
    }
    // The content is still Base64 text; viewing its chars as bytes selects the Decrypt overload
    // that answers Bytes.
    return AESUtil::Decrypt(std::span(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()), key, iv);
}

bool AESFileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                               std::string_view iv) {
    // Encrypt finishes before WriteFile is entered, so an AESKeyError leaves the old file as it
    // was. Empty text gives an empty file, which reads back as none.
    return WriteFile(path, AESUtil::Encrypt(text, key, iv));
}

bool AESFileUtil::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                std::string_view key, std::string_view iv) {
    const Bytes text = AESUtil::Encrypt(bytes, key, iv);
    return WriteFile(path, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace Tovalen::Plugin::Security
