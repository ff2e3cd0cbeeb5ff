/*
 * Serves the files of a CloudFolder over HTTP on a loopback port, from one background thread that
 * polls its sockets. Start binds the port, makes a wake pipe and then starts the thread, which
 * from there on is the sole user of the connection list, so that list has no lock. A connection
 * passes from reading its request, through sending the answer, to a short wait for the peer to
 * close, and a deadline bounds each phase. The destructor writes a byte to the pipe and joins the
 * thread before the descriptors are closed.
 */
#include "Tovalen/Engine/Native/Desktop/CloudServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "Tovalen/Engine/Native/Desktop/CloudFolder.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native::Desktop {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxRequest = 8192;  // request line and headers
constexpr std::size_t kChunk = 64 * 1024;  // file bytes read per step of an answer

#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;  // a closed peer is an error, not a SIGPIPE
#else
constexpr int kSendFlags = 0;
#endif

// Each digit takes the low four bits of one draw, so the 32 digits can hold up to 128 bits. The
// token becomes the first part of the path in UrlFor, and Answer compares it with what a request
// sends.
std::string RandomToken() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) token += kHex[rd() & 15u];
    return token;
}

// The flags are read first so that those already set on the descriptor stay set.
void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path with %XX decoded; none for a bad escape.
std::optional<std::string> DecodePath(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // Both digits must lie inside the path: "%41" gives 4 * 16 + 1 = 65, an 'A', while "%4" at
        // the end fails the bound and makes the whole path invalid. The second digit is looked at
        // only after the first proved good.
        const int hi = i + 2 < path.size() ? HexDigit(path[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(path[i + 2]) : -1;
        if (lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// The length is that of the body a GET would get, so a HEAD request receives the file's size with
// no bytes after the head. The head announces a close because each connection serves a single
// request.
std::string Head(int status, std::uintmax_t length) {
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    if (status == 200) head += "Content-Type: application/octet-stream\r\n";
    head += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
    return head;
}

// The phase also decides what Loop polls for: room to write during Answer, input in the other two.
enum class Phase { Request, Answer, Closing };

// There is no destructor, so both descriptors must be released through Impl::Close. An fd of -1
// marks a finished entry that waits to be erased.
struct Connection {
    int fd = -1;
    std::string client;  // the peer's address
    Phase phase = Phase::Request;
    Clock::time_point deadline;
    std::string in;
    std::string out;  // the part of the answer ready to send
    int file = -1;    // the body still to read, for a GET
    // Starts as the size given in Content-Length and counts down as the file is read, so a file
    // that grows meanwhile still yields exactly the promised number of bytes.
    std::uintmax_t fileLeft = 0;
};

}  // namespace

struct CloudServer::Impl {
    Impl(const CloudFolder& f, CloudServerDef d) : folder(f), def(d), token(RandomToken()) {}
    // Runs after the body of ~CloudServer has joined the thread, so nothing polls these
    // descriptors any more.
    ~Impl() {
        for (Connection& c : connections) Close(c);
        for (int fd : {listener, wake[0], wake[1]})
            if (fd >= 0) ::close(fd);
    }

    // A negative setting counts as zero: the deadline is then already reached and the connection
    // goes at the next turn of the loop.
    static Clock::duration Seconds(double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(s, 0.0)));
    }

    // Leaves the entry in the list because callers may be iterating over it; Loop erases it later.
    // Setting both descriptors to -1 makes a second call harmless.
    void Close(Connection& c) {
        if (c.fd >= 0) ::close(c.fd);
        if (c.file >= 0) ::close(c.file);
        c.fd = c.file = -1;
    }

    void Loop();
    void Accept(Clock::time_point now);
    // Makes room for one more connection from the client: false when every
    // connection in the way is taking an answer.
    bool MakeRoom(const std::string& client);
    void Read(Connection& c, Clock::time_point now);
    void Answer(Connection& c, Clock::time_point now);
    void Write(Connection& c, Clock::time_point now);

    // Held by reference and used from the server thread, so the folder must outlive the server.
    const CloudFolder& folder;
    const CloudServerDef def;
    const std::string token;
    int listener = -1;
    int wake[2] = {-1, -1};  // a byte on it stops the loop
    std::thread thread;
    // Stays -1 until Start has everything it needs; Running tests this value.
    int port = -1;
    std::list<Connection> connections;  // oldest first
};

CloudServer::CloudServer(const CloudFolder& folder, CloudServerDef def)
    : impl_(std::make_unique<Impl>(folder, def)) {}

CloudServer::~CloudServer() {
    // There is no thread to join if Start was not called or failed. Otherwise the byte ends the
    // poll in Loop, which returns as soon as it sees the pipe readable.
    if (impl_->thread.joinable()) {
        const char byte = 0;
        (void)!::write(impl_->wake[1], &byte, 1);
        impl_->thread.join();
    }
}

bool CloudServer::Start() {
    if (Running()) return true;
    Impl& impl = *impl_;
    // The message is built before the descriptors are closed, as close may change errno. Putting
    // -1 in their place lets Start be tried again and keeps ~Impl from closing them twice.
    auto fail = [&impl](const char* what) {
        Plugin::Util::LogError(std::string("[DesktopSdk] cloud server: ") + what + ": " + std::strerror(errno));
        for (int* fd : {&impl.listener, &impl.wake[0], &impl.wake[1]})
            if (*fd >= 0) ::close(std::exchange(*fd, -1));
        return false;
    };
    impl.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl.listener < 0) return fail("no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then writes the chosen port back into
    // addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(impl.listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(impl.listener, SOMAXCONN) != 0 ||
        ::getsockname(impl.listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return fail("cannot bind a loopback port");
    if (::pipe(impl.wake) != 0) return fail("no pipe");
    // The listener must not block, since Accept calls accept until it fails. Close-on-exec keeps
    // child processes from holding the pipe open.
    for (int fd : {impl.listener, impl.wake[0]}) {
        SetNonBlocking(fd);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ::fcntl(impl.wake[1], F_SETFD, FD_CLOEXEC);
    // Set before the thread starts, so the thread and later callers see the final value.
    impl.port = ntohs(addr.sin_port);
    impl.thread = std::thread([&impl] { impl.Loop(); });
    return true;
}

void CloudServer::Impl::Loop() {
    std::vector<pollfd> fds;
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Past their time: closed, whatever they were doing.
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->deadline <= now || it->fd < 0) {
                Close(*it);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
        // Sleeps until the nearest deadline, but for no more than about a second.
        Clock::time_point next = now + std::chrono::seconds(1);
        fds.assign({{wake[0], POLLIN, 0}, {listener, POLLIN, 0}});
        for (const Connection& c : connections) {
            fds.push_back({c.fd, static_cast<short>(c.phase == Phase::Answer ? POLLOUT : POLLIN), 0});
            next = std::min(next, c.deadline);
        }
        // The cast cuts off fractions, so 250.7 ms becomes 250, and the added one makes it 251.
        // Without it the poll would end just short of the deadline and the loop would spin on
        // waits of zero.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (::poll(fds.data(), fds.size(), static_cast<int>(wait)) < 0 && errno != EINTR) {
            Plugin::Util::LogError(std::string("[DesktopSdk] cloud server stops: ") + std::strerror(errno));
            return;
        }
        if (fds[0].revents) return;
        const Clock::time_point after = Clock::now();
        // Entries 0 and 1 are the pipe and the listener. Nothing has been added to or erased from
        // the list since fds was filled, so the two run in step.
        std::size_t i = 2;
        for (Connection& c : connections) {  // the connections polled, in order; new ones come after
            const short revents = fds[i++].revents;
            if (!revents) continue;
            if (c.phase == Phase::Answer)
                Write(c, after);
            else
                Read(c, after);
        }
        // Comes last because it appends connections that have no entry in fds.
        if (fds[1].revents) Accept(after);
    }
}

void CloudServer::Impl::Accept(Clock::time_point now) {
    for (;;) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &len);
        if (fd < 0) return;  // none left (or out of descriptors: the next poll tries again)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        char text[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        const std::string client = text;
        if (!MakeRoom(client)) {
            ::close(fd);
            continue;
        }
        // On Linux an accepted socket does not take over the listener's non-blocking flag, and one
        // blocking send would hold up every other connection.
        SetNonBlocking(fd);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small answers otherwise wait ~26 ms
        Connection c;
        c.fd = fd;
        c.client = client;
        c.deadline = now + Seconds(def.requestSeconds);
        connections.push_back(std::move(c));
    }
}

