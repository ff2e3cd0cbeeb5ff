// The generator's pieces: the game's row-to-tubes conversion, duplicate
// detection, grading, the cup layouts, the colour metric, and the whole
// generator's output pinned by a hash; the table checks on broken tables.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "Palettes.h"
#include "SpecialLayouts.h"
#include "TestSupport.h"
#include "Tovalen/LevelGen/Deals.h"
#include "Tovalen/LevelGen/Generate.h"
#include "Tovalen/LevelGen/Rows.h"
#include "Tovalen/LevelGen/Verify.h"

using namespace Tovalen::LevelGen;
using Tovalen::Testing::ScratchDir;

namespace {

// Builds a row from just the fields that shape its tubes. Id and Level are both 1, and the other
// fields keep their defaults unless a test sets them.
LevelRow Row(std::vector<std::string> info, std::vector<int> curtains = {}, std::vector<int> emptyColor = {}) {
    LevelRow r;
    r.Id = r.Level = 1;
    r.LevelInfo = std::move(info);
    r.CurtainTarget = std::move(curtains);
    r.EmptyColor = std::move(emptyColor);
    return r;
}

// A short run of every table, quick enough for a unit test.
GenerateOptions Small(int levels) {
    // The pinned hash further down depends on these counts as well as on the generator, so
    // changing one of them changes that hash.
    GenerateOptions o;
    o.levelCount = levels;
    o.petCount = 4;
    o.curtainPerDifficulty = 1;
    o.special3Count = 3;
    o.special4Count = 2;
    return o;
}

}  // namespace

TEST(LevelGenRows, BuildsTubesAsTheGameDoes) {
    // Empty entries come after all filled tubes; a short CurtainTarget
    // leaves the rest uncovered; special rows size empty cups in order.
    const auto tubes = RowTubes(Row({"", "0,0,1,2", "", "3,5,-1,-1", "2,2,2,2"}, {-1, -1, -1, 1}, {3, 4}));
    // Stops the test here on a wrong count, because the lines below index the tubes directly.
    ASSERT_EQ(tubes.size(), 5u);
    // A tube lists its layers in the reverse order of the string, with each colour one higher:
    // "0,0,1,2" becomes 3, 2, 1, 1. That leaves 0 for an empty layer, written as -1 in the row.
    EXPECT_EQ(tubes[0].ColorIds, (std::vector<int>{3, 2, 1, 1}));
    EXPECT_EQ(tubes[1].ColorIds, (std::vector<int>{0, 0, 6, 4}));
    // Curtains go by the position in the row, not by the position after sorting. This tube was
    // entry 3, whose target 1 becomes 2; a target of -1 becomes 0, no curtain.
    EXPECT_EQ(tubes[1].CurtainTarget, 2);
    EXPECT_EQ(tubes[2].CurtainTarget, 0);
    EXPECT_EQ(tubes[3].ColorIds, (std::vector<int>(3, 0)));
    EXPECT_EQ(tubes[4].ColorIds, (std::vector<int>(4, 0)));
    // TubeLine undoes both the reversal and the shift by one.
    EXPECT_EQ(TubeLine(tubes[1].ColorIds), "3,5,-1,-1");
    EXPECT_EQ(TubeLine(tubes[3].ColorIds), "");

    const auto hidden = RowTubes(Row({"0,0,1,2", ""}), Hiding::BottomShown);
    EXPECT_TRUE(hidden[0].IsHide && hidden[0].ShowBottomOnHide);
    EXPECT_EQ(hidden[0].hideCount, 2);
    EXPECT_FALSE(hidden[1].IsHide);  // empty tubes are not built from the string

    // The lowest number allowed is -1, the empty layer. Spaces are not skipped, and one bad field
    // rejects the whole row.
    for (const char* bad : {"0,x", "0,,1", "0,-2", " 1,2"}) EXPECT_THROW(RowTubes(Row({bad})), std::invalid_argument) << bad;
}

TEST(LevelGenRows, FitForHidingNeedsFullTubesAndNoCurtain) {
    EXPECT_TRUE(FitForHiding(Row({"0,1,1,0", ""})));
    EXPECT_TRUE(FitForHiding(Row({"0,1,1,0"}, {-1})));
    EXPECT_FALSE(FitForHiding(Row({"0,1,1,-1"})));
    EXPECT_FALSE(FitForHiding(Row({"0,1,1"})));
    // A target of 0 is a real curtain that waits for colour 0, so one such entry makes the row
    // unfit; -1 does not.
    EXPECT_FALSE(FitForHiding(Row({"0,1,1,0", "1,0,0,1"}, {-1, 0})));
}

