#pragma once
// A floating tip: every call shows a new one on the top layer that fades in
// (0.2 s) while it rises 120 units to its place (0.8 s), then fades out
// (0.6 s) and is destroyed. Real time; taps pass through it.

#include <string>

namespace Tovalen::Engine {
class Node;
}

namespace Tovalen::GameUI {

class Component_InfoTip {
public:
    static constexpr float kRise = 120;
    static Engine::Node* Show(const std::string& text);
};

}  // namespace Tovalen::GameUI
