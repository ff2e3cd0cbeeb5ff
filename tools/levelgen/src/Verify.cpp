/*
 * Checks the level, layout, preview and palette tables in a directory and collects what is wrong
 * as text in one report. VerifyTables reads each table and hands it to its check inside Guarded,
 * so a table that cannot be read becomes an error and the remaining groups still run. Checks over
 * a whole table come first, then the row checks go through Parallel. The row checks share the
 * Checker, whose lock protects the error list. Shape checks cover every row, while the costly
 * solving is done for one row in solveEvery.
 */
#include "Tovalen/LevelGen/Verify.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "Internal.h"
#include "Palettes.h"
#include "SpecialLayouts.h"
#include "Tovalen/LevelGen/Rows.h"
#include "Tovalen/LevelGen/Solver.h"

namespace Tovalen::LevelGen {

namespace {

constexpr int kMaxLevel = 1115;
constexpr int kPetLevels = 100;
constexpr int kSpecial3 = 134;
constexpr int kSpecial4 = 66;
// Colour ids in tubes are palette indexes plus one, with 0 for an empty slot, so 12 is both the
// count of colours and the highest id.
constexpr int kMaxColours = 12;
constexpr int kMaxTubes = 15;

// Holds a reference to the caller's report, which must outlive it. Only Error takes the lock;
// notes are pushed directly, so they may be added only outside the Parallel callbacks.
struct Checker {
    VerifyReport& report;
    std::mutex lock;

    void Error(const std::string& where, const std::string& what) {
        std::lock_guard guard(lock);
        report.errors.push_back(where + ": " + what);
    }
};

std::string Where(TableKind kind, int id) { return std::string(TableName(kind)) + " " + std::to_string(id); }

// Ids must run 1, 2, 3 and so on in file order. Checking stops at the first mismatch, because one
// missing row would shift all those after it and repeat the same error. An expected count of 0
// means that any number of rows will do.
void CheckKeys(Checker& c, TableKind kind, const std::vector<LevelRow>& rows, int expected) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<std::size_t>(i)].Id != i + 1) {
            c.Error(TableName(kind), "row " + std::to_string(i + 1) + " has Id " + std::to_string(rows[static_cast<std::size_t>(i)].Id));
            return;
        }
    if (expected > 0 && static_cast<int>(rows.size()) != expected)
        c.Error(TableName(kind), std::to_string(rows.size()) + " rows, the game needs " + std::to_string(expected));
}

// Tube shapes of an ordinary row: 4 slots, palette indexes 0..11, every
// colour a whole number of tubes, at most 15 tubes.
void CheckOrdinaryShape(Checker& c, TableKind kind, const LevelRow& r, const std::vector<TubeSpec>& tubes) {
    const std::string at = Where(kind, r.Id);
    if (r.Id != r.Level) c.Error(at, "Level differs from Id");
    if (static_cast<int>(tubes.size()) > kMaxTubes) c.Error(at, std::to_string(tubes.size()) + " tubes");
    // Counts layers per colour over the whole row, leaving out empty slots. Messages print id - 1
    // to name the palette index as the tables do.
    std::map<int, int> count;
    for (const TubeSpec& t : tubes) {
        if (t.ColorIds.size() != 4) c.Error(at, "a tube of " + std::to_string(t.ColorIds.size()) + " slots");
        for (int id : t.ColorIds)
            if (id) ++count[id];
    }
    for (auto [id, n] : count) {
        if (id > kMaxColours) c.Error(at, "palette index " + std::to_string(id - 1));
        // 8 layers fill two tubes and pass; 6 layers could never be sorted into full tubes of
        // four.
        if (n % 4) c.Error(at, "colour " + std::to_string(id - 1) + " has " + std::to_string(n) + " layers");
    }
    if (r.Difficulty < 1 || r.Difficulty > 3) c.Error(at, "Difficulty " + std::to_string(r.Difficulty));
    if (r.CurtainTarget.size() > r.LevelInfo.size()) c.Error(at, "more CurtainTarget than LevelInfo entries");
    for (std::size_t i = 0; i < r.CurtainTarget.size(); ++i) {
        const int v = r.CurtainTarget[i];
        // -1 stands for no curtain, and 0 to 11 name the palette index the curtain waits for.
        if (v < -1 || v >= kMaxColours) c.Error(at, "CurtainTarget " + std::to_string(v));
        if (v >= 0 && r.LevelInfo[i].empty()) c.Error(at, "a curtain on an empty tube");
    }
}

