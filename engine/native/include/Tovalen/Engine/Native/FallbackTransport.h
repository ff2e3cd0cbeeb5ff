#pragma once
// A stand-in for desktop builds without the desktop SDK, so the game starts:
// "init" is answered at once (through the queue) with an empty "Config";
// every other call is logged and answers the empty value. Not a product path:
// no adverts, purchases, sign-in or cloud files exist behind it.

#include "Tovalen/Engine/Native/Transport.h"

namespace Tovalen::Engine::Native {

class FallbackTransport final : public Transport {
public:
    Result Call(std::string_view method, std::span<const Arg> args, Returns returns) override;
};

}  // namespace Tovalen::Engine::Native
