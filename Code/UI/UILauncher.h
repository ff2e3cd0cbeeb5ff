#pragma once
// Hands the game's windows and screen views to the window framework: every
// window of WindowEnum by its class and asset path, ScreenView_Main, and the
// tap sound on every button a window binds. InstallLinks points the
// economy's toast at Component_CommonTip once the modules exist.

namespace Tovalen::Engine {
class UIManager;
}

namespace Tovalen::GameUI {

class UILauncher {
public:
    static void Launch(Engine::UIManager& ui);
    static void InstallLinks();
};

}  // namespace Tovalen::GameUI