void CheckSolve(Checker& c, TableKind kind, const LevelRow& r, const std::vector<TubeSpec>& tubes, bool optimal) {
    SolveOptions options;
    // A search that ends with any status but Solved is an error, so a row too large for this limit
    // must not be taken as passed.
    options.maxStates = 2'000'000;
    const SolveResult s = Solve(tubes, options);
    const std::string at = Where(kind, r.Id);
    // StepNumber is compared only when the caller asks for the optimum; the special tables need no
    // more than a solution.
    if (s.status != SolveStatus::Solved) c.Error(at, std::string("not solved: ") + ToString(s.status));
    else if (optimal && s.pours != r.StepNumber)
        c.Error(at, "StepNumber " + std::to_string(r.StepNumber) + ", optimum " + std::to_string(s.pours));
}

// True for 5, 8, 11, 14 and so on; the lower bound keeps level 2 out.
bool HiddenLevel(int level) { return level >= 5 && level % 3 == 2; }

void CheckLadder(Checker& c, const std::vector<LevelRow>& rows, const VerifyOptions& o) {
    CheckKeys(c, TableKind::Level, rows, kMaxLevel);
    if (rows.size() >= 2) {
        // This runs outside the try of the row checks, so an exception here ends the whole ladder
        // check and is reported once by Guarded.
        if (RowTubes(rows[0]).size() != 2 || rows[0].StepNumber != 1) c.Error("LevelData 1", "the first level is two tubes and one pour");
    }
    // Rows below 100 are left out of the count. Reading perDifficulty[d] later creates a zero for
    // a difficulty with no rows, so a missing one is reported as well.
    std::map<int, int> perDifficulty;
    for (const LevelRow& r : rows)
        if (r.Id >= 100) ++perDifficulty[r.Difficulty];
    for (int d = 1; d <= 3; ++d) {
        // The package phase excludes the last 20 levels won.
        if (perDifficulty[d] < 60) c.Error("LevelData", "only " + std::to_string(perDifficulty[d]) + " rows of difficulty " + std::to_string(d) + " in 100-1115");
        c.report.notes.push_back("LevelData 100-1115, difficulty " + std::to_string(d) + ": " + std::to_string(perDifficulty[d]) + " rows");
    }
    Parallel(static_cast<int>(rows.size()), o.threads, [&](int i) {
        const LevelRow& r = rows[static_cast<std::size_t>(i)];
        std::vector<TubeSpec> tubes;
        try {
            tubes = RowTubes(r);
        } catch (const std::exception& e) {
            c.Error(Where(TableKind::Level, r.Id), e.what());
            // Without tubes there is nothing more to check in this row; the other rows go on.
            return;
        }
        CheckOrdinaryShape(c, TableKind::Level, r, tubes);
        // Any row from 100 on may be dealt again on a hidden-layer level.
        const bool mustHide = HiddenLevel(r.Id) || r.Id >= 100;
        // Tested on every row that can be hidden, before the sampling below, since it does not
        // depend on the solver.
        if (mustHide && !FitForHiding(r)) c.Error(Where(TableKind::Level, r.Id), "a hidden-layer level with a short tube or a curtain");
        // i counts from 0, so with solveEvery 10 the rows with Ids 1, 11, 21 and so on are solved.
        if (i % o.solveEvery) return;
        CheckSolve(c, TableKind::Level, r, tubes, true);
        // Asks FitForHiding again so that a row already reported above does not get a second error
        // for the same cause.
        if (mustHide && FitForHiding(r) && !HiddenPlayable(r)) c.Error(Where(TableKind::Level, r.Id), "not won hidden within StepNumber + 12");
    });
}

