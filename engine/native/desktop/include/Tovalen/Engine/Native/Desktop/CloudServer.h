#pragma once
// Serves the cloud folder's files over HTTP on the loopback interface, so
// the game downloads them exactly as it would from a storage service.
//
// Binds 127.0.0.1 only, on a free port. Addresses carry a random token
// chosen per run (http://127.0.0.1:PORT/<token>/<stored name>): another
// local program cannot guess its way to the player's files. Only GET and
// HEAD of a servable flat name (CloudFolder::IsServableName) that is a
// regular file are answered (HEAD: the same head, no body); everything else
// is 404. One request per connection. The server runs on its own thread
// and only reads files; the game side never waits for it.
//
// Other programs on the machine can reach the port, so no connection may
// starve the game's downloads: one thread watches every connection and a
// connection holds nothing but its socket until its whole request is in.
// A request must arrive within CloudServerDef::requestSeconds of the
// connection's opening and an answer be taken within answerSeconds, else
// the connection is closed; one client address keeps at most maxPerClient
// connections open, and the whole server maxConnections. A new connection
// beyond either cap closes the oldest one still sending its request (idle
// or trickling), so a fresh request always gets in; when every connection
// is taking an answer, the new one is closed instead.

#include <memory>
#include <string>
#include <string_view>

namespace Tovalen::Engine::Native::Desktop {

class CloudFolder;

struct CloudServerDef {
    double requestSeconds = 5;   // from the connection's opening to its request's end
    double answerSeconds = 60;   // for the whole answer to be taken (16 MB on loopback: milliseconds)
    int maxPerClient = 16;       // connections open at once from one address
    int maxConnections = 128;    // connections open at once in all
};

class CloudServer {
public:
    explicit CloudServer(const CloudFolder& folder, CloudServerDef def = {});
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
