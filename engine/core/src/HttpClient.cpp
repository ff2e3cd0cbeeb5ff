/*
 * Runs HTTP GET requests on the caller's thread through one curl multi handle. Get only queues a
 * transfer and returns its handle; Poll moves the transfers along and calls the callbacks of those
 * that have ended, so nothing proceeds or completes unless Poll is called regularly. A request
 * that could not start is reported the same way, by the next Poll. Cancel drops a transfer without
 * calling its callback.
 */
#include "Tovalen/Engine/Core/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <fmt/format.h>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {
namespace Util = Plugin::Util;

namespace {

struct BodySink {
    std::string body;
    std::size_t limit = 0;
    bool overflow = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    const std::size_t n = size * count;
    // A body of exactly the limit passes. With a limit of 10 and 8 bytes held, a chunk of 4 is
    // refused whole, and the flag lets Poll tell this from other write errors.
    if (sink.body.size() + n > sink.limit) {
        sink.overflow = true;
        return 0;  // curl aborts the transfer with a write error
    }
    sink.body.append(data, n);
    return n;
}

// The URL as log lines show it: without the query and fragment (they may
// carry access keys) and without user information.
std::string LoggedUrl(const std::string& url) {
    const std::size_t cut = url.find_first_of("?#");
    std::string out = url.substr(0, cut);
    if (const std::size_t scheme = out.find("://"); scheme != std::string::npos) {
        const std::size_t authority = scheme + 3;
        const std::size_t authorityEnd = std::min(out.find('/', authority), out.size());
        // Takes the last '@' up to the first slash, so one inside a password is cut along with it,
        // while one further on in the path stays.
        const std::size_t at = out.rfind('@', authorityEnd);
        if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
    }
    if (cut != std::string::npos) out += "?...";
    return out;
}

// curl_global_init is process-wide and not thread-safe; the engine has one
// thread, so a function-local static suffices.
void GlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

// Owns the curl side of the client. An entry's easy handle and header list are freed by Release,
// not by the entry's own destruction, so Release has to come before an entry is dropped.
struct HttpClient::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string url;
        BodySink sink;
        char error[CURL_ERROR_SIZE] = {};
        Callback done;
        std::string startError;  // set when the request could not start
    };

    CURLM* multi = nullptr;
    HandlePool<Transfer, HttpTag> transfers;

    // Order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // header list goes last because the easy handle refers to it until then. Pointers are reset,
    // so a second call does nothing.
    void Release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) {
            curl_slist_free_all(t.headers);
            t.headers = nullptr;
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) {
        Util::LogError("[HttpClient] curl_multi_init failed; every request will fail");
    }
}

HttpClient::~HttpClient() {
    // Walks removed entries too, which is fine as Release skips what is already freed. This has to
    // finish before the multi handle itself is cleaned up.
    for (std::size_t i = 0; i < impl_->transfers.EntryCount(); ++i) {
        impl_->Release(impl_->transfers.EntryAt(i).value);
    }
    if (impl_->multi) {
        curl_multi_cleanup(impl_->multi);
    }
}

HttpHandle HttpClient::Get(HttpRequest request, Callback done) {
    // The entry exists before anything can fail, so the caller gets a handle and a later callback
    // even for a failed start, and the callback never runs inside Get.
    const auto handle = impl_->transfers.Add(Impl::Transfer{});
    auto& t = *impl_->transfers.Get(handle);
    t.url = std::move(request.url);
    t.done = std::move(done);
    t.sink.limit = request.maxBodyBytes;

    if (!impl_->multi || !(t.easy = curl_easy_init())) {
        t.startError = "cannot create a transfer";
        return handle;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &AppendBody);
    // curl keeps raw pointers to the sink and the error buffer, so the entry must stay at its
    // address until Release.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t.sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    // Keeps curl from using signals for its timeouts, which would act on the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Zero, negative and NaN timeouts become 10 s. The limit covers the whole transfer, not just
    // connecting: 2.5 becomes 2500 ms.
    const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 10;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    // Packs the pool handle into the pointer for Poll to read back: slot 3 of generation 2 is
    // stored as 0x200000003.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(
                                              (uint64_t{handle.generation} << 32) | handle.slot)));
    if (request.noProxy) {
        // The star matches all hosts, so proxy settings from the environment are ignored too.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    }
    for (const auto& header : request.headers) {
        t.headers = curl_slist_append(t.headers, header.c_str());
    }
    if (t.headers) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
    if (const CURLMcode rc = curl_multi_add_handle(impl_->multi, e); rc != CURLM_OK) {
        t.startError = curl_multi_strerror(rc);
        // The easy handle never joined the multi handle, so it is cleaned up here and cleared to
        // keep Release from removing it. The header list is left for Release.
        curl_easy_cleanup(e);
        t.easy = nullptr;
    }
    return handle;
}

