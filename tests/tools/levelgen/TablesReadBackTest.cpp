// The shipped level tables as the game reads them: built into game.db by
// the table tool and read through the record classes, every row must say
// what the generator wrote, with nothing logged.

#include <gtest/gtest.h>

#include "Client/Table/BottleColorData.h"
#include "Client/Table/CurtainLevelData.h"
#include "Client/Table/LevelData.h"
#include "Client/Table/PetLevelData.h"
#include "Client/Table/SpecialLevelData3.h"
#include "Client/Table/SpecialLevelData4.h"
#include "Client/Table/SpecialLevelPosData.h"
#include "Client/Table/SpecialLevelPreviewData.h"
#include "Client/Table/TableAccess.h"
#include "TestSupport.h"
#include "Tovalen/LevelGen/Rows.h"
#include "Tovalen/Tools/Tables/TableBuild.h"

using namespace Tovalen::LevelGen;
using namespace Tovalen::GameClient;
using Tovalen::Testing::LogCapture;
using Tovalen::Testing::ScratchDir;

namespace {

// The data directory is fixed when the test is compiled, so the test does not depend on the
// working directory.
const std::filesystem::path kData = TOVALEN_DATA_DIR;

// Compares one level table, row by row, with the JSON Lines file it was built from. Rows are
// paired by position, so All must return them in the file's order as well as with the same
// contents.
template <class Record>
void ExpectLevels(TableAccess& tables, TableKind kind) {
    const auto source = ReadLevelRows(kData / (std::string(TableName(kind)) + ".jsonl"), kind);
    const auto rows = tables.All<Record>();
    // Guards the indexing of source below. A mismatch leaves only this helper, so the calls for
    // the other tables still run.
    ASSERT_EQ(rows.size(), source.size()) << TableName(kind);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Record& r = rows[i];
        const LevelRow& s = source[i];
        EXPECT_EQ(r.Id, s.Id);
        EXPECT_EQ(r.Level, s.Level);
        EXPECT_EQ(r.LevelInfo, s.LevelInfo) << TableName(kind) << " " << s.Id;
        // Record classes differ in their columns. Each requires test is settled at compile time,
        // and a class without the named field skips that block instead of failing to compile.
        if constexpr (requires { r.StepNumber; }) {
            EXPECT_EQ(r.StepNumber, s.StepNumber);
            EXPECT_EQ(r.Difficulty, s.Difficulty);
        }
        if constexpr (requires { r.CurtainTarget; }) {
            EXPECT_EQ(r.CurtainTarget, s.CurtainTarget);
        }
        if constexpr (requires { r.Layout; }) {
            EXPECT_EQ(r.EmptyColor, s.EmptyColor);
            EXPECT_EQ(r.Layout, s.Layout);
        }
    }
}

}  // namespace

TEST(LevelTablesReadBack, EveryRowThroughItsRecordClass) {
    std::vector<std::filesystem::path> sources;
    // Takes every JSON Lines file in the directory, not just the tables compared below, in
    // whatever order the file system lists them.
    for (const auto& entry : std::filesystem::directory_iterator(kData))
        if (entry.path().extension() == ".jsonl") sources.push_back(entry.path());
    ScratchDir dir;
    ASSERT_EQ(Tovalen::Tools::Tables::BuildTables(dir / "game.db", sources), "");

    // Capturing starts before the database is opened, so that messages from opening it count as
    // well as those from reading rows.
    LogCapture log;
    TableAccess tables(dir / "game.db");
    ExpectLevels<LevelData>(tables, TableKind::Level);
    ExpectLevels<CurtainLevelData>(tables, TableKind::Curtain);
    ExpectLevels<PetLevelData>(tables, TableKind::Pet);
    ExpectLevels<SpecialLevelData3>(tables, TableKind::Special3);
    ExpectLevels<SpecialLevelData4>(tables, TableKind::Special4);

    const auto layouts = ReadLayoutRows(kData / "SpecialLevelPosData.jsonl");
    for (const LayoutRow& l : layouts) {
        const auto row = tables.Get<SpecialLevelPosData>(l.Id);
        ASSERT_TRUE(row) << l.Id;
        EXPECT_EQ(row->Pos, l.Pos);
        // The layout row names its preview by key, so this follows the link as well as the row.
        // The preview must then hold as many positions as tubes.
        const auto preview = tables.Get<SpecialLevelPreviewData>(row->Preview);
        ASSERT_TRUE(preview) << l.Id;
        EXPECT_EQ(preview->Pos.size(), preview->Tube.size());
    }
    for (const PaletteRow& p : ReadPaletteRows(kData / "BottleColorData.jsonl")) {
        const auto row = tables.Get<BottleColorData>(p.Id);
        ASSERT_TRUE(row) << p.Id;
        EXPECT_EQ(row->Colors, p.Colors);
        EXPECT_EQ(row->Wave, p.Wave);
    }
    // The ladder's own readers look rows up by key: the first and last.
    ASSERT_TRUE(tables.Get<LevelData>(1115));
    EXPECT_EQ(tables.Get<LevelData>(1)->StepNumber, 1);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}