bool CloudServer::Impl::MakeRoom(const std::string& client) {
    auto count = [&](bool sameClient) {
        return std::count_if(connections.begin(), connections.end(), [&](const Connection& c) {
            return c.fd >= 0 && (!sameClient || c.client == client);
        });
    };
    // The client's own limit comes first, so a client at its limit gives up one of its own
    // connections. With a limit of 4 and 4 open, the oldest one not taking an answer is closed, 3
    // remain and the loop ends. A limit below 1 counts as 1.
    for (const bool sameClient : {true, false}) {
        const long cap = sameClient ? def.maxPerClient : def.maxConnections;
        while (count(sameClient) >= std::max(cap, 1L)) {
            auto oldest = std::find_if(connections.begin(), connections.end(), [&](const Connection& c) {
                return c.fd >= 0 && c.phase != Phase::Answer && (!sameClient || c.client == client);
            });
            if (oldest == connections.end()) return false;
            Close(*oldest);  // erased at the top of the loop
        }
    }
    return true;
}

void CloudServer::Impl::Read(Connection& c, Clock::time_point now) {
    char buffer[4096];
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {  // the peer is gone (or, closing, has read our answer)
        Close(c);
        return;
    }
    if (c.phase == Phase::Closing) return;  // what a refused request still sends is dropped
    c.in.append(buffer, static_cast<std::size_t>(n));
    // Either a blank line ends the headers or the request has grown too long; Answer then works
    // with what has arrived.
    if (c.in.find("\r\n\r\n") != std::string::npos || c.in.find("\n\n") != std::string::npos ||
        c.in.size() > kMaxRequest)
        Answer(c, now);
}

