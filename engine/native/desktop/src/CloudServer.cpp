#include "Tovalen/Engine/Native/Desktop/CloudServer.h"

#include <httplib.h>

#include <random>
#include <thread>

#include "Tovalen/Engine/Native/Desktop/CloudFolder.h"
#include "Tovalen/Plugin/Util/FileIO.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native::Desktop {

namespace {

std::string RandomToken() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) token += kHex[rd() & 15u];
    return token;
}

}  // namespace

struct CloudServer::Impl {
    explicit Impl(const CloudFolder& f) : folder(f), token(RandomToken()) {}

    const CloudFolder& folder;
    const std::string token;
    httplib::Server server;
    std::thread thread;
    int port = -1;
};

CloudServer::CloudServer(const CloudFolder& folder) : impl_(std::make_unique<Impl>(folder)) {}

CloudServer::~CloudServer() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

bool CloudServer::Start() {
    if (Running()) return true;
    Impl& impl = *impl_;
    impl.server.set_tcp_nodelay(true);  // small answers otherwise wait ~26 ms
    // One request per connection: a kept-alive idle connection would hold
    // the server's stop (and the program's exit) for its 5 s time-out.
    impl.server.set_keep_alive_max_count(1);
    impl.server.Get(R"(/([^/]+)/([^/]+))", [&impl](const httplib::Request& req, httplib::Response& res) {
        const std::optional<std::filesystem::path> file =
            req.matches[1] == impl.token ? impl.folder.ServedFile(req.matches[2].str()) : std::nullopt;
        if (!file) {
            res.status = 404;
            return;
        }
        Plugin::Util::FileRead read = Plugin::Util::ReadWholeFile(*file);
        if (read.status != Plugin::Util::FileRead::Status::Ok) {
            res.status = 404;
            return;
        }
        res.set_content(std::move(read.data), "application/octet-stream");
    });
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) {
        Plugin::Util::LogError("[DesktopSdk] cloud server: cannot bind a loopback port");
        impl.port = -1;
        return false;
    }
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    return true;
}

bool CloudServer::Running() const { return impl_->port > 0; }
int CloudServer::Port() const { return impl_->port; }

std::string CloudServer::UrlFor(std::string_view storedName) const {
    if (!Running()) return {};
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/" + impl_->token + "/" + std::string(storedName);
}

}  // namespace Tovalen::Engine::Native::Desktop
