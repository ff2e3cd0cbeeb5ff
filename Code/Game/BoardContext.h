#pragma once
// What the board's views share and ask of the game around them: the scene,
// assets and tweens they animate with, the rules' board facts, the current
// theme's colours, and hooks to the modules (sounds, events, effects, the
// bag). The scene controller fills it from the client; tests fill what they
// need. Every hook is optional.

#include <functional>
#include <string>
#include <vector>

#include "Client/Modules/Game/TubeInfo.h"
#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {
class Assets;
class Node;
class Scene;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::Game {

class Tube;

struct BoardContext {
    Engine::Scene* scene = nullptr;
    Engine::Assets* assets = nullptr;
    Engine::TweenManager* tweens = nullptr;
    std::function<double()> gameTime;

    // isUseHint and MaxColorCount, read by every rule of the board.
    GameClient::TubeRules rules;
    int hiddenColorId = 13;  // palette size + 1
    bool use3D = false;      // the 3D tube look on this level
    bool isPet = false;
    int level = 0;

    std::function<Engine::Color(int colorId)> colorOf;  // the ball theme's colours (and the hidden colour)
    std::function<int()> rainbowColorId;
    std::function<int()> waveNumber;
    std::function<bool()> colorSymbols;

    // Modules.
    std::function<void(const std::string& clip)> playSfx;
    std::function<void(const std::string& clip)> playVoice;
    std::function<void()> spendMove;  // one move of the budget, then RefreshSlider
    std::function<void(const std::string& event, int arg)> sendEvent;  // "CompleteBottle", "CollectWater", ...
    std::function<void(int duration, int amplitude)> vibrate;
    std::function<int()> ownedAddBottle;
    std::function<void(GameClient::TubeInfo& tube)> addBottle;  // the AddBottle prop on the added tube
    // Effects: a named effect at a world position under a parent; the
    // hidden-layer burst on a mark, `done` when it has ended.
    std::function<Engine::Node*(const std::string& path, Engine::Vec2 world, Engine::Node* parent)> playEffect;
    std::function<void(Engine::Node* mark, std::function<void()> done)> boomHide;

    // Back to the controller.
    std::function<void(Tube& tube, int colorId)> onTubeFinished;
    std::function<void(bool showMarkers)> refreshFaucet;
    std::function<void(bool show)> setAddBottleButton;  // the controller's AddBottle button under the added tube

    Engine::Color ColorOf(int colorId) const { return colorOf ? colorOf(colorId) : Engine::Color{1, 1, 1, 1}; }
};

}  // namespace Tovalen::Game
