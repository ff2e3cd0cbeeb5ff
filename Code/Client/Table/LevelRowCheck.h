#pragma once
// What a level row must hold before the game plays it. The tables are built
// and verified by our own tools, but the database is still input: a row the
// board cannot show or the rules cannot finish is refused where it is read,
// with one log line naming table, Id and field, and counts as absent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Client/Table/LevelData.h"

namespace Tovalen::GameClient {

struct LevelRowLimits {
    // The board lays out two rows of at most 8 tubes, and from level 3 on one
    // of those places is the added tube.
    static constexpr int32_t MaxTubes = 15;
    // Colour indexes 0..11: the ball palettes hold 12 colours, and the colour
    // after the last is the hidden layer's.
    static constexpr int32_t ColorCount = 12;
    static constexpr int32_t MinDifficulty = 1;
    static constexpr int32_t MaxDifficulty = 3;
    // Far above the optimum of any 15-tube board (the shipped ladder's largest
    // is 42); the move budget adds at most 15 to it.
    static constexpr int32_t MaxStepNumber = 999;
};

// The first fault of the row as "field: reason", or none for a playable row.
std::optional<std::string> LevelRowFault(const LevelData& row);

// Checks a row as read from `table`: logs "[<where>] <table> <Id> refused:
// <field>: <reason>" and answers false when it is not playable.
bool IsPlayableLevelRow(const LevelData& row, std::string_view table, std::string_view where);

}  // namespace Tovalen::GameClient
