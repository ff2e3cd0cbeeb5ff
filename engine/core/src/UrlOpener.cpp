/*
 * Hands web and mail addresses to the desktop's xdg-open program in a process of its own. Open
 * filters the text through IsAllowed, then calls launcher_, which the constructor points at
 * SpawnDetached. Started process ids go into one static list shared by all UrlOpener objects;
 * ReapChildren drops the ended ones before each spawn and on destruction.
 */
#include "Tovalen/Engine/Core/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/Log.h"

extern char** environ;

namespace Tovalen::Engine {
namespace Util = Plugin::Util;

namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

UrlOpener::UrlOpener() : launcher_(&UrlOpener::SpawnDetached) {}

UrlOpener::~UrlOpener() { ReapChildren(); }

bool UrlOpener::IsAllowed(std::string_view url) {
    const bool scheme = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
                        StartsWithNoCase(url, "mailto:");
    // A NUL counts as a control character, so c_str() in SpawnDetached cannot cut an accepted
    // address short.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
    return scheme && clean;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        // Only the start is logged, control characters masked: a refused
        // URL may be long or hostile.
        std::string shown(url.substr(0, 64));
        for (char& c : shown) {
            if (std::iscntrl(static_cast<unsigned char>(c))) {
                c = '?';
            }
        }
        Util::LogError(fmt::format("[UrlOpener] refused \"{}\": only http, https and mailto are opened", shown));
        return false;
    }
    if (!launcher_ || !launcher_({"xdg-open", std::string(url)})) {
        Util::LogError(fmt::format("[UrlOpener] cannot open \"{}\"", url));
        return false;
    }
    return true;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    ReapChildren();
    if (argv.empty()) {
        return false;
    }
    // These pointers borrow argv's strings, which outlive the call; the list must end with a null
    // pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // Returns without waiting for the child to finish, so success means only that it started.
    // Errors come back as the return value, not in errno, hence strerror(rc).
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Util::LogError(fmt::format("[UrlOpener] cannot start {}: {}", argv[0], std::strerror(rc)));
        return false;
    }
    Children().push_back(pid);
    return true;
}

void UrlOpener::ReapChildren() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // With WNOHANG a child still running gives 0 and stays listed for a later pass. ECHILD
        // means there is nothing left to wait for, so the id is dropped too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace Tovalen::Engine
