#pragma once
// Text messages from native code: "id|content" answers and "event|content"
// events, routed to Client::Inst's bridge. Holds no state, so one instance
// serves the process and can never dangle in the transport.

#include <string>

#include "Tovalen/Engine/Native/Transport.h"

namespace Tovalen::GameClient {

class VaskBridgeReceiver final : public Engine::Native::IReceiver {
public:
    // The name native code addresses the receiver by.
    static constexpr const char* ObjectName = "VaskBridgeReceiver";

    static VaskBridgeReceiver& Instance();

    // Empty texts are ignored. The text is split at every "|": the first
    // part is the id (0 when not a number) or event name, the second the
    // content (empty without a separator); further parts are dropped.
    void OnSendCallback(const std::string& msg) override;
    void OnSendEvent(const std::string& msg) override;
};

}  // namespace Tovalen::GameClient