void CheckCurtains(Checker& c, const std::vector<LevelRow>& rows, const VerifyOptions& o) {
    // The curtain table has no fixed length; the minimum counts per difficulty below take its
    // place.
    CheckKeys(c, TableKind::Curtain, rows, 0);
    std::map<int, int> perDifficulty;
    std::map<int, std::set<std::string>> prefixes;
    for (const LevelRow& r : rows) {
        ++perDifficulty[r.Difficulty];
        // The family is the part of ConfigPath before its second underscore: "a_b_07" and "a_b_12"
        // both give "a_b". With fewer than two underscores second is npos, and the whole path
        // counts as its own family.
        const auto first = r.ConfigPath.find('_');
        const auto second = first == std::string::npos ? first : r.ConfigPath.find('_', first + 1);
        prefixes[r.Difficulty].insert(r.ConfigPath.substr(0, second));
        // Stricter than the ordinary shape check, which accepts a CurtainTarget shorter than
        // LevelInfo.
        if (r.CurtainTarget.size() != r.LevelInfo.size()) c.Error(Where(TableKind::Curtain, r.Id), "CurtainTarget and LevelInfo differ in length");
        if (std::none_of(r.CurtainTarget.begin(), r.CurtainTarget.end(), [](int v) { return v >= 0; }))
            c.Error(Where(TableKind::Curtain, r.Id), "no curtain");
    }
    for (int d = 1; d <= 3; ++d) {
        if (perDifficulty[d] < 40) c.Error("CurtainLevelData", std::to_string(perDifficulty[d]) + " rows of difficulty " + std::to_string(d));
        // Sets keep each prefix once, so many rows from a few designs cannot meet this minimum.
        if (prefixes[d].size() < 15)
            c.Error("CurtainLevelData", std::to_string(prefixes[d].size()) + " design families of difficulty " + std::to_string(d));
        c.report.notes.push_back("CurtainLevelData difficulty " + std::to_string(d) + ": " + std::to_string(perDifficulty[d]) + " rows, " +
                                 std::to_string(prefixes[d].size()) + " families");
    }
    Parallel(static_cast<int>(rows.size()), o.threads, [&](int i) {
        const LevelRow& r = rows[static_cast<std::size_t>(i)];
        try {
            const auto tubes = RowTubes(r);
            CheckOrdinaryShape(c, TableKind::Curtain, r, tubes);
            if (i % o.solveEvery == 0) CheckSolve(c, TableKind::Curtain, r, tubes, true);
        } catch (const std::exception& e) {
            c.Error(Where(TableKind::Curtain, r.Id), e.what());
        }
    });
}

// Pet rows follow the ordinary tube rules and must state the optimal StepNumber, but they are not
// tested for hidden layers or for having a curtain.
void CheckPets(Checker& c, const std::vector<LevelRow>& rows, const VerifyOptions& o) {
    CheckKeys(c, TableKind::Pet, rows, kPetLevels);
    Parallel(static_cast<int>(rows.size()), o.threads, [&](int i) {
        const LevelRow& r = rows[static_cast<std::size_t>(i)];
        try {
            const auto tubes = RowTubes(r);
            CheckOrdinaryShape(c, TableKind::Pet, r, tubes);
            if (i % o.solveEvery == 0) CheckSolve(c, TableKind::Pet, r, tubes, true);
        } catch (const std::exception& e) {
            c.Error(Where(TableKind::Pet, r.Id), e.what());
        }
    });
}

// A preview entry's cup capacity: its number of values.
int EntryCapacity(const std::string& entry) { return static_cast<int>(std::count(entry.begin(), entry.end(), ',')) + 1; }

