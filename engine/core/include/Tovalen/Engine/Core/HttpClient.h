#pragma once
// HTTP GET with a completion callback, on libcurl's multi interface and
// without threads: Poll() (the app loop calls it once per frame) moves the
// transfers on and delivers finished ones on the main thread.
//
// Every request ends in exactly one callback, unless it is cancelled (or
// the client destroyed) first: then it ends in none. Failures (refused,
// unknown host, time-out) arrive as status 0 and an error text; an HTTP
// error status (404, 500) is a completed request with that status, and
// `ok` is true only for 2xx. Callbacks may start and cancel requests.
// Log lines name a request by its URL without the query, the fragment and
// any user information, which may carry access keys.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tovalen/Engine/Core/Handle.h"

namespace Tovalen::Engine {

struct HttpTag;
using HttpHandle = Handle<HttpTag>;

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    double timeoutSeconds = 10;        // whole transfer, connect included
    bool followRedirects = true;
    // Bypass proxies (loopback tests, or a proxy that must not be used).
    bool noProxy = false;
    // A longer body fails the request ("body too large").
    std::size_t maxBodyBytes = 16u << 20;
};

struct HttpResponse {
    bool ok = false;      // a 2xx answer arrived
    long status = 0;      // 0 when no answer arrived
    std::string body;
    std::string error;    // empty on an answer, the failure otherwise
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; it makes progress in Poll(). A request that cannot
    // even start reports its failure in the next Poll(), never inside Get.
    HttpHandle Get(HttpRequest request, Callback done);
    // The callback will not run; a stale handle is ignored.
    void Cancel(HttpHandle handle);
    bool IsPending(HttpHandle handle) const;
    std::size_t PendingCount() const;

    // Non-blocking: moves transfers on and runs the callbacks of finished ones.
    void Poll();
    // Blocks up to maxMilliseconds for network activity (headless runs and
    // tests that would otherwise spin); does not run callbacks.
    void Wait(int maxMilliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tovalen::Engine
