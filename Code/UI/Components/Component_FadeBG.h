#pragma once
// A full-screen fade through black on the top layer: opaque over 0.5 s,
// then onDone (the screen is hidden: swap what is under it), then
// transparent over 0.5 s, then gone. Real time. A second Show restarts it.

#include <functional>

namespace Tovalen::Engine {
class Node;
}

namespace Tovalen::GameUI {

class Component_FadeBG {
public:
    static constexpr double kHalfSeconds = 0.5;
    static void Show(std::function<void()> onDone);
    static Engine::Node* Panel();
};

}  // namespace Tovalen::GameUI