void CheckSpecials(Checker& c, TableKind kind, const std::vector<LevelRow>& rows, const std::map<int, LayoutRow>& layouts,
                   const VerifyOptions& o) {
    // Each special table has its own fixed row count, chosen by kind.
    CheckKeys(c, kind, rows, kind == TableKind::Special3 ? kSpecial3 : kSpecial4);
    Parallel(static_cast<int>(rows.size()), o.threads, [&](int i) {
        const LevelRow& r = rows[static_cast<std::size_t>(i)];
        const std::string at = Where(kind, r.Id);
        try {
            const auto tubes = RowTubes(r);
            const auto empties = std::count(r.LevelInfo.begin(), r.LevelInfo.end(), "");
            // EmptyColor holds cup sizes. It needs at least one entry even if the row has no empty
            // cup, because the added cup takes the smallest size.
            if (r.EmptyColor.empty() || static_cast<long>(r.EmptyColor.size()) < empties) c.Error(at, "EmptyColor does not cover the empty cups");
            std::vector<int> caps;
            for (const TubeSpec& t : tubes) {
                const int cap = static_cast<int>(t.ColorIds.size());
                if (cap != 3 && cap != 4 && cap != 6 && cap != 8) c.Error(at, "a cup of " + std::to_string(cap) + " slots");
                caps.push_back(cap);
            }
            if (!r.EmptyColor.empty()) caps.push_back(*std::min_element(r.EmptyColor.begin(), r.EmptyColor.end()));
            // Positions in a layout belong to cups sorted tallest first, the order in which Build
            // made them. Tubes of 8,8,4,4,8,8,4 plus an added 4 become 8,8,8,8,4,4,4,4; unsorted,
            // tall cups would be tested at places meant for short ones.
            std::stable_sort(caps.begin(), caps.end(), std::greater<>());
            // Layouts 1 and 2 only have to exist, as their positions are not used in play. For the
            // others the cup count is compared first, then the row's own sizes are tried at the
            // layout's positions, so a layout made for other sizes is caught when these cups do
            // not fit.
            const auto layout = layouts.find(r.Layout);
            if (layout == layouts.end()) c.Error(at, "no layout " + std::to_string(r.Layout));
            else if (r.Layout > 2 && layout->second.Pos.size() != caps.size()) c.Error(at, "layout " + std::to_string(r.Layout) + " has another cup count");
            else if (r.Layout > 2) {
                const std::string placed = CheckPlacement(caps, layout->second.Pos);
                if (!placed.empty()) c.Error(at, "on layout " + std::to_string(r.Layout) + ": " + placed);
            }
            // Passes false because a special row need only be solvable; its StepNumber is not held
            // to the optimum.
            if (i % o.solveEvery == 0) CheckSolve(c, kind, r, tubes, false);
        } catch (const std::exception& e) {
            c.Error(at, e.what());
        }
    });
}

void CheckLayouts(Checker& c, const std::vector<LayoutRow>& layouts, const std::vector<PreviewRow>& previews) {
    // The pointers refer into previews, which stays unchanged for the whole call. If two previews
    // share an Id, the later one is used.
    std::map<int, const PreviewRow*> byId;
    for (const PreviewRow& p : previews) byId[p.Id] = &p;
    for (const LayoutRow& l : layouts) {
        const std::string at = "SpecialLevelPosData " + std::to_string(l.Id);
        const auto p = byId.find(l.Preview);
        if (p == byId.end()) {
            c.Error(at, "no preview " + std::to_string(l.Preview));
            // The cup sizes come from the preview, so without one the positions of this layout
            // cannot be tested.
            continue;
        }
        const PreviewRow& pv = *p->second;
        if (pv.Pos.size() != pv.Tube.size()) c.Error(at, "preview positions and cups differ in number");
        // The picture shows the layout's own cups, tallest first, scaled.
        std::vector<int> caps;
        for (const std::string& t : pv.Tube)
            if (!t.empty()) caps.push_back(EntryCapacity(t));
        if (caps.size() != l.Pos.size()) c.Error(at, "preview has " + std::to_string(caps.size()) + " cups for " + std::to_string(l.Pos.size()));
        // Layout positions are tested at full size with the capacities read from the preview. If
        // the counts differ, CheckPlacement reports that too, next to the error above.
        const std::string placed = CheckPlacement(caps, l.Pos);
        if (!placed.empty()) c.Error(at, placed);
        // At scale 0.4 a cup is 50 wide and the board reaches 216 to each side, so the shrunken
        // positions meet the same rules.
        const std::string shrunk = CheckPlacement(caps, pv.Pos, kPreviewScale);
        if (!shrunk.empty()) c.Error("SpecialLevelPreviewData " + std::to_string(pv.Id), shrunk);
    }
    // The order matters here: the first two rows must be layouts 1 and 2 themselves.
    if (layouts.size() < 2 || layouts[0].Id != 1 || layouts[1].Id != 2) c.Error("SpecialLevelPosData", "layouts 1 and 2 missing");
}

