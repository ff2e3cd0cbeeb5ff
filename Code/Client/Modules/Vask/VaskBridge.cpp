/*
 * Pairs native answers with waiting callbacks by id and passes events to listeners by name. An
 * answer uses up its callback, while listeners stay until removed.
 */
#include "Client/Modules/Vask/VaskBridge.h"

#include <algorithm>
#include <utility>

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

int32_t VaskBridge::WrapCallback(VaskCallback callback) {
    if (!callback) {
        return -1;
    }
    ++callbackID;
    callbackList[callbackID] = std::move(callback);
    return callbackID;
}

void VaskBridge::RegisterEvent(const std::string& eventName, VaskListener listener) {
    eventList[eventName].push_back(std::move(listener));
}

void VaskBridge::RemoveEvent(const std::string& eventName, const VaskListener& listener) {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) {
        return;
    }
    auto& chain = it->second;
    // Searches from the back to find the newest match. A reverse iterator's base() is one element
    // further on, hence the next(): in A, B, A the last A is erased.
    auto found = std::find_if(chain.rbegin(), chain.rend(),
                              [&](const VaskListener& l) { return l.SameAs(listener); });
    if (found != chain.rend()) {
        chain.erase(std::next(found).base());
    }
}

JObjectPtr VaskBridge::ParseObject(const std::string& content) {
    return JObject::OptParse(content, nullptr);
}

void VaskBridge::OnCallback(int32_t id, const std::string& content) {
    auto it = callbackList.find(id);
    if (it == callbackList.end()) {
        return;  // never issued or already answered
    }
    // Taken out of the list before it runs, so a second answer with the same id finds nothing.
    VaskCallback callback = std::move(it->second);
    callbackList.erase(it);
    JObjectPtr answer = ParseObject(content);
    // The lambda shares the alive flag instead of holding this, so it can still be checked after
    // the bridge is destroyed.
    later_([alive = alive_, callback = std::move(callback), answer = std::move(answer)] {
        if (*alive) callback(answer);
    });
}

void VaskBridge::OnEvent(const std::string& eventName, const std::string& content) {
    auto it = eventList.find(eventName);
    if (it == eventList.end() || it->second.empty()) {
        return;
    }
    const JObjectPtr payload = ParseObject(content);
    // A copy: a listener may register or remove listeners of this event.
    const std::vector<VaskListener> chain = it->second;
    for (const VaskListener& listener : chain) {
        if (listener.handler) {
            listener.handler(payload);
        }
    }
}

}  // namespace Tovalen::GameClient
