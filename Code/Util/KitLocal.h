#pragma once
// The game's side of Plugin::Util::Utility::Kit_Local. The plugin library
// cannot see the client, so the client's lookup is installed into it.

#include <string>
#include <string_view>

namespace Tovalen::GameClient {

// ToLocal of the client's localisation module; str itself while there is no
// client instance or no localisation module.
std::string KitLocal(std::string_view str);

// Makes Utility::Kit_Local answer through KitLocal. The localisation module
// does this when it is made; calling it again changes nothing.
void InstallKitLocal();

}  // namespace Tovalen::GameClient
