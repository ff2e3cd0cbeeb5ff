#include "Client/ModsDefine.h"

#include <memory>

#include "Client/Client.h"

namespace Tovalen::GameClient {

void Client::RegisterMods() {
    // Each module is built with no arguments, stored in its member and
    // appended to mods, in roster order.
#define TOVALEN_REGISTER_MOD(member, cls)          \
    {                                              \
        auto mod = std::make_unique<cls>();        \
        member = mod.get();                        \
        mods.push_back(mod.get());                 \
        owned_.push_back(std::move(mod));          \
    }
    TOVALEN_MOD_ROSTER(TOVALEN_REGISTER_MOD)
#undef TOVALEN_REGISTER_MOD
}

}  // namespace Tovalen::GameClient
