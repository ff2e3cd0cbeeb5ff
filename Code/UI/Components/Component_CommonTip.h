#pragma once
// The toast: every call shows a new one on the top layer, which fades from
// opaque to transparent over 3 s (ease in-out quad, real time) and is then
// destroyed. Taps pass through it.

#include <string>

namespace Tovalen::Engine {
class Node;
}

namespace Tovalen::GameUI {

class Component_CommonTip {
public:
    static constexpr double kFadeSeconds = 3;
    // The toast's node, or null when there is no framework or no layout.
    static Engine::Node* Show(const std::string& text);
};

}  // namespace Tovalen::GameUI