TEST(LevelGenRows, JsonLinesReadBack) {
    ScratchDir dir;
    LevelRow r = Row({"0,1,1,0", "1,0,0,1", ""}, {-1, 0, -1});
    r.Difficulty = 2;
    r.StepNumber = 7;
    r.ConfigPath = "Veil_C3_1";
    {
        // The inner block closes the stream, so the text is on disk before the file is read back.
        std::ofstream f(dir / "CurtainLevelData.jsonl");
        f << "// comment\n" << ToJsonLine(TableKind::Curtain, r) << "\n\n";
    }
    const auto rows = ReadLevelRows(dir / "CurtainLevelData.jsonl", TableKind::Curtain);
    // The comment line and the blank line at the end must not count as rows.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].LevelInfo, r.LevelInfo);
    EXPECT_EQ(rows[0].CurtainTarget, r.CurtainTarget);
    EXPECT_EQ(rows[0].ConfigPath, "Veil_C3_1");
    EXPECT_EQ(rows[0].StepNumber, 7);
    // The same line is not a level row: the columns differ.
    EXPECT_THROW(ReadLevelRows(dir / "CurtainLevelData.jsonl", TableKind::Level), std::runtime_error);
    // A quote inside a tube string is refused instead of being escaped.
    EXPECT_THROW(ToJsonLine(TableKind::Curtain, Row({"0\"1"})), std::invalid_argument);
}

TEST(LevelGenDuplicates, SameLevelUpToTubeOrderAndColourNames) {
    const auto a = RowTubes(Row({"0,1,1,2", "2,0,0,1", "1,2,2,0", ""}));
    // Tubes reordered and colours renamed 0->2, 1->0, 2->1.
    const auto b = RowTubes(Row({"", "0,1,1,2", "1,2,2,0", "2,0,0,1"}));
    const auto renamed = RowTubes(Row({"1,2,2,0", "0,1,1,2", "2,0,0,1", ""}));
    // Each colour still fills four layers, but the third tube has its last two layers swapped. The
    // key must therefore depend on the order of layers, not just on their counts.
    const auto other = RowTubes(Row({"0,1,1,2", "2,0,0,1", "1,2,0,2", ""}));
    EXPECT_EQ(CanonicalKey(a), CanonicalKey(renamed));
    EXPECT_EQ(CanonicalKey(a), CanonicalKey(b));
    EXPECT_NE(CanonicalKey(a), CanonicalKey(other));
    // A curtain, or the colour it waits for, makes another level.
    const auto curtained = RowTubes(Row({"0,1,1,2", "2,0,0,1", "1,2,2,0", ""}, {0}));
    // No renaming can turn this into the level above: colour 1 fills the two middle layers of the
    // curtained tube, while colour 0 is at one end.
    const auto curtainedOther = RowTubes(Row({"0,1,1,2", "2,0,0,1", "1,2,2,0", ""}, {1}));
    EXPECT_NE(CanonicalKey(a), CanonicalKey(curtained));
    EXPECT_NE(CanonicalKey(curtained), CanonicalKey(curtainedOther));
}

TEST(LevelGenGrade, MeasuresFollowTheSolver) {
    // The single 0 tops up the tube of three, so one pour finishes the level.
    const Measures one = Measure(RowTubes(Row({"0,0,0,-1", "0,-1,-1,-1"})));
    EXPECT_EQ(one.status, SolveStatus::Solved);
    EXPECT_EQ(one.pours, 1);
    EXPECT_EQ(Grade(one.score), 1);

    // Larger deals score higher on average: the grade follows the search.
    double small = 0, large = 0;
    // Both sizes draw from this one seeded sequence in turn. The deals repeat on each run, but
    // reordering the draws changes all the later ones.
    DealRandom random(7);
    for (int i = 0; i < 6; ++i) {
        small += Measure(ShuffledDeal(4, 2, 4, random)).score;
        large += Measure(ShuffledDeal(11, 2, 4, random)).score;
    }
    EXPECT_LT(small, large);
    // All three tubes are full and there is no empty one, so no pour is possible from the start.
    EXPECT_EQ(Measure(RowTubes(Row({"0,1,2,0", "1,2,0,1", "2,0,1,2"}))).status, SolveStatus::Unsolvable);

    // Both limits belong to the harder grade: a score equal to kGradeEasyBelow is already 2, and
    // one equal to kGradeHardFrom is 3.
    EXPECT_EQ(Grade(kGradeEasyBelow - 0.01), 1);
    EXPECT_EQ(Grade(kGradeEasyBelow), 2);
    EXPECT_EQ(Grade(kGradeHardFrom), 3);
}

