#pragma once
// --autoplay N: the solver plays N levels of the ladder the way a player
// would. Each pour is a tap on the source tube's view and one on the
// target's (BoardTaps); a pour the board refuses stops the run, since a
// player there would see a tap do nothing. Every window met on the way is
// answered with a tap on its button: continue, open the chest and close it,
// claim coins, dismiss awards. Adverts are declined unless a desktop SDK
// behaviour file was given (it then decides how each one ends).
//
// Every window is captured the first time it settles when a screenshot
// folder is set; the run reports each level as it is won.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {
class UIManager;
class Node;
}

namespace Tovalen::App {

class Runner;

struct AutoplayOptions {
    int levels = 3;
    bool watchAds = false;
    std::string shotDir;         // empty: no screenshots
    double levelTimeLimit = 90;  // game seconds a level (and its windows) may take
    int fromLevel = 0;           // the ladder level to start at (0: where the save is)
    // A pour the board refuses stops the run, unless this lets it through
    // (made in the level's model, and counted).
    bool allowRefused = false;
};

struct AutoplayResult {
    int won = 0;         // ladder levels
    int specialWon = 0;  // special levels accepted and won on the way
    int pours = 0;  // over every level won
    int startLevel = 0;
    int endLevel = 0;
    std::vector<std::string> windowsSeen;  // in the order first met
    std::vector<std::string> shots;
    std::string error;      // why it stopped early
    int boardRefusals = 0;  // pours the board did not take from taps (made in the model instead)
};

class Autoplay {
public:
    Autoplay(Runner& runner, AutoplayOptions options);
    ~Autoplay();

    // Plays until the levels are won or one takes too long.
    AutoplayResult Run(const std::function<void(const std::string& line)>& report = {});

private:
    friend class PetAutoplay;  // the pet run answers windows the same way
    Runner& runner_;
    AutoplayOptions options_;
    std::unique_ptr<Engine::UIManager> ownUi_;  // when the program has none of its own
    Engine::NodeHandle ownBoard_;               // the board, when no screen put one up
    AutoplayResult result_;
    std::set<int> shotTaken_;
    bool coinTried_ = false;  // the coin advert was asked for from this level's window

    Engine::UIManager& Ui();
    void EnsureBoard();
    bool WaitFor(const std::function<bool()>& cond, double seconds);
    bool PlayLevel(int& pours);
    // Answers the topmost open window; true when one was open.
    bool AnswerWindows();
    // The open windows and the ladder, for a report of where a run stuck.
    std::string OpenWindowsText();
    bool TapButton(int windowId, const std::string& path);
    void Seen(int windowId);
};

}  // namespace Tovalen::App

namespace Tovalen::App {

// The program's --autoplay run: plays, prints each level won and where the
// window pictures went, then ends as any run does (--screenshot, --ui-dump).
// The exit code is 0 only when every level was won.
int RunAutoplay(Runner& runner);

}  // namespace Tovalen::App
