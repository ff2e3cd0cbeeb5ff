/*
 * Converts the generator's table rows to and from JSON lines, and level rows to the tubes the rest
 * of the code works on. A row writes a tube as text, bottom layer first, with palette indexes and
 * -1 for an empty slot; a TubeSpec holds it top first with each value one higher, so 0 is empty.
 * RowTubes and TubeLine cross between the two forms. The readers share ForEachRow, which insists
 * on the exact set of columns, so the keys written by a ToJsonLine and the columns listed by its
 * reader must change together.
 */
#include "Tovalen/LevelGen/Rows.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::LevelGen {

namespace Json = Tovalen::Plugin::Json;

const char* TableName(TableKind kind) {
    switch (kind) {
        case TableKind::Level: return "LevelData";
        case TableKind::Curtain: return "CurtainLevelData";
        case TableKind::Pet: return "PetLevelData";
        case TableKind::Special3: return "SpecialLevelData3";
        case TableKind::Special4: return "SpecialLevelData4";
    }
    return "?";
}

namespace {

// Keeps the row's own order and values: "3,3,-1" gives {3, 3, -1}. An empty string throws, so
// callers deal with empty entries first.
std::vector<int> ParseEntry(const std::string& entry) {
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = entry.find(',', start);
        const std::string_view part = std::string_view(entry).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The end test refuses trailing characters such as "2x". A doubled or trailing comma
        // leaves an empty part, which fails too.
        if (ec != std::errc{} || end != part.data() + part.size() || v < -1)
            throw std::invalid_argument("bad tube line \"" + entry + "\"");
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

// Follows the same rule as the "hide" and "hide-bottom" words of the level text: 4 slots give a
// hideCount of 3, or 2 with the bottom shown. The capacity comes from ColorIds, so that must be
// filled in first.
void HideTube(TubeSpec& t, Hiding hiding) {
    if (hiding == Hiding::None) return;
    const int cap = static_cast<int>(t.ColorIds.size());
    t.IsHide = true;
    t.ShowBottomOnHide = hiding == Hiding::BottomShown;
    t.hideCount = std::max(0, cap - (t.ShowBottomOnHide ? 2 : 1));
}

}  // namespace

// Filled tubes come first in row order, then the empty ones, so a tube's index can differ from its
// place in LevelInfo. With entries "0,0,1,1", "" and "1,1,0,0", the third entry becomes tube 1 and
// the empty one tube 2.
std::vector<TubeSpec> RowTubes(const LevelRow& row, Hiding hiding) {
    std::vector<TubeSpec> tubes;
    int empties = 0;
    for (std::size_t i = 0; i < row.LevelInfo.size(); ++i) {
        const std::string& entry = row.LevelInfo[i];
        if (entry.empty()) {
            ++empties;
            continue;
        }
        const std::vector<int> values = ParseEntry(entry);
        TubeSpec t;
        t.ColorIds.assign(values.rbegin(), values.rend());
        for (int& c : t.ColorIds) c += 1;
        // CurtainTarget is matched by place in LevelInfo, empty entries counted, hence i and not
        // tubes.size(). A missing or negative target leaves the tube's default.
        if (i < row.CurtainTarget.size() && row.CurtainTarget[i] >= 0) t.CurtainTarget = row.CurtainTarget[i] + 1;
        HideTube(t, hiding);
        tubes.push_back(std::move(t));
    }
    for (int k = 0; k < empties; ++k) {
        // EmptyColor holds capacities here, not colours, and is indexed by the count of empty
        // entries: the first "" takes element 0 wherever it stands in the row. Without an element
        // the capacity is 4.
        const int cap = k < static_cast<int>(row.EmptyColor.size()) ? row.EmptyColor[static_cast<std::size_t>(k)] : 4;
        // Clamping at 0 keeps a negative capacity from turning into a huge size; CheckLevel then
        // refuses the tube of no slots. Hiding is not applied to empty tubes.
        tubes.push_back(TubeSpec{std::vector<int>(static_cast<std::size_t>(std::max(cap, 0)), 0)});
    }
    return tubes;
}

// The way back from ColorIds to a row entry: {0, 2, 1, 1} gives "0,0,1,-1". A tube with no layers
// gives "", which drops its capacity; that has to travel in EmptyColor if it is not 4.
std::string TubeLine(const std::vector<int>& colorIds) {
    bool any = false;
    for (int c : colorIds) any = any || c != 0;
    if (!any) return "";
    std::string line;
    for (auto it = colorIds.rbegin(); it != colorIds.rend(); ++it) {
        if (!line.empty()) line += ',';
        line += std::to_string(*it - 1);
    }
    return line;
}

// True when the row has no curtain and each filled tube has at least 4 slots, all of them full.
// Empty tubes don't count against it, and a malformed entry throws instead of giving false.
bool FitForHiding(const LevelRow& row) {
    for (int c : row.CurtainTarget)
        if (c >= 0) return false;
    for (const std::string& entry : row.LevelInfo) {
        if (entry.empty()) continue;
        const std::vector<int> values = ParseEntry(entry);
        if (values.size() < 4) return false;
        for (int v : values)
            if (v == -1) return false;
    }
    return true;
}

namespace {

// Every string we write is a tube line, a position or a plain name: digits,
// letters, '#', ',', '.', '-', '_'. Quote them without escapes, and refuse
// anything else rather than write a broken line.
std::string Quoted(const std::string& s) {
    for (char ch : s) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be refused as control characters.
        if (ch == '"' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) throw std::invalid_argument("unexpected character in \"" + s + "\"");
    }
    return "\"" + s + "\"";
}

std::string Strings(const std::vector<std::string>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + Quoted(v[i]);
    return out + "]";
}

std::string Ints(const std::vector<int>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out + "]";
}

}  // namespace

