/*
 * Carries calls out to the native side and messages back in. The typed call helpers all go through
 * Call and pick the matching field of its result. Incoming messages may be posted from other
 * threads; they wait in a queue under the mutex until Deliver hands them, in posting order, to the
 * proxy or the receiver.
 */
#include "Tovalen/Engine/Native/Transport.h"

#include <fmt/format.h>

#include <utility>

#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine::Native {

namespace Util = Plugin::Util;

void Transport::CallVoid(std::string_view method, std::initializer_list<Arg> args) {
    // The span views the caller's temporary argument list without copying it, so it is valid only
    // until this call returns.
    Call(method, std::span<const Arg>(args.begin(), args.size()), Returns::Nothing);
}

std::string Transport::CallString(std::string_view method, std::initializer_list<Arg> args) {
    return Call(method, std::span<const Arg>(args.begin(), args.size()), Returns::String).text;
}

bool Transport::CallBool(std::string_view method, std::initializer_list<Arg> args) {
    return Call(method, std::span<const Arg>(args.begin(), args.size()), Returns::Bool).flag;
}

void Transport::AdoptProxy(ProxyArg proxy) {
    std::lock_guard lock(mutex_);
    proxy_ = std::move(proxy);
}

void Transport::SetReceiver(IReceiver* receiver) {
    std::lock_guard lock(mutex_);
    // Only the pointer is stored. The receiver must outlive its registration and also a Deliver
    // already running, which works on its own copy of the pointer.
    receiver_ = receiver;
}

void Transport::PostCallback(int32_t id, std::string content) {
    Post({Kind::Callback, id, {}, std::move(content)});
}

void Transport::PostEvent(std::string eventName, std::string content) {
    Post({Kind::Event, 0, std::move(eventName), std::move(content)});
}

void Transport::PostReceiverCallback(std::string message) {
    Post({Kind::ReceiverCallback, 0, {}, std::move(message)});
}

void Transport::PostReceiverEvent(std::string message) {
    Post({Kind::ReceiverEvent, 0, {}, std::move(message)});
}

void Transport::Post(Item item) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
}

std::size_t Transport::Pending() const {
    std::lock_guard lock(mutex_);
    // Messages a running Deliver has already taken are no longer counted.
    return queue_.size();
}

void Transport::Deliver() {
    std::vector<Item> items;
    ProxyArg proxy;
    IReceiver* receiver = nullptr;
    {
        // Taken under the lock, delivered outside it: handlers may call the
        // transport again, and native threads keep posting meanwhile.
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one step. Whatever a handler posts lands in the queue for
        // the next Deliver, so this loop always has a fixed number of items. A proxy or receiver
        // changed by a handler likewise takes effect from the next batch.
        items.swap(queue_);
        proxy = proxy_;
        receiver = receiver_;
    }
    for (Item& item : items) {
        switch (item.kind) {
        case Kind::Callback:
        case Kind::Event:
            if (!proxy) {
                // Messages without a target are dropped, not queued again; a callback with id 7 is
                // logged as "answer 7".
                Util::LogError(fmt::format("[Native] no callback proxy: dropped {}",
                                           item.kind == Kind::Callback ? fmt::format("answer {}", item.id)
                                                                       : "event " + item.name));
            } else if (item.kind == Kind::Callback) {
                proxy->onCallback(item.id, item.content);
            } else {
                proxy->onEvent(item.name, item.content);
            }
            break;
        case Kind::ReceiverCallback:
        case Kind::ReceiverEvent:
            if (receiver == nullptr) {
                Util::LogError("[Native] no receiver: dropped a message");
            } else if (item.kind == Kind::ReceiverCallback) {
                receiver->OnSendCallback(item.content);
            } else {
                receiver->OnSendEvent(item.content);
            }
            break;
        }
    }
}

}  // namespace Tovalen::Engine::Native
