// tovalen-save: reads, writes and checks the game's save files.
//
//   tovalen-save compact            JSON on stdin -> compact JSON on stdout
//   tovalen-save decode FILE        save file (sealed, older encrypted or plain) -> compact JSON
//   tovalen-save encode             JSON on stdin -> sealed archive text
//   --key K --iv V                  use this key / IV instead of the settings asset
//
// Exit status 0 on success, 1 when the input cannot be read, 2 on bad usage.
// A file is read as the game reads it (ArchiveSeal): a sealed text must
// pass its integrity check, text that begins with "{" or ends with "}" is
// plain JSON, any other text is an older unsealed cipher text; so what this
// tool accepts is exactly what the game accepts. `encode` prints no trailing line
// break, so its output can be written to a save file as it stands.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESKeyError.h"
#include "Tovalen/Plugin/Security/ArchiveSeal.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace {

using namespace Tovalen::Plugin;

constexpr const char* kUsage =
    "usage: tovalen-save [--key K --iv V] compact\n"
    "       tovalen-save [--key K --iv V] decode FILE\n"
    "       tovalen-save [--key K --iv V] encode\n"
    "\n"
    "  compact   read JSON on standard input, print its compact form\n"
    "  decode    print the compact JSON of a save file (its integrity checked)\n"
    "  encode    read JSON on standard input, print the sealed save text\n"
    "  --key K   cipher key (16, 24 or 32 bytes) in place of the settings asset\n"
    "  --iv V    cipher IV (16 bytes) in place of the settings asset\n";

int Fail(const std::string& message) {
    std::cerr << "tovalen-save: " << message << "\n";
    return 1;
}

std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parses text as the game's reader does; the error message, or the root.
Json::JTokenPtr ParseOrReport(const std::string& text, std::string& error) {
    try {
        auto root = Json::JToken::Parse(text);
        if (!root) error = "no JSON document (the text is empty)";
        return root;
    } catch (const Json::JsonException& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> key, iv;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if ((a == "--key" || a == "--iv") && i + 1 < argc) {
            (a == "--key" ? key : iv) = argv[++i];
        } else if (a == "--key" || a == "--iv") {
            std::cerr << "tovalen-save: " << a << " needs a value\n" << kUsage;
            return 2;
        } else {
            args.push_back(std::move(a));
        }
    }
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    // Decryption failures are reported once, by this tool, with the reason.
    std::string cipherError;
    Util::SetLogSink([&](Util::LogLevel level, std::string_view line) {
        if (level == Util::LogLevel::Error) cipherError = std::string(line);
    });

    const std::string& command = args[0];
    try {
        if (key || iv) {
            Security::AESKey::Override(Security::AESKey::DEFAULT_NAME,
                                       key ? *key : Security::AESKey::DefaultKey(),
                                       iv ? *iv : Security::AESKey::DefaultIV());
        }

        if (command == "compact" && args.size() == 1) {
            std::string error;
            auto root = ParseOrReport(ReadAll(std::cin), error);
            if (!root) return Fail(error);
            std::cout << root->ToString() << "\n";
            return 0;
        }

        if (command == "decode" && args.size() == 2) {
            // A folder or an unreadable file is a reason, not an exception.
            Util::FileRead read = Util::ReadWholeFile(args[1]);
            if (read.status != Util::FileRead::Status::Ok)
                return Fail("cannot read " + args[1] + ": " +
                            (read.status == Util::FileRead::Status::Missing ? "no such file" : read.error));
            Security::ArchiveSeal::Opened opened = Security::ArchiveSeal::DefaultOpen(std::move(read.data));
            if (!opened.text) {
                return Fail(args[1] + ": " + opened.error +
                            (cipherError.empty() ? std::string() : " (" + cipherError + ")"));
            }
            const std::string text = std::move(*opened.text);
            std::string error;
            auto root = ParseOrReport(text, error);
            if (!root) return Fail(args[1] + ": " + error);
            std::cout << root->ToString() << "\n";
            return 0;
        }

        if (command == "encode" && args.size() == 1) {
            std::string error;
            auto root = ParseOrReport(ReadAll(std::cin), error);
            if (!root) return Fail(error);
            std::cout << Security::ArchiveSeal::DefaultSeal(root->ToString());
            return 0;
        }
    } catch (const Security::AESKeyError& e) {
        return Fail(e.what());
    }

    std::cerr << kUsage;
    return 2;
}
