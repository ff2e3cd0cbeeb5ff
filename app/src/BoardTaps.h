#pragma once
// Pours made the way a player makes them: every tube back in its place, a
// tap on the source tube's view and one on the target's, and a look at the
// level's model to see whether the pour was taken. Autoplay and the row
// sweeps share it, so both judge the board by the same taps.

#include <functional>
#include <string>
#include <vector>

namespace Tovalen::Game {
class GameManager;
}
namespace Tovalen::GameClient {
class ModGame;
class TubeInfo;
}

namespace Tovalen::App {

class Runner;

// Frames until cond holds or `seconds` of game time have passed; cond's last answer.
bool RunUntil(Runner& runner, const std::function<bool()>& cond, double seconds);

// A full-screen advert of the SDK is up (the board under it takes no taps).
bool AdvertShowing(Runner& runner);

// The fewest pours that win these tubes, by the level tool's exact solver.
struct SolvedLevel {
    std::vector<std::pair<int, int>> moves;  // from, to
    std::string error;                       // empty when solved
};
SolvedLevel SolveTubes(const std::vector<GameClient::TubeInfo>& tubes);

class BoardTaps {
public:
    BoardTaps(Runner& runner, Game::GameManager& board, GameClient::ModGame& game)
        : runner_(runner), board_(board), game_(game) {}

    // One pour by taps on the views: the board gets three tries (a tap may
    // land on a completion effect still over a tube; the later tries go to
    // the tubes' tap handler). False when it took none: the model is as it was.
    bool Pour(int from, int to);
    // The pour straight into the level's model (with its reveal and curtain
    // steps) and the board dealt afresh from it: for a refused pour that
    // the run was told to let through.
    void PourInModel(int from, int to);

private:
    Runner& runner_;
    Game::GameManager& board_;
    GameClient::ModGame& game_;
};

// The pour as the board would make it, into the model only: reveal, curtain
// and the undo log; no win check.
void ModelPour(GameClient::ModGame& game, int from, int to);

}  // namespace Tovalen::App
