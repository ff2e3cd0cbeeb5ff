/*
 * Sends real HTTP requests from HttpClient to a small server on the loopback address and checks
 * what reaches the callbacks. Get only queues a request; its callback runs later, while the test
 * alternates Wait and Poll on its own thread, so the captured locals need no locking. The server
 * runs in a second thread that the fixture starts before each test and stops after it.
 */
#include "Tovalen/Engine/Core/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CoreTestSupport.h"

namespace Tovalen::Engine {
namespace {

// Binding to port 0 makes the kernel choose a free port, and getsockname reads back which one. The
// socket is closed again without ever listening, so a connection to that port is refused.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A loopback server in its own thread (the engine itself has none).
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.set_tcp_nodelay(true);
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hi " + req.get_header_value("X-Name"), "text/plain");
        });
        // Answers after 300 ms, well past the 0.1 s timeout used below, and long enough to be
        // unfinished when a client is destroyed at once.
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // Binding happens here and not in the thread, so the port is known before any request is
        // built and connections can be made as soon as the server listens.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and join hang.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
    }
    void TearDown() override {
        // The order matters: the thread leaves listen_after_bind only after stop, so joining first
        // would wait forever.
        server_.stop();
        thread_.join();
    }

    HttpRequest Request(const std::string& path) {
        HttpRequest r;
        r.url = "http://127.0.0.1:" + std::to_string(port_) + path;
        r.noProxy = true;
        return r;
    }
    // Polls until nothing is pending; bounded so a fault cannot hang the run.
    void Drain(HttpClient& client) {
        // The count is read again after each Poll, so requests that a callback adds are waited for
        // too.
        for (int i = 0; i < 2000 && client.PendingCount() > 0; ++i) {
            client.Wait(5);
            client.Poll();
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so callers still
        // check their own results.
        ASSERT_EQ(client.PendingCount(), 0u);
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(HttpClientTest, AnswersErrorsAndFailuresAllReachTheCallback) {
    struct Case {
        std::string path;
        bool ok;
        long status;
        std::string body;
        bool error;
    };
    // A 404 is a complete answer: ok is false but the error text stays empty, which is kept for
    // requests that got no answer. The redirect ends as 200 with the greeting, so the client
    // follows it and sends the X-Name header again.
    const Case cases[] = {
        {"/hello", true, 200, "hi tovalen", false},
        {"/moved", true, 200, "hi tovalen", false},
        {"/missing?key=s3cret", false, 404, "", false},
    };
    HttpClient client;
    CoreTest::LogCapture log;
    for (const auto& c : cases) {
        auto request = Request(c.path);
        request.headers = {"X-Name: tovalen"};
        std::optional<HttpResponse> got;
        client.Get(request, [&](const HttpResponse& r) {
            EXPECT_FALSE(got) << "one callback per request";
            got = r;
        });
        EXPECT_FALSE(got) << "never inside Get";
        Drain(client);
        ASSERT_TRUE(got) << c.path;
        EXPECT_EQ(got->ok, c.ok) << c.path;
        EXPECT_EQ(got->status, c.status) << c.path;
        // The body of the 404 is the server's own choice, so only the bodies of good answers are
        // compared.
        if (c.status == 200) {
            EXPECT_EQ(got->body, c.body);
        }
        EXPECT_EQ(!got->error.empty(), c.error) << c.path;
    }
    // Queries may carry access keys: log lines leave them out.
    EXPECT_TRUE(log.Has("/missing?... answered 404"));
    EXPECT_FALSE(log.Has("s3cret"));
}

TEST_F(HttpClientTest, RefusedTimedOutAndMalformedRequestsFailGracefully) {
    // A port that was just free: nothing listens there.
    const int deadPort = FreePort();

    HttpClient client;
    CoreTest::LogCapture log;
    std::vector<HttpResponse> got;
    auto slow = Request("/slow");
    slow.timeoutSeconds = 0.1;
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(deadPort) + "/";
    refused.noProxy = true;
    HttpRequest malformed;
    malformed.url = "ftp://127.0.0.1/x";
    auto tooLarge = Request("/hello");
    // The answer is "hi " without a name, 3 bytes against a limit of 2.
    tooLarge.maxBodyBytes = 2;
    // All four are queued before the first Poll and may finish in any order, so the checks below
    // ask the same of each: not ok, status 0 and an error text.
    for (const auto& r : {slow, refused, malformed, tooLarge}) {
        client.Get(r, [&](const HttpResponse& response) { got.push_back(response); });
    }
    Drain(client);
    ASSERT_EQ(got.size(), 4u);
    for (const auto& r : got) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(log.Has("/slow failed"));
    EXPECT_TRUE(log.Has("body too large"));
}

TEST_F(HttpClientTest, CancelSilencesARequestAndCallbacksMayChainRequests) {
    HttpClient client;
    int cancelled = 0;
    // Cancelled before the client has had a turn; the counter must still be 0 after the other
    // requests have gone through.
    const auto h = client.Get(Request("/hello"), [&](const HttpResponse&) { ++cancelled; });
    EXPECT_TRUE(client.IsPending(h));
    client.Cancel(h);
    client.Cancel(h);  // stale
    EXPECT_FALSE(client.IsPending(h));

    std::string second;
    client.Get(Request("/hello"), [&](const HttpResponse&) {
        // Adds a request while the client is in the middle of delivering a callback, so its list
        // of requests has to bear growing at that point. The body is "hi " because no X-Name
        // header is sent.
        client.Get(Request("/hello"), [&](const HttpResponse& r) { second = r.body; });
    });
    Drain(client);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(second, "hi ");
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingRequests) {
    int calls = 0;
    {
        HttpClient client;
        client.Get(Request("/slow"), [&](const HttpResponse&) { ++calls; });
        // One turn for the client before it goes. The answer is still about 300 ms away, so the
        // request is dropped while pending and its callback is not run.
        client.Poll();
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Tovalen::Engine
