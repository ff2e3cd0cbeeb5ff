/*
 * Writes one row of each level table to a temporary database and reads it back through
 * TableAccess, so that a column that is misnamed or wrongly converted shows up. The sample values
 * are ones that are easily lost: empty tubes, negative numbers and fractions. The last part turns
 * a special level into an ordinary level row and checks the values filled in for what it does not
 * store.
 */
#include <gtest/gtest.h>

#include "Client/Table/BottleColorData.h"
#include "Client/Table/CurtainLevelData.h"
#include "Client/Table/LevelData.h"
#include "Client/Table/PetLevelData.h"
#include "Client/Table/SpecialLevelData3.h"
#include "Client/Table/SpecialLevelData4.h"
#include "Client/Table/SpecialLevelPosData.h"
#include "Client/Table/SpecialLevelPreviewData.h"
#include "PuzzleFixture.h"

namespace {

using namespace Tovalen::GameClient;
using Tovalen::Testing::WriteTable;

TEST(LevelRecords, EveryLevelTableReadsBackThroughItsColumns) {
    Tovalen::Testing::ScratchDir dir;
    Tovalen::Testing::LogCapture logs;
    SpecialLevelData3 cup3;
    cup3.Id = 2;
    cup3.Level = 2;
    cup3.LevelInfo = {"0,1,2", ""};
    cup3.EmptyColor = {3, 4};
    cup3.Layout = 5;
    SpecialLevelData4 cup4;
    // The two tables share the columns of SpecialCupRow, so one assignment fills the second row.
    // That is why it is compared with cup3 below.
    static_cast<SpecialCupRow&>(cup4) = cup3;
    SpecialLevelPosData pos{7, {"0.5,1", "-2,3.25"}, 9};
    SpecialLevelPreviewData preview{9, {"0,0"}, {"0,1,1"}};
    BottleColorData palette{7001, {"#102030", "#405060"}, 3};
    PetLevelData pet{4, 4, {"0,0,1,1", ""}, 2, 6};
    CurtainLevelData curtain{11, 11, {"0,0,1,1", "1,1,0,0"}, 3, 8, {-1, 0}, "ring_two_a"};
    {
        // The inner block closes this connection before TableAccess opens the same file.
        SQLite::Database db((dir / "game.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        WriteTable(db, std::vector{cup3});
        WriteTable(db, std::vector{cup4});
        WriteTable(db, std::vector{pos});
        WriteTable(db, std::vector{preview});
        WriteTable(db, std::vector{palette});
        WriteTable(db, std::vector{pet});
        WriteTable(db, std::vector{curtain});
    }
    TableAccess tables(dir / "game.db");
    auto readCup4 = tables.Get<SpecialLevelData4>(2);
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(readCup4);
    EXPECT_EQ(readCup4->LevelInfo, cup3.LevelInfo);
    EXPECT_EQ(readCup4->EmptyColor, cup3.EmptyColor);
    EXPECT_EQ(readCup4->Layout, 5);
    EXPECT_EQ(tables.Get<SpecialLevelPosData>(7)->Pos, pos.Pos);
    EXPECT_EQ(tables.Get<SpecialLevelPreviewData>(9)->Tube, preview.Tube);
    EXPECT_EQ(tables.Get<BottleColorData>(7001)->Colors, palette.Colors);
    EXPECT_EQ(tables.Get<PetLevelData>(4)->StepNumber, 6);
    auto readCurtain = tables.All<CurtainLevelData>();
    ASSERT_EQ(readCurtain.size(), 1u);
    EXPECT_EQ(readCurtain[0].CurtainTarget, curtain.CurtainTarget);
    EXPECT_EQ(readCurtain[0].ConfigPath, "ring_two_a");
    // The message is evaluated only if the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(logs.errors.empty()) << logs.errors.front();

    // Played as a level row: difficulty 1, no reference pours, no curtains.
    const SpecialLevelData special = ToSpecialLevelData(*tables.Get<SpecialLevelData3>(2));
    EXPECT_EQ(special.Difficulty, 1);
    EXPECT_EQ(special.StepNumber, 0);
    EXPECT_TRUE(special.CurtainTarget.empty());
    // Stored columns must come through the conversion unchanged, next to the ones that are filled
    // in.
    EXPECT_EQ(special.EmptyColor, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(special.Layout, 5);
}

}  // namespace
