/*
 * Keeps a list of listeners for each event kind: AddEvent appends, RemoveEvent takes out the
 * latest match and SendEvent calls a copy of the list in order.
 */
#include "Client/Modules/Event/ModEvent.h"

#include <utility>

namespace Tovalen::GameClient {

void ModEvent::AddEvent(EventEnum eventType, Listener listener) {
    events[eventType].push_back(std::move(listener));
}

void ModEvent::RemoveEvent(EventEnum eventType, const Listener& listener) {
    auto found = events.find(eventType);
    if (found == events.end()) return;
    auto& list = found->second;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->SameAs(listener)) {
            // base() names the element after the reverse iterator's own, so for the last of three
            // listeners next(it).base() is index 2, the one to erase.
            list.erase(std::next(it).base());
            return;
        }
    }
}

void ModEvent::SendEvent(EventEnum eventType, const EventArgs& args) {
    auto found = events.find(eventType);
    if (found == events.end()) return;
    // A copy: handlers may add or remove listeners of this kind while it runs.
    const std::vector<Listener> snapshot = found->second;
    for (const Listener& listener : snapshot) {
        // Calling an empty std::function would throw.
        if (listener.handler) listener.handler(eventType, args);
    }
}

void ModEvent::ResetInfo() {
    for (auto& entry : events) entry.second.clear();
    IModBase::ResetInfo();
}

std::size_t ModEvent::ListenerCount(EventEnum eventType) const {
    auto found = events.find(eventType);
    return found == events.end() ? 0 : found->second.size();
}

}  // namespace Tovalen::GameClient
