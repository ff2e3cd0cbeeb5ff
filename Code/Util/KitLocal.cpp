/*
 * Looks texts up through the client's localisation module and hands that lookup to the plugin
 * library, falling back to the text itself.
 */
#include "Util/KitLocal.h"

#include "Client/Client.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

std::string KitLocal(std::string_view str) {
    const Client* client = Client::Inst;
    if (client == nullptr || client->Localization == nullptr) return std::string(str);
    return client->Localization->ToLocal(str);
}

void InstallKitLocal() { Plugin::Util::Utility::SetLocalizer(&KitLocal); }

}  // namespace Tovalen::GameClient
