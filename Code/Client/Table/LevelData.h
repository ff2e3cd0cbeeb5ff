#pragma once
// One level of the ladder, and the level row a special cup level is played
// as. LevelInfo holds one tube line per tube in screen order ("" for an empty
// tube); CurtainTarget, when present, gives each tube the 0-based colour that
// opens its curtain (-1: none), and a shorter or absent array means no
// curtain on the remaining tubes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/CurtainLevelData.h"
#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

class LevelData {
public:
    int32_t Id = 0;
    int32_t Level = 0;
    std::vector<std::string> LevelInfo;
    int32_t Difficulty = 0;  // 1 easy, 2 medium, 3 hard
    int32_t StepNumber = 0;  // reference pours; the move budget and clean wins build on it
    std::vector<int32_t> CurtainTarget;

    static constexpr std::string_view TableName = "LevelData";
    static const auto& Columns() {
        static const std::array<TableColumn<LevelData>, 6> columns{{
            {"Id", &LevelData::Id},
            {"Level", &LevelData::Level},
            {"LevelInfo", &LevelData::LevelInfo},
            {"Difficulty", &LevelData::Difficulty},
            {"StepNumber", &LevelData::StepNumber},
            {"CurtainTarget", &LevelData::CurtainTarget},
        }};
        return columns;
    }
};

// A special cup row as a level row: empty tubes take their capacities from
// EmptyColor (in the order the empty entries occur) and Layout keys the cup
// arrangement. Not a table of its own.
class SpecialLevelData : public LevelData {
public:
    std::vector<int32_t> EmptyColor;
    int32_t Layout = 0;
};

// Built from a SpecialLevelData3 or SpecialLevelData4 row: difficulty 1, no
// reference pours, no curtains.
template <class SpecialRow>
SpecialLevelData ToSpecialLevelData(const SpecialRow& row) {
    SpecialLevelData data;
    data.Id = row.Id;
    data.Level = row.Level;
    data.LevelInfo = row.LevelInfo;
    data.Difficulty = 1;
    data.StepNumber = 0;
    data.EmptyColor = row.EmptyColor;
    data.Layout = row.Layout;
    return data;
}

// A curtain row as the level row of a running level. The arrays are copies,
// so edits of the running level never reach the table's rows.
inline LevelData ToLevelData(const CurtainLevelData& row) {
    LevelData data;
    data.Id = row.Id;
    data.Level = row.Level;
    data.Difficulty = row.Difficulty;
    data.StepNumber = row.StepNumber;
    data.LevelInfo = std::vector<std::string>(row.LevelInfo.begin(), row.LevelInfo.end());
    data.CurtainTarget = std::vector<int32_t>(row.CurtainTarget.begin(), row.CurtainTarget.end());
    return data;
}

}  // namespace Tovalen::GameClient
