#pragma once
// The back key (Escape on desktop) asks the SDK's exit handling.

#include "Tovalen/Engine/Core/App.h"

namespace Tovalen::GameClient {

class VaskBackClick {
public:
    explicit VaskBackClick(Engine::App& app);
    ~VaskBackClick();
    VaskBackClick(const VaskBackClick&) = delete;
    VaskBackClick& operator=(const VaskBackClick&) = delete;

private:
    Engine::App& app_;
    Engine::ListenerHandle listener_;
};

}  // namespace Tovalen::GameClient
