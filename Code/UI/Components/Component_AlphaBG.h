#pragma once
// The dimmed backdrop of a window: one full-screen black panel that moves to
// be the first child of the window it is shown for, so that it sits behind
// the window's content. Level-complete windows use alpha 0 (taps are still
// caught), pop-ups 0.75.

namespace Tovalen::Engine {
class Node;
}

namespace Tovalen::GameUI {

class Component_AlphaBG {
public:
    static void Show(Engine::Node& window, float alpha);
    static void Hide();
    // The panel, or null when it is not made.
    static Engine::Node* Panel();
};

}  // namespace Tovalen::GameUI