void CloudServer::Impl::Answer(Connection& c, Clock::time_point now) {
    c.phase = Phase::Answer;
    // Covers the whole answer: progress in Write does not extend it.
    c.deadline = now + Seconds(def.answerSeconds);
    const std::size_t lineEnd = c.in.find('\n');
    // Without a newline, Answer is reached only when more than kMaxRequest bytes have arrived, so
    // a view of that length stays inside the buffer.
    std::string_view line(c.in.data(), std::min(lineEnd, kMaxRequest));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // "METHOD TARGET HTTP/x.y"
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, and the text from 7 on must begin with
    // "HTTP/".
    if (lineEnd == std::string::npos || sp2 == std::string_view::npos || line.substr(sp2 + 1).rfind("HTTP/", 0) != 0) {
        c.out = Head(400, 0);
        return;
    }
    const std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    target = target.substr(0, target.find('?'));
    const bool head = method == "HEAD";
    std::optional<std::filesystem::path> file;
    // The decoded path must be a slash, the token, a slash and at least one more character. With a
    // token of 32 the second slash is at index 33 and the name starts at 34. Another method, a
    // wrong token or an unknown name all end in the same 404.
    if (method == "GET" || head)
        if (const auto path = DecodePath(target); path && path->size() > token.size() + 2 && (*path)[0] == '/' &&
                                                  path->compare(1, token.size(), token) == 0 &&
                                                  (*path)[token.size() + 1] == '/')
            file = folder.ServedFile(std::string_view(*path).substr(token.size() + 2));
    struct stat st{};
    const int fd = file ? ::open(file->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        c.out = Head(404, 0);
        return;
    }
    // The size comes from the open descriptor, so it belongs to the very file that will be read,
    // even if the name is given to another one meanwhile.
    c.out = Head(200, static_cast<std::uintmax_t>(st.st_size));
    if (head) {
        ::close(fd);
        return;
    }
    // The connection owns the descriptor from here on, and Close releases it.
    c.file = fd;
    c.fileLeft = static_cast<std::uintmax_t>(st.st_size);
}

void CloudServer::Impl::Write(Connection& c, Clock::time_point now) {
    // The file is read only when out is empty, so the head goes first and a partly sent chunk is
    // finished before the next. A file of 150000 bytes is read in steps of up to 65536, 65536 and
    // 18928. One step per poll lets other connections take their turn.
    if (c.out.empty() && c.file >= 0 && c.fileLeft > 0) {
        c.out.resize(std::min<std::uintmax_t>(kChunk, c.fileLeft));
        const ssize_t n = ::read(c.file, c.out.data(), c.out.size());
        if (n <= 0) {  // the file shrank under us: the answer cannot be finished
            Close(c);
            return;
        }
        c.out.resize(static_cast<std::size_t>(n));
        c.fileLeft -= static_cast<std::uintmax_t>(n);
    }
    if (!c.out.empty()) {
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), kSendFlags);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (n <= 0) {
            Close(c);
            return;
        }
        c.out.erase(0, static_cast<std::size_t>(n));
    }
    if (!c.out.empty() || (c.file >= 0 && c.fileLeft > 0)) return;
    // All sent. Closing at once with unread request bytes (a POST's body)
    // would reset the connection before the client reads the answer: end
    // our side and wait for the client's end, briefly.
    ::shutdown(c.fd, SHUT_WR);
    c.phase = Phase::Closing;
    // The smaller of the two, so the wait cannot outlast the deadline set in Answer.
    c.deadline = std::min(c.deadline, now + std::chrono::seconds(1));
}

bool CloudServer::Running() const { return impl_->port > 0; }
int CloudServer::Port() const { return impl_->port; }

// The name is put in unescaped, while Answer decodes %XX and cuts at '?', so it must be in a form
// that needs no escaping.
std::string CloudServer::UrlFor(std::string_view storedName) const {
    if (!Running()) return {};
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/" + impl_->token + "/" + std::string(storedName);
}

}  // namespace Tovalen::Engine::Native::Desktop
