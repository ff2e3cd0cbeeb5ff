#pragma once
// --sweep: table rows played to their win through the real board, by taps on
// the tube views, one after another: ladder levels, curtain rows, special
// cup rows. Each row is dealt as the game deals it (a ladder level as the
// ladder would, a curtain row as the curtain schedule would swap it in at
// level 301, a special row as the special cup level would), solved by the
// level tool's solver and poured tap by tap. A pour the board refuses fails
// the row unless refused pours are allowed.
//
//   ladder[:FIRST-LAST][/STEP]    ladder levels (1 to 1115)
//   curtain[:FIRST-LAST][/STEP]   curtain rows in table order
//   curtain/family                the first row of each curtain family
//   special[:FIRST-LAST][/STEP]   special rows: the three-cup table, then the four-cup one
//   special/layout                the first row of each cup layout

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovalen::GameClient {
class Client;
class ModGame;
class TableAccess;
}  // namespace Tovalen::GameClient

namespace Tovalen::App {

class Runner;

struct SweepPlan {
    enum class Kind { Ladder, Curtain, Special };
    Kind kind = Kind::Ladder;
    int first = 1;
    int last = 0;  // 0: to the end
    int step = 1;
    bool eachGroup = false;  // curtain/family, special/layout
};

// One row to deal: how it is set up on the game module, and what it is called.
struct SweepRow {
    SweepPlan::Kind kind = SweepPlan::Kind::Ladder;
    int number = 0;     // its place in the sweep's list (1-based)
    std::string label;  // "row 12, Veil_C6" and the like
    std::function<void(GameClient::Client&)> deal;
};

// The rows of a plan, each dealt as the game deals it (the layout check deals them too).
std::vector<SweepRow> LadderRows(const SweepPlan& plan);
std::vector<SweepRow> CurtainRows(const SweepPlan& plan, const GameClient::ModGame& game);
std::vector<SweepRow> SpecialRows(const SweepPlan& plan, GameClient::TableAccess& tables);

// The rows a --sweep text asks for, or nullopt with the reason in `error`.
std::optional<SweepPlan> ParseSweep(std::string_view text, std::string& error);

// Every --sweep of the options in turn, on the board the runner started;
// prints a line a row and a summary a sweep. 0 when every row was won.
int RunSweeps(Runner& runner);

}  // namespace Tovalen::App
