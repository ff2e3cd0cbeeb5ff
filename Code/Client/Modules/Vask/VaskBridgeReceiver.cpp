/*
 * Splits each text message from native code into a leading part and a content part, then hands
 * both to the bridge reached through Client::Inst. Callbacks turn the leading part into a number,
 * events pass it on as a name. When no bridge exists, the message is logged and dropped, not
 * queued.
 */
#include "Client/Modules/Vask/VaskBridgeReceiver.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "Client/Client.h"
#include "Client/Modules/Vask/ModVask.h"

namespace Tovalen::GameClient {

namespace {

// First and second "|"-separated parts; the rest is dropped.
std::pair<std::string_view, std::string_view> Split(std::string_view msg) {
    const auto first = msg.find('|');
    if (first == std::string_view::npos) {
        return {msg, {}};
    }
    std::string_view rest = msg.substr(first + 1);
    // Without a second "|" find gives npos and substr takes everything left. "7|ok|x" yields "7"
    // and "ok".
    return {msg.substr(0, first), rest.substr(0, rest.find('|'))};
}

int32_t ParseId(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so "+12" must lose its sign to read as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be used up: "12x" stops at the x and gives 0, as does a number beyond
    // int32.
    return (ec == std::errc() && end == text.data() + text.size()) ? id : 0;
}

VaskBridge* Bridge() {
    if (Client::Inst == nullptr || Client::Inst->Vask == nullptr) return nullptr;
    return Client::Inst->Vask->mBridge.get();
}

}  // namespace

VaskBridgeReceiver& VaskBridgeReceiver::Instance() {
    static VaskBridgeReceiver receiver;
    return receiver;
}

void VaskBridgeReceiver::OnSendCallback(const std::string& msg) {
    if (msg.empty()) return;
    // Both parts are views into msg, so they are copied into strings before they leave this call.
    const auto [id, content] = Split(msg);
    if (VaskBridge* bridge = Bridge()) {
        bridge->OnCallback(ParseId(id), std::string(content));
    } else {
        Client::LogError("[Client] Callback Bridge is null");
    }
}

void VaskBridgeReceiver::OnSendEvent(const std::string& msg) {
    if (msg.empty()) return;
    const auto [name, content] = Split(msg);
    if (VaskBridge* bridge = Bridge()) {
        bridge->OnEvent(std::string(name), std::string(content));
    } else {
        Client::LogError("[Client] Event Bridge is null");
    }
}

}  // namespace Tovalen::GameClient