TEST(LevelGenLayouts, PlacementRefusesOverlapAndTheBoardEdge) {
    // An empty string means that the cups fit; otherwise the result describes the problem.
    EXPECT_EQ(CheckPlacement({4, 4}, {"-100,0", "100,0"}), "");
    EXPECT_NE(CheckPlacement({4, 4}, {"-50,0", "50,0"}), "");          // 125 wide cups 100 apart
    EXPECT_NE(CheckPlacement({8}, {"0,400"}), "");                     // a tall cup over the top
    EXPECT_NE(CheckPlacement({4}, {"500,0"}), "");                     // over the side
    EXPECT_NE(CheckPlacement({4, 4}, {"0,0"}), "");                    // a cup without a position
    EXPECT_NE(CheckPlacement({4}, {"0;0"}), "");
    for (const SpecialLayout& l : SpecialLayouts()) {
        EXPECT_EQ(CheckPlacement(l.caps, l.pos), "") << l.id;
        const PreviewRow p = PreviewOf(l);
        ASSERT_EQ(p.Tube.size(), l.caps.size());
        // The preview separates layers by commas, so a cup of four has three commas and the count
        // needs one more.
        for (std::size_t i = 0; i < l.caps.size(); ++i)
            EXPECT_EQ(std::count(p.Tube[i].begin(), p.Tube[i].end(), ',') + 1, l.caps[i]) << l.id;
    }
}

TEST(LevelGenPalettes, Ciede2000MatchesPublishedPairs) {
    // Sharma, Wu and Dalal's test data.
    struct Pair {
        Lab a, b;
        double dE;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(DeltaE2000(p.a, p.b), p.dE, 1e-4);
        // The difference must not depend on which colour comes first.
        EXPECT_NEAR(DeltaE2000(p.b, p.a), p.dE, 1e-4);
    }
    // Red and green, far apart for most, come close for a dichromat.
    const Rgb red{220, 40, 40}, green{60, 160, 40};
    const double normal = DeltaE2000(ToLab(red), ToLab(green));
    // The simulation works on RGB, so it has to run before the conversion to Lab.
    const double deutan = DeltaE2000(ToLab(Simulate(red, Vision::Deutan)), ToLab(Simulate(green, Vision::Deutan)));
    EXPECT_GT(normal, 3 * deutan);
    EXPECT_NEAR(ToLab(ParseHtmlColor("#ffffff")).L, 100, 0.01);
    for (const char* bad : {"#12345", "red", "#1234567", "#12345g"}) EXPECT_THROW(ParseHtmlColor(bad), std::invalid_argument) << bad;
}

TEST(LevelGenPalettes, NamesAreTheEverydayOnes) {
    const std::pair<const char*, const char*> cases[] = {
        {"#ff0000", "red"},   {"#ff8c00", "orange"}, {"#ffff00", "yellow"}, {"#2db42d", "green"},     {"#006400", "dark green"}, {"#00ffff", "cyan"},
        {"#0000ff", "blue"},  {"#800080", "purple"}, {"#ff69b4", "pink"},   {"#8b4513", "brown"},     {"#808080", "grey"},
        {"#ffffff", "white"}, {"#000080", "navy"},   {"#c8a2c8", "lavender"}, {"#1a2779", "navy"},
    };
    // A name covers a range of shades, not one exact value: #000080 and #1a2779 are both navy.
    for (const auto& [hex, name] : cases) EXPECT_EQ(ColorName(ParseHtmlColor(hex)), name) << hex;
}

