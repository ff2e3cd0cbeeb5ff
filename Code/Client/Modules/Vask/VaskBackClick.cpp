#include "Client/Modules/Vask/VaskBackClick.h"

#include "Client/Client.h"
#include "Client/Modules/Vask/ModVask.h"

namespace Tovalen::GameClient {

VaskBackClick::VaskBackClick(Engine::App& app) : app_(app) {
    // The platform reports the back key once per press, without repeats.
    listener_ = app_.AddEventListener([](const Engine::PlatformEvent& event) {
        if (event.kind == Engine::PlatformEventKind::Back && Client::Inst != nullptr &&
            Client::Inst->Vask != nullptr) {
            Client::Inst->Vask->Exit();
        }
    });
}

VaskBackClick::~VaskBackClick() { app_.RemoveListener(listener_); }

}  // namespace Tovalen::GameClient
