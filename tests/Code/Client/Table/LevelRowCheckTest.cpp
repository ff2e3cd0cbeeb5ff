/*
 * Checks LevelRowFault, which returns nothing for a level row the board can show and otherwise a
 * text that starts with the field at fault. The first test pairs small rows with the expected
 * start of that text. The second runs the same check over the shipped database, so that a stricter
 * rule cannot shut out an existing level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Client/Table/CurtainLevelData.h"
#include "Client/Table/LevelData.h"
#include "Client/Table/LevelRowCheck.h"
#include "Client/Table/TableAccess.h"

namespace {

using namespace Tovalen::GameClient;

// The defaults pass the check, so a row fails only for the value that its case changes.
LevelData Row(std::vector<std::string> info, int32_t difficulty = 2, int32_t steps = 3) {
    LevelData row;
    row.Id = row.Level = 7;
    row.LevelInfo = std::move(info);
    row.Difficulty = difficulty;
    row.StepNumber = steps;
    return row;
}

TEST(LevelRowCheck, NamesTheFieldOfEachFault) {
    struct Case {
        LevelData row;
        std::string fault;  // start of the fault; "" for a playable row
    };
    std::vector<std::string> thirty(30, "0,0,0,0");
    LevelData curtain = Row({"0,0,1,1", "1,1,0,0"});
    // One target for each tube, so the 12 belongs to tube 1. Colours end at 11, and -1 means no
    // curtain.
    curtain.CurtainTarget = {-1, 12};
    LevelData emptyCurtain = Row({"0,0,1,1", "1,1,0,0", ""});
    emptyCurtain.CurtainTarget = {-1, -1, 0, 5};  // hangs nothing: harmless
    // The cases mark the limits. Colours 0 to 11 pass, as does -1 for an empty slot, while 12 and
    // -2 fail. Tubes of 3, 4, 6 and 8 slots pass and 5 fails. An empty tube is fine as long as
    // some other tube holds a colour.
    const Case cases[] = {
        {Row({"0,0,1,1", "1,1,0,0", ""}), ""},
        {Row({"0,0,0,-1", "0,-1,-1,-1"}, 1, 1), ""},
        {Row({"0,1,2", "2,1,0", "", "0,1,2,3,4,5", "5,4,3,2,1,0,11,11"}, 3, 0), ""},
        {emptyCurtain, ""},
        {Row(thirty), "LevelInfo: 30 tubes, the board shows at most 15"},
        {Row({"0,99,1,1", ""}), "LevelInfo: tube 0 \"0,99,1,1\" holds colour 99"},
        {Row({"0,12,1,1", ""}), "LevelInfo: tube 0 \"0,12,1,1\" holds colour 12"},
        {Row({"0,-2,1,1", ""}), "LevelInfo: tube 0 \"0,-2,1,1\" holds colour -2"},
        {Row({"", "0,x,1,1"}), "LevelInfo: tube 1 \"0,x,1,1\" is not a list of numbers"},
        {Row({"0,,1,1"}), "LevelInfo: tube 0 \"0,,1,1\" is not a list of numbers"},
        {Row({"0,0,1,1,1", ""}), "LevelInfo: tube 0 \"0,0,1,1,1\" has 5 slots"},
        {Row({}), "LevelInfo: no tube holds a colour"},
        {Row({"", "-1,-1,-1,-1"}), "LevelInfo: no tube holds a colour"},
        {curtain, "CurtainTarget: tube 1 opens with colour 12"},
        {Row({"0,0,1,1", "1,1,0,0"}, 99), "Difficulty: 99 is not 1..3"},
        {Row({"0,0,1,1", "1,1,0,0"}, 0), "Difficulty: 0 is not 1..3"},
        {Row({"0,0,1,1", "1,1,0,0"}, 1, -1), "StepNumber: -1 is not 0..999"},
        {Row({"0,0,1,1", "1,1,0,0"}, 1, 2147483647), "StepNumber: 2147483647 is not 0..999"},
    };
    for (const auto& c : cases) {
        const auto fault = LevelRowFault(c.row);
        // A row without tubes has no first element to show.
        const std::string shown = c.row.LevelInfo.empty() ? "(no tubes)" : c.row.LevelInfo[0];
        if (c.fault.empty()) {
            EXPECT_FALSE(fault) << shown << ": " << fault.value_or("");
        } else {
            // Must stop the test on failure, because the next line dereferences the result.
            ASSERT_TRUE(fault) << c.fault;
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // text may go on after the expected part.
            EXPECT_EQ(fault->rfind(c.fault, 0), 0u) << *fault;
        }
    }
    // A damaged line is quoted in part, so the log line stays one line.
    const auto longFault = LevelRowFault(Row({std::string(5000, 'x')}));
    ASSERT_TRUE(longFault);
    EXPECT_LT(longFault->size(), 120u);
}

// The check refuses what the board cannot show, never a row we ship.
TEST(LevelRowCheck, EveryShippedRowIsPlayable) {
    const std::filesystem::path db = TOVALEN_SHIPPED_DB;
    ASSERT_TRUE(std::filesystem::exists(db)) << db;
    TableAccess tables(db);
    const auto levels = tables.All<LevelData>();
    // A lower bound, so levels can be added. It also keeps the loop from passing on a table that
    // read back empty.
    EXPECT_GE(levels.size(), 1115u);
    // The second call runs only when the check has failed, so there is a text to dereference.
    for (const auto& row : levels) EXPECT_FALSE(LevelRowFault(row)) << "LevelData " << row.Id << ": " << *LevelRowFault(row);
    const auto curtains = tables.All<CurtainLevelData>();
    EXPECT_FALSE(curtains.empty());
    for (const auto& row : curtains)
        EXPECT_FALSE(LevelRowFault(ToLevelData(row))) << "CurtainLevelData " << row.Id;
}

}  // namespace
