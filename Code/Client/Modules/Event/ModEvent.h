#pragma once
// The event bus: synchronous, main-thread delivery of an event kind and a
// loosely typed argument array to every listener of the kind.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Event/EventEnum.h"

namespace Tovalen::GameClient {

using EventArg = std::variant<bool, int32_t, int64_t, float, std::string, std::function<void()>>;
using EventArgs = std::vector<EventArg>;
using EventHandler = std::function<void(EventEnum, const EventArgs&)>;

// A listener is identified by its owner and its handler key, not by the
// callable: two registrations made separately for the same owner and handler
// are the same listener, so a closed window can remove what it added without
// keeping the object it registered.
struct Listener {
    const void* owner = nullptr;
    std::string key;  // the handler's identity within the owner
    EventHandler handler;

    bool SameAs(const Listener& other) const { return owner == other.owner && key == other.key; }

    // A handler named by an explicit key ("OnDailyRefresh").
    static Listener Of(const void* owner, std::string key, EventHandler handler) {
        return Listener{owner, std::move(key), std::move(handler)};
    }

    // A member function of owner: the key is the member pointer itself, so
    // the same method of the same object always gives the same listener.
    template <class T>
    static Listener Member(T* owner, void (T::*method)(EventEnum, const EventArgs&)) {
        std::string key(typeid(T).name());
        key.push_back('#');
        char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        key.append(bytes, sizeof(method));
        return Listener{owner, std::move(key), [owner, method](EventEnum type, const EventArgs& args) {
                            (owner->*method)(type, args);
                        }};
    }
};

class ModEvent : public IModBase {
public:
    ModEvent() : IModBase("ModEvent") {}

    // Appends; adding the same listener twice makes it run twice.
    void AddEvent(EventEnum eventType, Listener listener);
    // Removes the most recent registration equal to listener; nothing when
    // absent. The kind keeps its (possibly empty) list.
    void RemoveEvent(EventEnum eventType, const Listener& listener);
    // Calls the listeners as registered when the send began, in order:
    // changes made by a handler take effect from the next send. An exception
    // from a handler stops the dispatch and reaches the sender.
    void SendEvent(EventEnum eventType, const EventArgs& args = {});

    // Drops every registration of every kind, then the base behaviour.
    void ResetInfo() override;

    // Registrations of the kind (0 when it never had a list).
    std::size_t ListenerCount(EventEnum eventType) const;

private:
    std::map<EventEnum, std::vector<Listener>> events;
};

}  // namespace Tovalen::GameClient
