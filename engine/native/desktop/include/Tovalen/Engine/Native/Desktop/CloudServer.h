#pragma once
// Serves the cloud folder's files over HTTP on the loopback interface, so
// the game downloads them exactly as it would from a storage service.
//
// Binds 127.0.0.1 only, on a free port. Addresses carry a random token
// chosen per run (http://127.0.0.1:PORT/<token>/<stored name>): another
// local program cannot guess its way to the player's files. Only GET of a
// servable flat name (CloudFolder::IsServableName) that is a regular file
// is answered; everything else is 404. The server runs on its own thread
// and only reads files; the game side never waits for it.

#include <memory>
#include <string>
#include <string_view>

namespace Tovalen::Engine::Native::Desktop {

class CloudFolder;

class CloudServer {
public:
    explicit CloudServer(const CloudFolder& folder);
    ~CloudServer();  // stops and joins the thread
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Binds and starts listening; false (logged) when no port could be bound.
    bool Start();
    bool Running() const;
    int Port() const;
    // The address of a flat name (empty when the server is not running).
    std::string UrlFor(std::string_view storedName) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tovalen::Engine::Native::Desktop
