#pragma once
// The road to the native platform SDK: one native object, reached by
// calling its methods by name.
//
// Calls
//   Call(method, args, returns) calls `method` on the native object with
//   positional arguments. An argument is a string, an int32, an int64, a
//   bool or, for "setCallback" only, the callback proxy. The return kind
//   picks the native signature: nothing, a string or a bool. A call the
//   native side cannot answer (no object, unknown method, a thrown
//   exception) is logged by the transport and returns the empty value
//   ("" or false); it never throws and never crashes.
//
// Answers and events
//   The SDK answers a callback id and pushes named events, each with a
//   text (compact JSON by contract, but any text must be survivable). Two
//   delivery roads exist, and a transport may use either or both:
//   - the callback proxy handed over with "setCallback": onCallback(id,
//     content) and onEvent(name, content);
//   - receiver messages, one text each: OnSendCallback("id|content") and
//     OnSendEvent("event|content") on the receiver set with SetReceiver.
//   Native code may answer from any thread, so a transport never calls the
//   game directly: it posts (PostCallback, PostEvent, PostReceiverCallback,
//   PostReceiverEvent; thread-safe) and the main thread delivers everything
//   posted so far, in posting order, when Deliver() runs once a frame (the
//   accessor in Platform.h arranges that). Items posted while delivering
//   wait for the next Deliver(). Posts with nobody to deliver to (no proxy
//   or no receiver yet) are logged and dropped.
//
// Implementations: the JNI transport (JniTransport.h) on Android, the
// desktop SDK (engine/native/desktop) and FallbackTransport for desktop
// builds without it.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tovalen::Engine::Native {

// The game's side of the native callback interface ("com.tovalen.VaskBridge"
// on Android). Always called on the main thread, from Deliver().
class ICallbackProxy {
public:
    virtual ~ICallbackProxy() = default;
    virtual void onCallback(int32_t id, const std::string& content) = 0;
    virtual void onEvent(const std::string& eventName, const std::string& content) = 0;
};

// The game's scene receiver of text messages. Main thread, from Deliver().
class IReceiver {
public:
    virtual ~IReceiver() = default;
    virtual void OnSendCallback(const std::string& message) = 0;  // "id|content"
    virtual void OnSendEvent(const std::string& message) = 0;     // "event|content"
};

using ProxyArg = std::shared_ptr<ICallbackProxy>;
// Index order is part of the contract: string, int32, int64, bool, proxy.
using Arg = std::variant<std::string, int32_t, int64_t, bool, ProxyArg>;

enum class Returns : uint8_t { Nothing, String, Bool };

// What a call gave back; only the field of the asked return kind is set.
struct Result {
    std::string text;
    bool flag = false;
};

class Transport {
public:
    Transport() = default;
    virtual ~Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Main thread. See the top of this file.
    virtual Result Call(std::string_view method, std::span<const Arg> args, Returns returns) = 0;

    // Conveniences over Call.
    void CallVoid(std::string_view method, std::initializer_list<Arg> args = {});
    std::string CallString(std::string_view method, std::initializer_list<Arg> args = {});
    bool CallBool(std::string_view method, std::initializer_list<Arg> args = {});

    // The proxy handed to "setCallback" receives what PostCallback and
    // PostEvent post. Implementations call AdoptProxy from their Call when
    // they see a ProxyArg; a later proxy replaces an earlier one.
    void AdoptProxy(ProxyArg proxy);
    // The receiver must outlive the transport or be reset to nullptr.
    void SetReceiver(IReceiver* receiver);

    // Any thread.
    void PostCallback(int32_t id, std::string content);
    void PostEvent(std::string eventName, std::string content);
    void PostReceiverCallback(std::string message);
    void PostReceiverEvent(std::string message);

    // Main thread, once a frame: delivers what was posted before the call.
    void Deliver();
    // Posted and not yet delivered (tests, diagnostics).
    std::size_t Pending() const;

private:
    enum class Kind : uint8_t { Callback, Event, ReceiverCallback, ReceiverEvent };
    struct Item {
        Kind kind = Kind::Callback;
        int32_t id = 0;
        std::string name;
        std::string content;
    };
    void Post(Item item);

    mutable std::mutex mutex_;
    std::vector<Item> queue_;
    ProxyArg proxy_;
    IReceiver* receiver_ = nullptr;
};

}  // namespace Tovalen::Engine::Native