// Gives the line without a newline at its end. Which columns appear depends on kind alone, so
// fields of the row that the table lacks are dropped silently.
std::string ToJsonLine(TableKind kind, const LevelRow& r) {
    std::ostringstream o;
    o << "{\"Id\":" << r.Id << ",\"Level\":" << r.Level << ",\"LevelInfo\":" << Strings(r.LevelInfo);
    switch (kind) {
        case TableKind::Level:
        case TableKind::Curtain:
            o << ",\"Difficulty\":" << r.Difficulty << ",\"StepNumber\":" << r.StepNumber << ",\"CurtainTarget\":" << Ints(r.CurtainTarget);
            if (kind == TableKind::Curtain) o << ",\"ConfigPath\":" << Quoted(r.ConfigPath);
            break;
        case TableKind::Pet: o << ",\"Difficulty\":" << r.Difficulty << ",\"StepNumber\":" << r.StepNumber; break;
        case TableKind::Special3:
        case TableKind::Special4: o << ",\"EmptyColor\":" << Ints(r.EmptyColor) << ",\"Layout\":" << r.Layout; break;
    }
    o << "}";
    return o.str();
}

// Here and in the two overloads below, the keys are the columns that the matching reader asks for.
std::string ToJsonLine(const LayoutRow& r) {
    return "{\"Id\":" + std::to_string(r.Id) + ",\"Pos\":" + Strings(r.Pos) + ",\"Preview\":" + std::to_string(r.Preview) + "}";
}

std::string ToJsonLine(const PreviewRow& r) {
    return "{\"Id\":" + std::to_string(r.Id) + ",\"Pos\":" + Strings(r.Pos) + ",\"Tube\":" + Strings(r.Tube) + "}";
}

std::string ToJsonLine(const PaletteRow& r) {
    return "{\"Id\":" + std::to_string(r.Id) + ",\"Colors\":" + Strings(r.Colors) + ",\"Wave\":" + std::to_string(r.Wave) + "}";
}

namespace {

// Calls onRow(object) for every row of a JSON lines file; any reading
// error becomes one runtime_error naming file and line.
template <class F>
void ForEachRow(const std::filesystem::path& file, const std::vector<std::string>& columns, F&& onRow) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines and "//" lines are skipped but still counted, so the number in an error is
        // the line's true place in the file. '\r' is in the set so that a blank line with a
        // Windows ending counts as blank.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
        try {
            const Json::JObjectPtr object = Json::JObject::Parse(line);
            if (!object) throw std::runtime_error("not an object");
            // The right count together with each name present means no column is missing and none
            // is extra.
            if (object->Count() != static_cast<int32_t>(columns.size())) throw std::runtime_error("wrong number of columns");
            for (const std::string& c : columns)
                if (!object->ContainsKey(c)) throw std::runtime_error("no column " + c);
            onRow(*object);
        } catch (const std::exception& e) {
            // This also catches what onRow throws, so a value of the wrong kind found while
            // filling a row is reported with its place too.
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " + e.what());
        }
    }
}

