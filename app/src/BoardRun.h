#pragma once
// tovalen-pour --board: the client booted over the game's tables, the
// current level's board built by the scene controller in the app's scene,
// over the wallpaper, played by real taps (mouse, touch or script). It
// stands in for the gameplay screen until that window exists: it shows the
// level number and, where the game would open a level-complete window, logs
// it and moves on to the next level.

#include <filesystem>
#include <memory>
#include <string>

#include "Tovalen/Engine/Core/Scheduler.h"

namespace Tovalen::Engine {
class App;
class Assets;
class Node;
class Scene;
class Text;
class TweenManager;
}  // namespace Tovalen::Engine
namespace Tovalen::Engine::Audio {
class IAudio;
}
namespace Tovalen::GameClient {
class Client;
}
namespace Tovalen::Game {
class GameManager;
}

namespace Tovalen::App {

struct BoardRunDef {
    int level = 1;                     // the level to start at
    std::filesystem::path tables;      // game.db; empty: TOVALEN_GAME_DB, then the build's
    bool colorSymbols = false;         // the colour-blind symbols
    int special = 0;                   // > 0: this special cup level instead of the ladder's
    bool curtain = false;              // the curtain schedule's run starts now (from level 301)
};

class BoardRun {
public:
    BoardRun(Engine::App& app, Engine::Scene& scene, Engine::Assets& assets, Engine::Audio::IAudio& audio);
    ~BoardRun();
    BoardRun(const BoardRun&) = delete;
    BoardRun& operator=(const BoardRun&) = delete;

    // Boots the client and builds the board; false (logged) when the tables
    // do not open or the level does not start.
    bool Start(const BoardRunDef& def);
    Game::GameManager* Manager() const { return manager_; }
    GameClient::Client* Client() const { return client_.get(); }
    // The gameplay screen's layout the board stands in (its HUD widgets as
    // the layout has them, without their window's code); null when it does not load.
    Engine::Node* Screen() const { return screen_; }
    float BannerHeight() const;
    int WinsSeen() const { return wins_; }

    static std::filesystem::path DefaultTables();

private:
    void StartLevel();
    void ShowLevel();

    Engine::App& app_;
    Engine::Scene& scene_;
    Engine::Assets& assets_;
    Engine::Audio::IAudio& audio_;
    std::unique_ptr<Engine::TweenManager> tweens_;
    Engine::UpdateHandle tweenUpdate_;
    std::unique_ptr<GameClient::Client> client_;
    Engine::Node* root_ = nullptr;
    Engine::Text* levelLabel_ = nullptr;
    Engine::Node* screen_ = nullptr;
    Game::GameManager* manager_ = nullptr;
    int wins_ = 0;
};

}  // namespace Tovalen::App
