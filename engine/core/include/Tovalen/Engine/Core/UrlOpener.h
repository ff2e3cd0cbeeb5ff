#pragma once
// Opens a URL in the system's handler (browser, mail program).
//
// Only http, https and mailto URLs are opened; anything else is refused
// with a log line. On desktop the launcher runs `xdg-open URL` with the URL
// as one argument, spawned directly (posix_spawnp), never through a shell.
// Tests and headless runs install their own launcher, which receives the
// argument vector instead.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovalen::Engine {

class UrlOpener {
public:
    // argv[0] is the program; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    UrlOpener();  // the desktop launcher
    explicit UrlOpener(Launcher launcher) : launcher_(std::move(launcher)) {}
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // True when the handler was started.
    bool Open(std::string_view url);

    // http:, https: or mailto: (any letter case) and no control characters.
    static bool IsAllowed(std::string_view url);

    // The desktop launcher: posix_spawnp, no shell; children are reaped
    // later without blocking.
    static bool SpawnDetached(const std::vector<std::string>& argv);
    // Reaps finished children of SpawnDetached without waiting.
    static void ReapChildren();

private:
    Launcher launcher_;
};

}  // namespace Tovalen::Engine
