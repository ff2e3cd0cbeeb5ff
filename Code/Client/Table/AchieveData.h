#pragma once
// Achievements (Id = the counter read, AchieveType) and their tiers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {

enum class AchieveType : int32_t {
    WinLevel = 1,
    StarTournamentRank = 2,
    UseRefresh = 3,
    UseUndo = 4,
    AddBottle = 5,
    WinStreak = 6,
};

class AchieveData {
public:
    int32_t Id = 0;
    std::string Desc;  // text key; {0} takes the tier target
    bool IsLoop = false;
    int32_t Sort = 0;

    static constexpr std::string_view TableName = "AchieveData";
    static const auto& Columns() {
        static const std::array<TableColumn<AchieveData>, 4> columns{{
            {"Id", &AchieveData::Id},
            {"Desc", &AchieveData::Desc},
            {"IsLoop", &AchieveData::IsLoop},
            {"Sort", &AchieveData::Sort},
        }};
        return columns;
    }
};

// Reward: [item, amount] and, for a skin, [item, amount] given instead when
// the skin is owned already.
class AchieveLevelData {
public:
    int32_t Id = 0;
    int32_t AchieveId = 0;
    int32_t Target = 0;
    std::vector<int32_t> Reward;
    std::string Title;

    static constexpr std::string_view TableName = "AchieveLevelData";
    static const auto& Columns() {
        static const std::array<TableColumn<AchieveLevelData>, 5> columns{{
            {"Id", &AchieveLevelData::Id},
            {"AchieveId", &AchieveLevelData::AchieveId},
            {"Target", &AchieveLevelData::Target},
            {"Reward", &AchieveLevelData::Reward},
            {"Title", &AchieveLevelData::Title},
        }};
        return columns;
    }
};

}  // namespace Tovalen::GameClient
