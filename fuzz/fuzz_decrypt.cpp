// Arbitrary bytes as encrypted text, through both decryption forms with the
// shipped key. Decryption must never throw or crash, both forms must agree,
// and a success must be a plaintext that encrypts and decrypts back to
// itself (no trailing zero byte survives decryption).

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Util/Log.h"

using namespace Tovalen::Plugin;
using Security::AESUtil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Util::SetLogSink([](Util::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    static const std::string key = Security::AESKey::DefaultKey();
    static const std::string iv = Security::AESKey::DefaultIV();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto plain = AESUtil::DefaultDecrypt(text);
    const auto bytes = AESUtil::Decrypt(std::span<const std::uint8_t>(data, size), key, iv);
    if (plain.has_value() != bytes.has_value()) {
        std::abort();
    }
    if (!plain) {
        return 0;
    }
    if (plain->empty() || plain->back() == '\0' || std::string(bytes->begin(), bytes->end()) != *plain) {
        std::abort();
    }
    const std::string again = AESUtil::Encrypt(*plain, key, iv);
    if (AESUtil::Decrypt(again, key, iv) != *plain || again.size() > size) {
        std::abort();
    }
    return 0;
}
