/*
 * Feeds short level texts to ParseLevelText and checks both halves of its result: the tubes built
 * from a well-formed text, and an error that is non-empty for each malformed line.
 */
#include <gtest/gtest.h>

#include "Tovalen/LevelGen/LevelText.h"

using namespace Tovalen::LevelGen;

TEST(LevelGenText, ReadsEntriesFlagsAndPutsEmptyTubesLast) {
    const ParsedLevel level = ParseLevelText("\n0,0,1,2 hide\n# a comment\n3,5,-1,-1 curtain=1\n-1,-1,-1 add=2\n1,1,1,1 hide-bottom\n");
    ASSERT_EQ(level.error, "");
    ASSERT_EQ(level.tubes.size(), 5u);
    // The text lists layers bottom first and counts colours from 0; ColorIds runs top first from
    // 1, with 0 for empty. So 0,0,1,2 becomes 3,2,1,1.
    EXPECT_EQ(level.tubes[0].ColorIds, (std::vector<int>{3, 2, 1, 1}));
    EXPECT_TRUE(level.tubes[0].IsHide);
    EXPECT_EQ(level.tubes[0].hideCount, 3);
    EXPECT_EQ(level.tubes[1].ColorIds, (std::vector<int>{0, 0, 6, 4}));
    EXPECT_EQ(level.tubes[1].CurtainTarget, 2);
    EXPECT_TRUE(level.tubes[2].IsAdd);
    EXPECT_EQ(level.tubes[2].AddCount, 2);
    EXPECT_EQ(level.tubes[2].ColorIds.size(), 3u);
    EXPECT_TRUE(level.tubes[3].ShowBottomOnHide);
    EXPECT_EQ(level.tubes[3].hideCount, 2);
    EXPECT_EQ(level.tubes[4].ColorIds, (std::vector<int>(4, 0)));  // the blank first line
}

TEST(LevelGenText, ReportsBadLines) {
    for (const char* bad : {"0,x,1\n", "0,,1\n", "0,-2\n", "0,1 glow\n", "-1,0,-1,-1\n", "0,1,2,3,4,5,6,7,8\n"}) {
        EXPECT_NE(ParseLevelText(bad).error, "") << bad;
    }
}