void HttpClient::Cancel(HttpHandle handle) {
    if (auto* t = impl_->transfers.Get(handle)) {
        impl_->Release(*t);
        impl_->transfers.Remove(handle);
    }
}

bool HttpClient::IsPending(HttpHandle handle) const { return impl_->transfers.Find(handle) != nullptr; }
std::size_t HttpClient::PendingCount() const { return impl_->transfers.LiveCount(); }

void HttpClient::Poll() {
    auto& pool = impl_->transfers;
    // Entries removed since the last Poll are swept here, before any index or pointer into the
    // pool is taken.
    pool.Compact();
    if (impl_->multi) {
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
    }

    // Collect every finished transfer first: callbacks may add and cancel.
    std::vector<std::pair<HttpHandle, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* msg = impl_->multi ? curl_multi_info_read(impl_->multi, &left) : nullptr) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto packed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv));
        // Undoes the packing in Get: the low half is the slot, the high half the generation.
        const HttpHandle handle{static_cast<uint32_t>(packed), static_cast<uint32_t>(packed >> 32)};
        auto* t = pool.Get(handle);
        if (!t) {
            continue;
        }
        HttpResponse response;
        if (msg->data.result == CURLE_OK) {
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
            // An answer such as 404 is a completed transfer: ok is false, but status and body are
            // still handed over.
            response.ok = response.status >= 200 && response.status < 300;
            response.body = std::move(t->sink.body);
            if (!response.ok) {
                // The far end's answer, not a fault here: the caller decides what it means.
                Util::LogWarning(fmt::format("[HttpClient] GET {} answered {}", LoggedUrl(t->url), response.status));
            }
        } else {
            // Overflow is tested first, because curl itself would only report a failed write. Next
            // comes the detailed error buffer, then the general text for the code.
            response.error = t->sink.overflow ? std::string("body too large")
                             : t->error[0]      ? std::string(t->error)
                                                : std::string(curl_easy_strerror(msg->data.result));
            Util::LogWarning(fmt::format("[HttpClient] GET {} failed: {}", LoggedUrl(t->url), response.error));
        }
        // Nothing is released yet: curl's messages refer to the easy handles, and the queue must
        // be read out before those go.
        finished.emplace_back(handle, std::move(response));
    }
    for (std::size_t i = 0; i < pool.EntryCount(); ++i) {
        auto& entry = pool.EntryAt(i);
        if (!entry.removed && !entry.value.startError.empty()) {
            HttpResponse response;
            response.error = entry.value.startError;
            Util::LogError(fmt::format("[HttpClient] GET {} failed: {}", LoggedUrl(entry.value.url), response.error));
            finished.emplace_back(entry.handle, std::move(response));
        }
    }

    for (auto& [handle, response] : finished) {
        auto* t = pool.Get(handle);
        if (!t) {
            continue;  // cancelled by an earlier callback
        }
        // The callback is moved out and the entry removed before the call, so inside it the
        // request no longer counts as pending and new requests or cancels may change the pool
        // freely.
        auto done = std::move(t->done);
        impl_->Release(*t);
        pool.Remove(handle);
        if (done) {
            done(response);
        }
    }
}

// Blocks until there is network activity or the time is up. It delivers nothing; a Poll must
// follow.
void HttpClient::Wait(int maxMilliseconds) {
    if (impl_->multi && maxMilliseconds > 0) {
        curl_multi_poll(impl_->multi, nullptr, 0, maxMilliseconds, nullptr);
    }
}

}  // namespace Tovalen::Engine
