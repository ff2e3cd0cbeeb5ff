#pragma once
// The window stack's layers and the message base that windows are opened
// and messaged with.

#include <cstdint>

namespace Tovalen::Engine {

// Layers of the window stack, drawn bottom first.
enum class UILayer : int32_t { Bottom = 0, Center = 1, Top = 2 };
inline constexpr int kUILayerCount = 3;

// Base of every Msg_<Name> record. The caller builds and fills one and
// passes it to show or send; the receiver casts it to its own type and
// ignores any other (MessageAs gives null then).
struct UIMessage {
    virtual ~UIMessage() = default;
};

template <class M>
const M* MessageAs(const UIMessage* message) {
    return dynamic_cast<const M*>(message);
}

}  // namespace Tovalen::Engine
