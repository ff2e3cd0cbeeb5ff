// Arbitrary text as one level row, in the form of the data sources
// ({"LevelInfo": [...], "CurtainTarget": [...], "Difficulty": n,
// "StepNumber": n}) and read into a LevelData as the tables give it. Every
// row the check accepts must build a board the layout can show, with colour
// ids of the palette; a refused row must say which field. Nothing may crash.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Client/Modules/Game/TubeInfo.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Client/Table/LevelRowCheck.h"
#include "Tovalen/Plugin/Json/Json.h"
#include "Tovalen/Plugin/Util/Log.h"

using namespace Tovalen;
using namespace Tovalen::GameClient;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = [] {
        Plugin::Util::SetLogSink([](Plugin::Util::LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;
    const auto doc = Plugin::Json::JObject::OptParse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    if (!doc) return 0;
    LevelData row;
    row.Id = row.Level = 1;
    // The tables keep a column's type; a value of another type is the default.
    for (const auto lines = doc->At("LevelInfo")->OptArray(); const auto& line : *lines)
        if (auto text = line->GetString()) row.LevelInfo.push_back(*text);
    for (const auto targets = doc->At("CurtainTarget")->OptArray(); const auto& target : *targets)
        if (target->IsNumber()) row.CurtainTarget.push_back(target->AsInt());
    if (doc->At("Difficulty")->IsNumber()) row.Difficulty = doc->At("Difficulty")->AsInt();
    if (doc->At("StepNumber")->IsNumber()) row.StepNumber = doc->At("StepNumber")->AsInt();

    (void)ModLevel::IsHideFitRow(row);
    const auto fault = LevelRowFault(row);
    if (fault) {
        if (fault->rfind("LevelInfo: ", 0) != 0 && fault->rfind("CurtainTarget: ", 0) != 0 &&
            fault->rfind("Difficulty: ", 0) != 0 && fault->rfind("StepNumber: ", 0) != 0)
            std::abort();  // a refusal names its field
        return 0;
    }
    if (row.LevelInfo.size() > static_cast<std::size_t>(LevelRowLimits::MaxTubes)) std::abort();
    std::vector<int> colors;
    bool filled = false;
    for (const auto& line : row.LevelInfo) {
        auto ids = ParseTubeEntry(line, colors);
        if (!ids) std::abort();  // accepted, so every line is a tube line
        TubeInfo tube(std::move(*ids), false);
        for (int id : tube.ColorIds) {
            if (id < 0 || id > LevelRowLimits::ColorCount) std::abort();
            filled = filled || id > 0;
        }
    }
    if (!filled) std::abort();
    // The move budget and the clean-win bound stay in range.
    if (row.StepNumber < 0 || row.StepNumber + 15 < row.StepNumber) std::abort();
    return 0;
}
