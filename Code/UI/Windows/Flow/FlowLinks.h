#pragma once
// Connects the modules' window requests to the windows: the game and level
// modules' OpenWindow (a window number and a JSON message) and the system
// module's network tip.

#include <cstdint>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::GameUI::FlowLinks {

// Sets the links; called once the client and the window framework exist.
void Install();

// Shows window id with the message read from msg (keys as the modules write
// them). A window without a message record of its own opens with none; keys
// of the wrong type fall back to their defaults.
void OpenWindow(int32_t id, const Plugin::Json::JObjectPtr& msg);

}  // namespace Tovalen::GameUI::FlowLinks