void CheckPalettes(Checker& c, const std::vector<PaletteRow>& rows) {
    std::set<int> ids;
    for (const PaletteRow& p : rows) {
        // Recorded before the size check, so a palette that is too short is not also reported as
        // missing at the end.
        ids.insert(p.Id);
        const std::string at = "BottleColorData " + std::to_string(p.Id);
        if (p.Colors.size() < 12) {
            c.Error(at, std::to_string(p.Colors.size()) + " colours");
            continue;
        }
        try {
            const PaletteReport m = Measure(p.Colors);
            char line[200];
            // The same line serves as the note for every measured palette and as the detail of the
            // error when a limit is missed.
            std::snprintf(line, sizeof line, "%s: smallest CIEDE2000 %.1f, deuteranope %.1f, protanope %.1f, to hidden colours %.1f", at.c_str(),
                          m.normal, m.deutan, m.protan, m.wallpaper);
            c.report.notes.push_back(line);
            // The classic theme is held higher than the rest: its colours
            // are the ones most players see.
            const double floor = p.Id == 7001 ? 18 : 15;
            // Values equal to a limit pass. The worse of the two colour-blind distances must reach
            // 8, so a good deuteranope value cannot make up for a poor protanope one.
            if (m.normal < floor || std::min(m.deutan, m.protan) < 8 || m.wallpaper < 30) c.Error(at, std::string("colours too close: ") + line);
            // Level rows name indexes: a classic index keeps its colour's name.
            for (std::size_t i = 0; p.Id == 7001 && i < ClassicColorNames().size(); ++i) {
                const std::string name = ColorName(ParseHtmlColor(p.Colors[i]));
                if (name != ClassicColorNames()[i]) c.Error(at, "colour " + std::to_string(i) + " is " + name + ", not " + ClassicColorNames()[i]);
            }
        } catch (const std::exception& e) {
            c.Error(at, e.what());
        }
    }
    for (int id = 7001; id <= 7006; ++id)
        if (!ids.count(id)) c.Error("BottleColorData", "no palette for ball theme " + std::to_string(id));
}

// Turns an exception from reading or checking into one error under the table's name. What was
// reported before the throw stays in the report, and the rest of that block is skipped.
template <class F>
void Guarded(Checker& c, const std::string& what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        c.Error(what, e.what());
    }
}

}  // namespace

VerifyReport VerifyTables(const std::filesystem::path& dir, const VerifyOptions& options) {
    VerifyReport report;
    Checker c{report, {}};
    VerifyOptions o = options;
    // Used as a divisor in the row checks, so 0 would be a division by zero. Values below 1 become
    // 1, which solves every row.
    o.solveEvery = std::max(1, o.solveEvery);
    auto file = [&](const char* table) { return dir / (std::string(table) + ".jsonl"); };
    Guarded(c, "LevelData", [&] { CheckLadder(c, ReadLevelRows(file("LevelData"), TableKind::Level), o); });
    Guarded(c, "CurtainLevelData", [&] { CheckCurtains(c, ReadLevelRows(file("CurtainLevelData"), TableKind::Curtain), o); });
    Guarded(c, "PetLevelData", [&] { CheckPets(c, ReadLevelRows(file("PetLevelData"), TableKind::Pet), o); });
    // The special tables share this block with the layouts because they look them up by id. If the
    // layouts or previews cannot be read, both special tables are skipped too.
    Guarded(c, "SpecialLevelPosData", [&] {
        const auto layouts = ReadLayoutRows(file("SpecialLevelPosData"));
        CheckLayouts(c, layouts, ReadPreviewRows(file("SpecialLevelPreviewData")));
        std::map<int, LayoutRow> byId;
        for (const LayoutRow& l : layouts) byId[l.Id] = l;
        CheckSpecials(c, TableKind::Special3, ReadLevelRows(file("SpecialLevelData3"), TableKind::Special3), byId, o);
        CheckSpecials(c, TableKind::Special4, ReadLevelRows(file("SpecialLevelData4"), TableKind::Special4), byId, o);
    });
    Guarded(c, "BottleColorData", [&] { CheckPalettes(c, ReadPaletteRows(file("BottleColorData"))); });
    return report;
}

}  // namespace Tovalen::LevelGen