// Relies on ForEachRow having checked that the column exists; the same goes for IntArray.
std::vector<std::string> StringArray(const Json::JObject& o, const char* name) {
    std::vector<std::string> out;
    const Json::JArrayPtr a = o[name]->AsArray();
    for (int32_t i = 0; i < a->Count(); ++i) out.push_back((*a)[i]->AsString());
    return out;
}

std::vector<int> IntArray(const Json::JObject& o, const char* name) {
    std::vector<int> out;
    const Json::JArrayPtr a = o[name]->AsArray();
    for (int32_t i = 0; i < a->Count(); ++i) out.push_back((*a)[i]->AsInt());
    return out;
}

}  // namespace

// The columns asked for mirror those ToJsonLine writes for the same kind. Rows come back in file
// order, and one bad line throws, so no partial table is returned.
std::vector<LevelRow> ReadLevelRows(const std::filesystem::path& file, TableKind kind) {
    std::vector<std::string> columns{"Id", "Level", "LevelInfo"};
    switch (kind) {
        case TableKind::Level: columns.insert(columns.end(), {"Difficulty", "StepNumber", "CurtainTarget"}); break;
        case TableKind::Curtain: columns.insert(columns.end(), {"Difficulty", "StepNumber", "CurtainTarget", "ConfigPath"}); break;
        case TableKind::Pet: columns.insert(columns.end(), {"Difficulty", "StepNumber"}); break;
        case TableKind::Special3:
        case TableKind::Special4: columns.insert(columns.end(), {"EmptyColor", "Layout"}); break;
    }
    std::vector<LevelRow> rows;
    ForEachRow(file, columns, [&](const Json::JObject& o) {
        LevelRow r;
        r.Id = o["Id"]->AsInt();
        r.Level = o["Level"]->AsInt();
        r.LevelInfo = StringArray(o, "LevelInfo");
        // Only columns in the list above may be read here; fields the table lacks keep their
        // LevelRow defaults.
        if (kind == TableKind::Special3 || kind == TableKind::Special4) {
            r.EmptyColor = IntArray(o, "EmptyColor");
            r.Layout = o["Layout"]->AsInt();
        } else {
            r.Difficulty = o["Difficulty"]->AsInt();
            r.StepNumber = o["StepNumber"]->AsInt();
            if (kind != TableKind::Pet) r.CurtainTarget = IntArray(o, "CurtainTarget");
            if (kind == TableKind::Curtain) r.ConfigPath = o["ConfigPath"]->AsString();
        }
        rows.push_back(std::move(r));
    });
    return rows;
}

std::vector<LayoutRow> ReadLayoutRows(const std::filesystem::path& file) {
    std::vector<LayoutRow> rows;
    ForEachRow(file, {"Id", "Pos", "Preview"}, [&](const Json::JObject& o) {
        rows.push_back({o["Id"]->AsInt(), StringArray(o, "Pos"), o["Preview"]->AsInt()});
    });
    return rows;
}

std::vector<PreviewRow> ReadPreviewRows(const std::filesystem::path& file) {
    std::vector<PreviewRow> rows;
    ForEachRow(file, {"Id", "Pos", "Tube"}, [&](const Json::JObject& o) {
        // Filled by position: Pos and Tube are both string lists, so swapping them would still
        // compile.
        rows.push_back({o["Id"]->AsInt(), StringArray(o, "Pos"), StringArray(o, "Tube")});
    });
    return rows;
}

std::vector<PaletteRow> ReadPaletteRows(const std::filesystem::path& file) {
    std::vector<PaletteRow> rows;
    ForEachRow(file, {"Id", "Colors", "Wave"}, [&](const Json::JObject& o) {
        rows.push_back({o["Id"]->AsInt(), StringArray(o, "Colors"), o["Wave"]->AsInt()});
    });
    return rows;
}

}  // namespace Tovalen::LevelGen
