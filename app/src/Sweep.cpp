/*
 * Plays table rows to their win and reports on each. ParseSweep turns a --sweep text into a plan,
 * one of the three row builders expands the plan into rows that carry their own deal function, and
 * RunSweeps hands them one by one to PlayRow, which deals, solves and taps out the solution. The
 * rows share one client and one board, so what a row leaves behind reaches the next: the deals set
 * the module fields they depend on, and PlayRow lets the board settle first.
 */
#include "Sweep.h"

#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "BoardTaps.h"
#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Game/ModGame.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Client/Table/LevelData.h"
#include "Client/Table/SpecialLevelData3.h"
#include "Client/Table/SpecialLevelData4.h"
#include "Client/Table/TableAccess.h"
#include "Game/GameManager.h"
#include "Runner.h"

namespace Tovalen::App {

namespace {

using GameClient::SpecialLevelData;

// The whole text has to be one number: an empty text, "12a" or a value too large for an int gives
// nullopt. A minus sign is accepted, so the callers check the lower bound themselves.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

const char* KindName(SweepPlan::Kind kind) {
    switch (kind) {
        case SweepPlan::Kind::Ladder: return "ladder";
        case SweepPlan::Kind::Curtain: return "curtain";
        case SweepPlan::Kind::Special: return "special";
    }
    return "?";
}

// The peak covers the whole process so far, so it never falls from one sweep to the next; 0 means
// it could not be read.
double PeakMemoryMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

// A ladder level from its own table row: no curtain swapped in.
std::vector<SweepRow> LadderRows(const SweepPlan& plan) {
    std::vector<SweepRow> rows;
    const int last = plan.last > 0 ? plan.last : GameClient::ModLevel::MaxLevel;
    for (int level = plan.first; level <= last; level += plan.step)
        rows.push_back({SweepPlan::Kind::Ladder, level, "level " + std::to_string(level), [level](GameClient::Client& c) {
                            // The game module outlives the row, so curtain and special settings
                            // left by an earlier sweep are overwritten here before the deal.
                            c.Level->UnlockedLevel = c.Level->NowLevel = level;
                            c.Game->IsSpecial = false;
                            c.Game->ClearCurtainChoice();
                            c.Game->CurtainContinuousRemain = 0;
                            c.Game->CurtainNormalRemain = 1 << 20;
                            c.Game->StartGame(false, 0);
                        }});
    return rows;
}

// A curtain row as the schedule swaps it in at the first curtain level; the
// restart path deals exactly the chosen row.
std::vector<SweepRow> CurtainRows(const SweepPlan& plan, const GameClient::ModGame& game) {
    std::vector<SweepRow> rows;
    std::set<std::string> families;
    const int count = static_cast<int>(game.CurtainLevelDatas.size());
    const int last = plan.last > 0 ? std::min(plan.last, count) : count;
    // Row numbers count from 1 and the end is clipped to the table: 5-999 on 40 rows stops at 40,
    // and a first row past the end gives an empty list. Grouping looks at each row in the range
    // and ignores the step.
    for (int i = plan.first; i <= last; i += plan.eachGroup ? 1 : plan.step) {
        const GameClient::CurtainLevelData& row = game.CurtainLevelDatas[static_cast<std::size_t>(i - 1)];
        const std::string family = GameClient::ModGame::ConfigPrefix(row.ConfigPath);
        // The insert fails for a family already seen, so only its first row within the range is
        // kept.
        if (plan.eachGroup && !families.insert(family).second) continue;
        // The deal looks the row up by its table id, while the number reported for it is its place
        // in the table; the two need not agree.
        const int id = row.Id;
        rows.push_back({SweepPlan::Kind::Curtain, i, "row " + std::to_string(id) + ", " + row.ConfigPath, [id](GameClient::Client& c) {
                            c.Level->UnlockedLevel = c.Level->NowLevel = GameClient::ModGame::CurtainRandomStartLevel;
                            c.Game->IsSpecial = false;
                            c.Game->CurrentCurtainLevelId = id;
                            c.Game->ShuffledTubes = Plugin::Json::JArray::New();
                            c.Game->StartGame(true, 0);
                        }});
    }
    return rows;
}

// The special rows: the three-cup table, then the four-cup one, as the
// special cup level plays them.
std::vector<SweepRow> SpecialRows(const SweepPlan& plan, GameClient::TableAccess& tables) {
    // Both tables form one numbered list: if the first held 10 rows, number 11 would be the first
    // four-cup row, and a range may span the two.
    std::vector<std::pair<SpecialLevelData, std::string>> all;
    for (const auto& r : tables.All<GameClient::SpecialLevelData3>())
        all.emplace_back(GameClient::ToSpecialLevelData(r), "three-cup row " + std::to_string(r.Id));
    for (const auto& r : tables.All<GameClient::SpecialLevelData4>())
        all.emplace_back(GameClient::ToSpecialLevelData(r), "four-cup row " + std::to_string(r.Id));
    std::vector<SweepRow> rows;
    std::set<int> layouts;
    const int count = static_cast<int>(all.size());
    const int last = plan.last > 0 ? std::min(plan.last, count) : count;
    for (int i = plan.first; i <= last; i += plan.eachGroup ? 1 : plan.step) {
        const auto& [data, name] = all[static_cast<std::size_t>(i - 1)];
        // The set covers both tables, so a layout already met among the three-cup rows is skipped
        // among the four-cup ones.
        if (plan.eachGroup && !layouts.insert(data.Layout).second) continue;
        // The deal runs after this function has returned and its list is gone, so it needs a copy
        // of the row.
        SpecialLevelData row = data;
        rows.push_back({SweepPlan::Kind::Special, i, name + ", layout " + std::to_string(row.Layout), [row](GameClient::Client& c) {
                            // The link stays in place after the row, until the next special deal
                            // replaces it; the other deals only turn IsSpecial off.
                            GameClient::Links().SpecialLevelRow = [row]() -> std::optional<SpecialLevelData> {
                                return row;
                            };
                            c.Game->IsSpecial = true;
                            c.Game->StartGame(false, 0);
                        }});
    }
    return rows;
}

namespace {

struct RowResult {
    bool won = false;
    int pours = 0;
    int refused = 0;
    std::string error;
};

// Plays one row from deal to win. Any early return leaves won false and puts the reason in error,
// which is what RunSweeps prints.
RowResult PlayRow(Runner& runner, GameClient::Client& client, Game::GameManager& board, const SweepRow& row,
                  bool allowRefused) {
    RowResult result;
    GameClient::ModGame& game = *client.Game;
    // The last row's win may still be on its way through the board (its
    // effects, the level module's next deal): let it land first.
    RunUntil(runner, [&] { return !board.AnyTubeBusy(); }, 5);
    runner.RunSeconds(1.2);
    // An empty tube list after the deal is how a failed start is noticed; tubes left from the last
    // row would hide it.
    game.TubeInfos.clear();
    game.GameActions.clear();
    row.deal(client);
    if (game.TubeInfos.empty()) {
        result.error = "did not start";
        return result;
    }
    // The row must be on the board as the game would play it.
    if (row.kind == SweepPlan::Kind::Curtain && !game.HasCurtainTubeInCurrentLevel()) {
        result.error = "dealt without its curtains";
        return result;
    }
    if (row.kind == SweepPlan::Kind::Special && !game.IsSpecial) {
        result.error = "dealt as an ordinary level";
        return result;
    }
    board.RestartGame();  // as a new level is built, the screen told so
    runner.RunFrames(2);
    // Solved from the module's tubes as they stand after the deal, so the moves fit this very
    // board and have to be poured in this order.
    const SolvedLevel solved = SolveTubes(game.TubeInfos);
    if (!solved.error.empty()) {
        result.error = "not solved: " + solved.error;
        return result;
    }
    BoardTaps taps(runner, board, game);
    for (std::size_t i = 0; i < solved.moves.size(); ++i) {
        const auto [from, to] = solved.moves[i];
        if (!taps.Pour(from, to)) {
            ++result.refused;
            if (!allowRefused) {
                result.error = "pour " + std::to_string(i + 1) + " of " + std::to_string(solved.moves.size()) +
                               " (tube " + std::to_string(from) + " to tube " + std::to_string(to) +
                               ") was refused by the board";
                return result;
            }
            // The later moves assume this one happened, so a refused pour that is allowed is still
            // carried out in the model.
            taps.PourInModel(from, to);
        }
        // Counts refused pours that were allowed as well: 10 moves with 2 refused give 10 pours
        // and 2 refused.
        ++result.pours;
    }
    // The tubes were present after the deal, so an empty list together with IsOver shows that the
    // win has gone through; it gets up to 15 seconds.
    result.won = RunUntil(runner, [&] { return board.IsOver && game.TubeInfos.empty(); }, 15);
    if (!result.won) result.error = "the last pour did not win";
    return result;
}

}  // namespace

// Cuts the text at the first colon and the first slash: "curtain:5-20/3" has them at 7 and 12,
// which gives the kind "curtain", the four characters "5-20" as the range and "3" as the step.
std::optional<SweepPlan> ParseSweep(std::string_view text, std::string& error) {
    SweepPlan plan;
    std::string_view rest = text;
    const std::size_t colon = rest.find(':');
    const std::size_t slash = rest.find('/');
    // A separator that is absent is npos, the largest value, so the smaller of the two ends the
    // kind, and with neither the whole text is the kind.
    const std::string_view kind = rest.substr(0, std::min(colon, slash));
    if (kind == "ladder") plan.kind = SweepPlan::Kind::Ladder;
    else if (kind == "curtain") plan.kind = SweepPlan::Kind::Curtain;
    else if (kind == "special") plan.kind = SweepPlan::Kind::Special;
    else {
        error = "--sweep wants ladder, curtain or special, not '" + std::string(kind) + "'";
        return std::nullopt;
    }
    if (colon != std::string_view::npos) {
        const std::string_view range = rest.substr(colon + 1, slash == std::string_view::npos ? rest.npos : slash - colon - 1);
        const std::size_t dash = range.find('-');
        const auto first = Whole(range.substr(0, dash));
        // A single number is a range of one row: "7" means 7 to 7. "7-" and "-7" are refused,
        // because one side is empty.
        const auto last = dash == std::string_view::npos ? first : Whole(range.substr(dash + 1));
        if (!first || !last || *first < 1 || *last < *first) {
            error = "--sweep wants a range FIRST-LAST of rows from 1, not '" + std::string(range) + "'";
            return std::nullopt;
        }
        plan.first = *first;
        plan.last = *last;
    }
    if (slash != std::string_view::npos) {
        const std::string_view step = rest.substr(slash + 1);
        // Each word counts only with its own kind; "ladder/family" falls through to the number
        // check and is refused there.
        if ((step == "family" && plan.kind == SweepPlan::Kind::Curtain) ||
            (step == "layout" && plan.kind == SweepPlan::Kind::Special)) {
            plan.eachGroup = true;
        } else if (const auto n = Whole(step); n && *n >= 1) {
            plan.step = *n;
        } else {
            error = "--sweep wants a step of 1 or more (or /family for curtains, /layout for specials), not '" +
                    std::string(step) + "'";
            return std::nullopt;
        }
    }
    // Only the ladder's end is a constant known here; the curtain and special builders clip to
    // their tables instead. Checking last is enough, since first is never above it.
    if (plan.kind == SweepPlan::Kind::Ladder && plan.last > GameClient::ModLevel::MaxLevel) {
        error = "--sweep ladder goes to level " + std::to_string(GameClient::ModLevel::MaxLevel);
        return std::nullopt;
    }
    return plan;
}

int RunSweeps(Runner& runner) {
    BoardRun* run = runner.Board();
    GameClient::Client* client = run ? run->Client() : nullptr;
    Game::GameManager* board = run ? run->Manager() : nullptr;
    auto& tables = GameClient::Links().Tables;
    if (!client || !board || !client->Game || !client->Level || !tables) {
        std::fprintf(stderr, "[Sweep] no board to play on\n");
        return 1;
    }
    const AppOptions& o = runner.Options();
    // Counts over all the sweeps and decides the exit code, while the totals inside the loop start
    // afresh for each sweep.
    int failed = 0;
    for (const std::string& text : o.sweeps) {
        std::string error;
        const std::optional<SweepPlan> plan = ParseSweep(text, error);
        if (!plan) continue;  // refused with the command line
        std::vector<SweepRow> rows;
        switch (plan->kind) {
            case SweepPlan::Kind::Ladder: rows = LadderRows(*plan); break;
            case SweepPlan::Kind::Curtain: rows = CurtainRows(*plan, *client->Game); break;
            case SweepPlan::Kind::Special: rows = SpecialRows(*plan, *tables); break;
        }
        const char* kind = KindName(plan->kind);
        const auto start = std::chrono::steady_clock::now();
        int won = 0, pours = 0, refused = 0;
        int64_t frames = 0;
        for (const SweepRow& row : rows) {
            const auto rowStart = std::chrono::steady_clock::now();
            const int64_t frame0 = runner.GetApp().GetTime().FrameCount();
            const RowResult r = PlayRow(runner, *client, *board, row, o.allowRefused);
            // The difference includes the frames PlayRow spends letting the previous row settle,
            // and so does the row's time.
            const int64_t rowFrames = runner.GetApp().GetTime().FrameCount() - frame0;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rowStart).count();
            frames += rowFrames;
            pours += r.pours;
            refused += r.refused;
            if (r.won) {
                ++won;
                std::printf("[Sweep] %s %d (%s): won in %d pours, %lld frames, %d refused, %.0f ms\n", kind, row.number,
                            row.label.c_str(), r.pours, static_cast<long long>(rowFrames), r.refused, ms);
            } else {
                ++failed;
                std::printf("[Sweep] %s %d (%s): NOT WON: %s\n", kind, row.number, row.label.c_str(), r.error.c_str());
            }
            // Flushed row by row, so that progress shows at once even when the output goes to a
            // pipe or a file.
            std::fflush(stdout);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("[Sweep] %s: %d of %zu rows won, %d pours, %d refused, %.1f s wall, %lld frames, peak memory "
                    "%.1f MiB\n",
                    kind, won, rows.size(), pours, refused, wall, static_cast<long long>(frames), PeakMemoryMiB());
        std::fflush(stdout);
    }
    // The run still goes on to its own end after the sweeps, and a nonzero result from it fails
    // the program even when the rows were won.
    const int end = runner.RunToEnd();
    return failed == 0 && end == 0 ? 0 : 1;
}

}  // namespace Tovalen::App
