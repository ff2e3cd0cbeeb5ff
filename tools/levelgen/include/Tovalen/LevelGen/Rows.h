#pragma once
// Level table rows as the generator writes them and the checks read them
// back: one struct for every level table (unused columns stay empty), the
// game's conversion of a row into tubes, and the JSON line form of data/.

#include <filesystem>
#include <string>
#include <vector>

#include "Tovalen/LevelGen/Deals.h"
#include "Tovalen/LevelGen/Level.h"

namespace Tovalen::LevelGen {

// The tables and which columns each one has.
enum class TableKind { Level, Curtain, Pet, Special3, Special4 };

const char* TableName(TableKind kind);

struct LevelRow {
    int Id = 0;
    int Level = 0;
    std::vector<std::string> LevelInfo;  // tube lines, bottom slot first; "" an empty tube
    int Difficulty = 1;
    int StepNumber = 0;
    std::vector<int> CurtainTarget;      // per LevelInfo entry, -1 none
    std::string ConfigPath;              // curtain rows
    std::vector<int> EmptyColor;         // special rows: capacity of each empty entry
    int Layout = 0;                      // special rows
};

// A cup arrangement and its preview picture.
struct LayoutRow {
    int Id = 0;
    std::vector<std::string> Pos;        // "x,y", tallest cup first
    int Preview = 0;
};

struct PreviewRow {
    int Id = 0;
    std::vector<std::string> Pos;
    std::vector<std::string> Tube;       // colour numbers per cup, in order
};

struct PaletteRow {
    int Id = 0;
    std::vector<std::string> Colors;     // "#rrggbb"
    int Wave = 0;
};

// Tubes of a row as the game builds them: each non-empty entry parsed
// (palette index + 1, reversed so the top slot is first), then one empty
// tube per empty entry, of capacity emptyCaps[k] (4 when absent). Curtains
// from CurtainTarget; every built tube hidden as `hiding` says. Throws
// std::invalid_argument on a malformed entry.
std::vector<TubeSpec> RowTubes(const LevelRow& row, Hiding hiding = Hiding::None);

// The tube line of a tube's layers (top slot first, 0 empty): palette
// indexes bottom first, -1 for an empty slot; "" for an empty tube.
std::string TubeLine(const std::vector<int>& colorIds);

// A hidden-layer level needs every filled tube full and no curtain.
bool FitForHiding(const LevelRow& row);

// One JSON line per row, columns as the table has them.
std::string ToJsonLine(TableKind kind, const LevelRow& row);
std::string ToJsonLine(const LayoutRow& row);
std::string ToJsonLine(const PreviewRow& row);
std::string ToJsonLine(const PaletteRow& row);

// Reads a data/ file of the given table; throws std::runtime_error naming
// file and line on anything that is not a row of that table.
std::vector<LevelRow> ReadLevelRows(const std::filesystem::path& file, TableKind kind);
std::vector<LayoutRow> ReadLayoutRows(const std::filesystem::path& file);
std::vector<PreviewRow> ReadPreviewRows(const std::filesystem::path& file);
std::vector<PaletteRow> ReadPaletteRows(const std::filesystem::path& file);

}  // namespace Tovalen::LevelGen