TEST(LevelGenVerify, HoldsPalettesToTheirFloors) {
    // The generator's own palettes pass; each fault below must fail its
    // palette, with the message given.
    const std::vector<PaletteRow> good = BallThemePalettes();
    ASSERT_EQ(good.size(), 6u);
    struct Case {
        const char* what;
        std::function<void(std::vector<PaletteRow>&)> edit;
        const char* error;  // nullptr: no palette error
    };
    // Returns a reference, so an edit lands in the row itself. The index relies on the rows
    // standing in id order from 7001: 7004 is element 3.
    auto colors = [](std::vector<PaletteRow>& p, int id) -> std::vector<std::string>& { return p[static_cast<std::size_t>(id - 7001)].Colors; };
    const Case cases[] = {
        {"as generated", [](auto&) {}, nullptr},
        {"a colour next to another", [&](auto& p) { colors(p, 7004)[5] = colors(p, 7004)[4]; }, "BottleColorData 7004: colours too close"},
        {"a colour that passes for a hidden layer", [&](auto& p) { colors(p, 7002)[0] = "#2e1d6a"; }, "BottleColorData 7002: colours too close"},
        // 16 apart is enough for a theme but not for the classic one.
        {"a theme's colours as the classic theme", [&](auto& p) { colors(p, 7001) = colors(p, 7003); }, "BottleColorData 7001: colours too close"},
        {"two classic colours swapped", [&](auto& p) { std::swap(colors(p, 7001)[2], colors(p, 7001)[6]); }, "BottleColorData 7001: colour 2 is orange, not red"},
        {"two classic colours of one name", [&](auto& p) { colors(p, 7001)[0] = colors(p, 7003)[0]; }, "BottleColorData 7001: colour 0 is yellow, not lime"},
        {"eleven colours", [&](auto& p) { colors(p, 7006).pop_back(); }, "BottleColorData 7006: 11 colours"},
        {"a theme missing", [](auto& p) { p.pop_back(); }, "no palette for ball theme 7006"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        // Each case edits its own copy, so one fault does not carry over to the next.
        std::vector<PaletteRow> rows = good;
        c.edit(rows);
        {
            std::ofstream out(dir / "BottleColorData.jsonl");
            for (const PaletteRow& r : rows) out << ToJsonLine(r) << "\n";
        }
        std::vector<std::string> errors;
        // The folder holds no table but the palettes, so complaints about the others are filtered
        // out.
        for (const std::string& e : VerifyTables(dir.Path()).errors)
            if (e.starts_with("BottleColorData")) errors.push_back(e);
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.what << ": " << ::testing::PrintToString(errors);
            continue;
        }
        // One edit may cause several messages; it is enough that the expected one is among them.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(c.error) != std::string::npos; }))
            << c.what << ": " << ::testing::PrintToString(errors);
    }
}

TEST(LevelGenGenerate, SameSeedSameTablesWhateverTheThreads) {
    GenerateOptions o = Small(24);
    // The two runs differ in the thread count alone, so any difference in the hash comes from the
    // order in which threads finish their work.
    o.threads = 1;
    const Tables one = GenerateTables(o);
    o.threads = 3;
    const Tables three = GenerateTables(o);
    EXPECT_EQ(TablesHash(one), TablesHash(three));
    // Pins the generator: a change here changes the shipped tables, which
    // then need writing again (docs/levels.md).
    EXPECT_EQ(TablesHash(one), 0x12df01ffa9ba3a53ull);

    ASSERT_EQ(one.levels.size(), 24u);
    EXPECT_EQ(one.levels[0].LevelInfo.size(), 2u);
    EXPECT_EQ(one.levels[0].StepNumber, 1);
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(std::count_if(one.curtains.begin(), one.curtains.end(), [&](const LevelRow& r) { return r.Difficulty == d; }), 1) << d;
    // One set serves all four tables, so a level may not turn up again in another table either.
    // Curtain levels are not part of this check.
    std::set<std::string> keys;
    for (const auto* table : {&one.levels, &one.pets, &one.special3, &one.special4})
        for (const LevelRow& r : *table) EXPECT_TRUE(keys.insert(CanonicalKey(RowTubes(r))).second) << r.Id;
}

TEST(LevelGenVerify, ReportsWhatIsWrong) {
    ScratchDir dir;
    Tables t = GenerateTables(Small(12));
    // Rows are reported by id, which is one more than the index: element 5 is row 6, and likewise
    // for the pet and layout rows below.
    t.levels[5].StepNumber += 2;
    t.pets[1].LevelInfo[0] = "0,0,0,-1";  // a colour no longer a whole tube
    t.layouts[3].Pos[0] = t.layouts[3].Pos[1];
    // The faults go in before writing, because the check reads the files and not the tables in
    // memory.
    WriteTables(t, dir.Path().string());
    // Deleted after the tables are written. The missing file must be reported without hiding the
    // faults in the other tables.
    std::filesystem::remove(dir / "BottleColorData.jsonl");
    const VerifyReport r = VerifyTables(dir.Path());
    auto has = [&](const std::string& text) {
        return std::any_of(r.errors.begin(), r.errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("LevelData 6: StepNumber")) << ::testing::PrintToString(r.errors);
    // These row counts come from the options passed above: 12 levels, and one curtain row for each
    // difficulty, both too few for a full set.
    EXPECT_TRUE(has("LevelData: 12 rows, the game needs 1115"));
    EXPECT_TRUE(has("PetLevelData 2: colour 0 has"));
    EXPECT_TRUE(has("SpecialLevelPosData 4: cups 0 and 1 overlap"));
    EXPECT_TRUE(has("BottleColorData: ") && has("cannot open"));
    EXPECT_TRUE(has("CurtainLevelData: 1 rows of difficulty 1"));
}
