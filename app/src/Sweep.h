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

#include <optional>
#include <string>
#include <string_view>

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

// The rows a --sweep text asks for, or nullopt with the reason in `error`.
std::optional<SweepPlan> ParseSweep(std::string_view text, std::string& error);

// Every --sweep of the options in turn, on the board the runner started;
// prints a line a row and a summary a sweep. 0 when every row was won.
int RunSweeps(Runner& runner);

}  // namespace Tovalen::App
