#pragma once
// The wait overlay on the top layer: a text, an optional advert icon, and
// everything under it out of reach. With isPauseGame the game's time scale
// is 0 while it shows (and restored when it goes). One at a time: showing it
// again changes the shown one.

#include <functional>
#include <string>

namespace Tovalen::Engine {
class Node;
}

namespace Tovalen::GameUI {

class Component_WaitTip {
public:
    static void Show(const std::string& tipInfo, bool isShowAd, bool isPauseGame);
    static void SetInfo(const std::string& info);
    // Closes after delayTime seconds of real time (at once for 0 or less),
    // then calls onDone (also when it was not shown).
    static void Hide(double delayTime, std::function<void()> onDone = {});
    static bool IsShown();
    static Engine::Node* Panel();
};

}  // namespace Tovalen::GameUI
