/*
 * Checks the level ladder: which level comes next, what a win pays, and how progress is saved and
 * read back. Up to ModLevel::MaxLevel the levels come straight from the table. Past it they are
 * dealt in packages of five, drawn by grade and difficulty; clean wins move the grade, and streaks
 * slip in extra levels. The tests write their level rows before booting the client, then set
 * ladder fields directly or win through the game module. Loading tests put text into the archive
 * and run frames until the reload reports back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Client/Modules/Level/ModLevel.h"
#include "PuzzleFixture.h"

namespace {

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Json::JObject;

class LadderTest : public Tovalen::Testing::PuzzleFixture {
protected:
    // A won ordinary level; clean unless told otherwise. Two pours are used.
    void Win(bool clean = true, int32_t movesLeft = 12) {
        // Three restarts are one more than a clean win allows. The gap of 2 between the two
        // operation numbers is the pours used, few enough to be clean, so the restart count alone
        // decides.
        Game().RefreshCount = clean ? 0 : 3;
        Game().OperationNumber = movesLeft + 2;
        Game().CurrentOperationNumber = movesLeft;
        Game().OnGameWin();
        // Steps onto the level just unlocked, so repeated calls win one level after another.
        Level().NowLevel = Level().UnlockedLevel;
    }
    // Both are set together so that the next win is made on the frontier and moves UnlockedLevel.
    void At(int32_t level) { Level().NowLevel = Level().UnlockedLevel = level; }
    // Row ids start at 1, so id 1 sits at index 0.
    int32_t DifficultyOf(int32_t id) const { return levels[static_cast<std::size_t>(id - 1)].Difficulty; }
};

TEST_F(LadderTest, FreshSaveStartsAtLevelOneWithNoPackage) {
    WriteLevels(20);
    Boot();
    EXPECT_EQ(Level().UnlockedLevel, 1);
    EXPECT_EQ(Level().NowLevel, 1);
    EXPECT_EQ(Level().LevelGrade, LevelGrade::None);
    EXPECT_TRUE(Level().PackageInfo.Levels.empty());
    ASSERT_TRUE(Level().GetLevel(3));
    EXPECT_EQ(Level()[3]->StepNumber, 3);
    // Twenty rows were written, so 21 is the first id without one.
    EXPECT_FALSE(Level().GetLevel(21));
}

TEST_F(LadderTest, WinPaysStarsCoinsAndOpensTheFrontierWindow) {
    WriteLevels(20);
    Boot();
    struct Case {
        int32_t level;
        int32_t movesLeft;
        bool tournament;
        int32_t stars;
        int64_t coins;
        int32_t window;
    };
    // Level 8 is a hidden-layer level (+5 coins); levels 3, 6, 9 end on GameWin.
    const Case cases[] = {
        {6, 11, false, 3, 25, GameWindowId::GameWin}, {7, 10, false, 2, 25, GameWindowId::Reward},
        {8, 6, false, 2, 30, GameWindowId::Reward},   {9, 5, false, 1, 25, GameWindowId::GameWin},
        {9, -3, true, 1, 25, GameWindowId::GameWinTournament},
    };
    for (const auto& c : cases) {
        // The recorder is reset before tournamentStars is set, because the reset would wipe the
        // flag. The bag carries over from case to case, which is why coins are compared as a
        // difference.
        rec = {};
        sdk->calls.clear();
        rec.tournamentStars = c.tournament;
        At(c.level);
        const int32_t coins = ItemAmount(1001);
        // The stars in these cases follow the moves left: 11 gives three, 10 and 6 give two, 5 and
        // -3 give one.
        Win(true, c.movesLeft);
        EXPECT_EQ(Level().UnlockedLevel, c.level + 1) << c.level;
        EXPECT_EQ(rec.winStars, std::vector<int32_t>{c.stars}) << c.level;
        EXPECT_EQ(rec.chestStars, std::vector<int32_t>{c.stars}) << c.level;
        EXPECT_EQ(ItemAmount(1001) - coins, c.coins) << c.level;
        ASSERT_EQ(rec.windows, std::vector<int32_t>{c.window}) << c.level;
        EXPECT_EQ(rec.windowMsgs[0].second->At("Coin")->OptInt(0), c.coins);
        // The event names the level that was won, not the one it unlocked.
        EXPECT_EQ(Events().front(), "Level_Success,{\"u_level\":" + std::to_string(c.level) + "}");
    }
}

TEST_F(LadderTest, AdPolicyAndStageTasksFollowTheConfiguration) {
    WriteLevels(20);
    Boot();
    std::vector<std::string> requested;
    std::vector<std::pair<std::string, bool>> shown;
    int stageTaskStarts = 0;
    Links().RequestInterAd = [&](const std::string& placement) { requested.push_back(placement); };
    Links().CanShowInterAd = [&](const std::string&) { return true; };
    Links().ShowInterAd = [&](const std::string& placement, std::function<void()>) {
        shown.emplace_back(placement, true);
    };
    Links().StartStageTasks = [&] { ++stageTaskStarts; };
    // A win on level 7 unlocks 8, the value set here, so the two passes of the loop give two
    // starts.
    client->Config->unlock_stage_task = 8;
    for (bool policy : {false, true}) {
        client->Config->ADPolicyEnable = policy;
        requested.clear();
        shown.clear();
        At(7);
        Win();
        // With the policy on, the win itself asks for the "GameWin" placement and NextLevel then
        // shows nothing. With it off, the win asks for nothing and NextLevel shows one ad.
        EXPECT_EQ(requested, policy ? std::vector<std::string>{"GameWin"} : std::vector<std::string>{}) << policy;
        Game().NextLevel(true);
        EXPECT_EQ(shown.size(), policy ? 0u : 1u) << "the win's interstitial stands in for the next level's";
    }
    EXPECT_EQ(stageTaskStarts, 2) << "reaching level 8 starts the stage tasks";
}

TEST_F(LadderTest, CleanWinNeedsFewRestartsAndFewPours) {
    // Reference 4 pours: up to 6 pours are clean.
    EXPECT_TRUE(ModLevel::IsCleanWin(2, 6, 4));
    // The arguments are restarts, pours and reference. Two restarts still pass and three do not;
    // pours may reach one and a half times the reference, so for a reference of 4 the limit is 6
    // and 7 fails.
    EXPECT_FALSE(ModLevel::IsCleanWin(3, 1, 4));
    EXPECT_FALSE(ModLevel::IsCleanWin(0, 7, 4));
    EXPECT_TRUE(ModLevel::IsCleanWin(0, 4, 3));  // 4 <= 4.5
    EXPECT_FALSE(ModLevel::IsCleanWin(0, 5, 3));

    WriteLevels(20);
    Boot();
    At(4);
    Win(false);
    EXPECT_EQ(Level().WinCount, 0);
    // An untidy win leaves WinCount alone and sends no score; the clean win after it does both.
    EXPECT_TRUE(Scores().empty());
    Win(true);
    EXPECT_EQ(Level().WinCount, 1);
    EXPECT_EQ(Scores(), std::vector<std::string>{"6"});
    EXPECT_EQ(Level().WinStreak, 0) << "streaks move only in the package phase";
}

TEST_F(LadderTest, HiddenLayerLevelsNeedAFitRow) {
    struct Case {
        std::vector<std::string> info;
        std::vector<int32_t> curtain;
        bool fit;
    };
    // A fit row has no empty slot, no tube shorter than the others and no curtain. The " -1 " must
    // be recognised despite its spaces, a blank tube does no harm, and a curtain list holding
    // nothing but -1 counts as no curtain.
    const Case cases[] = {
        {{"0,0,1,1", "1,1,0,0", ""}, {}, true},
        {{"0,0,1,1", "1, -1 ,0,0", ""}, {}, false},
        {{"0,0,1", "1,1,0,0"}, {}, false},
        {{"0,0,1,1", "1,1,0,0"}, {-1, 0}, false},
        {{"0,0,1,1", "1,1,0,0"}, {-1, -1}, true},
    };
    for (const auto& c : cases) {
        LevelData row = Tovalen::Testing::MakeLevel(8, 1, c.info);
        row.CurtainTarget = c.curtain;
        EXPECT_EQ(ModLevel::IsHideFitRow(row), c.fit) << c.info[1];
    }
    EXPECT_TRUE(ModLevel::IsHideFitRow(std::nullopt));

    // rows[10] is level 11, which the pattern of every third level from 5 would otherwise include.
    WriteLevels(20, [](auto& rows) { rows[10].LevelInfo = {"0,-1,1,1", "1,1,0,0"}; });
    Boot();
    std::set<int32_t> hidden;
    for (int32_t level = 1; level <= 20; ++level) {
        Level().NowLevel = level;
        if (Level().IsHideLevel()) hidden.insert(level);
    }
    EXPECT_EQ(hidden, (std::set<int32_t>{5, 8, 14, 17, 20}));  // 11's row has an empty slot
    // Level 5 was in the set above; with a curtain level id set, it is no longer played with
    // hidden layers.
    Game().CurrentCurtainLevelId = 4;
    Level().NowLevel = 5;
    EXPECT_FALSE(Level().IsHideLevel());
}

TEST_F(LadderTest, RecentListKeepsTheLastTwentyLevels) {
    WriteLevels(40);
    Boot();
    At(1);
    // Twenty-one wins on levels 1 to 21 push out the oldest id, 1, and leave 2 to 21 with the
    // newest last.
    for (int i = 0; i < 21; ++i) Win();
    ASSERT_EQ(Level().RecentLevelIds.size(), 20u);
    EXPECT_EQ(Level().RecentLevelIds.front(), 2);
    EXPECT_EQ(Level().RecentLevelIds.back(), 21);
}

TEST_F(LadderTest, GradeTableMovesTheGrade) {
    WriteLevels(20);
    Boot();
    struct Case {
        LevelGrade grade;
        int32_t exp, add;
        LevelGrade wantGrade;
        int32_t wantExp;
    };
    // Going past a grade's limit (Easy 50, Normal 70) moves up and sets the experience to 10,
    // whatever the excess: 41 + 10 = 51 gives Normal 10. Falling below 0 moves down to 10 under
    // the lower grade's limit, so Hard 10 - 30 gives Normal 60. At the ends the value is clamped
    // instead, Easy at 0 and Hard at 100, and None takes no experience at all.
    const Case cases[] = {
        {LevelGrade::Easy, 40, 10, LevelGrade::Easy, 50},   {LevelGrade::Easy, 41, 10, LevelGrade::Normal, 10},
        {LevelGrade::Easy, 10, -50, LevelGrade::Easy, 0},   {LevelGrade::Normal, 0, -1, LevelGrade::Easy, 40},
        {LevelGrade::Normal, 1, 70, LevelGrade::Hard, 10},  {LevelGrade::Normal, 0, 70, LevelGrade::Normal, 70},
        {LevelGrade::Hard, 90, 60, LevelGrade::Hard, 100},  {LevelGrade::Hard, 10, -30, LevelGrade::Normal, 60},
        {LevelGrade::None, 0, 500, LevelGrade::None, 0},
    };
    for (const auto& c : cases) {
        Level().LevelGrade = c.grade;
        Level().LevelGradeExp = c.exp;
        Level().AddGradeExp(c.add);
        EXPECT_EQ(Level().LevelGrade, c.wantGrade) << static_cast<int>(c.grade) << " " << c.exp << " " << c.add;
        EXPECT_EQ(Level().LevelGradeExp, c.wantExp) << static_cast<int>(c.grade) << " " << c.exp << " " << c.add;
    }
}

TEST_F(LadderTest, LastTableLevelSetsTheGradeAndDealsFiveLevels) {
    WriteLevels(ModLevel::MaxLevel);
    Boot();
    // The number of clean wins chooses the first grade: 499 is still Easy, 500 is Normal and 750
    // is Hard.
    const std::pair<int32_t, LevelGrade> cases[] = {
        {499, LevelGrade::Easy}, {500, LevelGrade::Normal}, {750, LevelGrade::Hard}};
    for (const auto& [wins, grade] : cases) {
        Level().LevelGrade = LevelGrade::None;
        // Cleared so that each case shows a fresh deal, not the package left by the case before.
        Level().PackageInfo = LevelPackageInfo();
        Level().WinCount = wins - 1;  // the clean win below makes it `wins`
        At(ModLevel::MaxLevel);
        Win(true);
        EXPECT_EQ(Level().LevelGrade, grade) << wins;
        const auto& dealt = Level().PackageInfo.Levels;
        ASSERT_EQ(dealt.size(), 5u);
        // Holds a low and a high difficulty for each of the five slots, so slot s reads entries 2s
        // and 2s + 1. Slot 1, for example, uses entries 2 and 3.
        const auto& ranges = LevelPackageInfo::GradeDifficulty.at(grade);
        for (std::size_t s = 0; s < 5; ++s) {
            EXPECT_EQ(dealt[s].Type, PackageLevelType::Package);
            EXPECT_GE(dealt[s].LevelId, ModLevel::PackageFirstKey);
            EXPECT_GE(DifficultyOf(dealt[s].LevelId), ranges[s * 2]);
            EXPECT_LE(DifficultyOf(dealt[s].LevelId), ranges[s * 2 + 1]);
        }
        ASSERT_TRUE(Level().GetLevel(Level().NowLevel));
        // Past the table a level number is looked up through the package, so the first such level
        // is the row dealt into slot 0.
        EXPECT_EQ(Level().GetLevel(Level().NowLevel)->Id, dealt[0].LevelId);
    }
}

TEST_F(LadderTest, FinishedPackageEarnsExperienceByItsCleanWins) {
    WriteLevels(ModLevel::MaxLevel);
    Boot();
    // Every case starts from Normal. Three clean wins out of five leave the 5 as it is; five lift
    // 1 past the limit of 70, which gives Hard 10; none takes 20 below zero, which gives Easy 40.
    const std::tuple<int, int32_t, LevelGrade, int32_t> cases[] = {
        {3, 5, LevelGrade::Normal, 5}, {5, 1, LevelGrade::Hard, 10}, {0, 20, LevelGrade::Easy, 40}};
    for (const auto& [cleanWins, startExp, grade, exp] : cases) {
        At(ModLevel::MaxLevel + 10);
        Level().LevelGrade = LevelGrade::Normal;
        Level().LevelGradeExp = startExp;
        // A streak left by the case before could slip in extra levels, and these would use up some
        // of the five wins meant for the package.
        Level().WinStreak = Level().FailStreak = 0;
        Level().PackageInfo = LevelPackageInfo();
        Level().RefreshFollowLevels();
        for (int i = 0; i < 5; ++i) Win(i < cleanWins);
        EXPECT_EQ(Level().LevelGrade, grade) << cleanWins;
        EXPECT_EQ(Level().LevelGradeExp, exp) << cleanWins;
        const auto& dealt = Level().PackageInfo.Levels;
        // Counted by type, because a streak of five can put an extra level in front of the five
        // newly dealt ones.
        EXPECT_EQ(std::count_if(dealt.begin(), dealt.end(),
                                [](const auto& l) { return l.Type == PackageLevelType::Package; }),
                  5);
        EXPECT_EQ(Level().PackageInfo.CurrentIndex, 0);
    }
}

TEST_F(LadderTest, StreaksSlipFallbackLevelsInFrontOfTheNextLevel) {
    WriteLevels(ModLevel::MaxLevel);
    Boot();
    At(ModLevel::MaxLevel + 1);
    Level().LevelGrade = LevelGrade::Normal;
    Level().RefreshFollowLevels();
    // Held by reference, so the checks below see the package as each win advances it, deals it
    // anew or inserts into it.
    auto& package = Level().PackageInfo;
    for (int i = 0; i < 4; ++i) Win(true);
    EXPECT_EQ(package.WinCount, 4);
    Win(true);  // the fifth: a new package is dealt, then a hard extra level
    ASSERT_GE(package.Levels.size(), 6u);
    EXPECT_EQ(package.CurrentIndex, 0);
    EXPECT_EQ(package.Levels[0].Type, PackageLevelType::Fallback);
    EXPECT_EQ(DifficultyOf(package.Levels[0].LevelId), 3);

    Win(true);  // the extra level won cleanly: no package win, another extra level
    EXPECT_EQ(package.WinCount, 0);
    EXPECT_EQ(package.CurrentIndex, 1);
    EXPECT_EQ(package.Levels[1].Type, PackageLevelType::Fallback);
    // Five package levels and two extras, one inserted at index 0 and one at index 1.
    EXPECT_EQ(package.Levels.size(), 7u);

    Win(false);  // untidy: the streak ends, nothing more is inserted
    EXPECT_EQ(Level().WinStreak, 0);
    EXPECT_EQ(package.Levels[2].Type, PackageLevelType::Package);
    EXPECT_EQ(package.Levels.size(), 7u);

    // Together with the untidy win above, these make a fail streak of five. The extra level is now
    // an easy one, of difficulty 1, where the win streak brought difficulty 3.
    for (int i = 0; i < 4; ++i) Win(false);
    EXPECT_EQ(Level().FailStreak, 5);
    EXPECT_EQ(package.Levels[static_cast<std::size_t>(package.CurrentIndex)].Type, PackageLevelType::Fallback);
    EXPECT_EQ(DifficultyOf(package.Levels[static_cast<std::size_t>(package.CurrentIndex)].LevelId), 1);
}

TEST_F(LadderTest, RowDrawFallsBackWhenNoRowQualifies) {
    // Keys 100..104 only, all of difficulty 1.
    WriteLevels(104, [](auto& rows) {
        for (auto& row : rows) row.Difficulty = 1;
    });
    Boot();
    // Four of the five keys were played lately, which leaves 104 as the one candidate. Twenty
    // draws make it unlikely that chance alone hits it each time.
    Level().RecentLevelIds = {100, 101, 102, 103};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Level().DrawLevelId(1), 104);
    EXPECT_EQ(logs.Count("[ModLevel] every level"), 0u);

    Level().RecentLevelIds = {100, 101, 102, 103, 104};
    Client::LogEnable = true;  // the repeat is an information line, which the configuration hides
    // With all candidates played lately, the draw repeats one of them and logs it instead of
    // failing.
    const int32_t again = Level().DrawLevelId(1);
    EXPECT_GE(again, 100);
    EXPECT_TRUE(logs.Has("[ModLevel] every level of difficulty 1 was played lately"));

    // No row has difficulty 3, so the draw gives up that demand but still stays within the package
    // keys.
    const int32_t other = Level().DrawLevelId(3);
    EXPECT_GE(other, 100);
    EXPECT_LE(other, 104);
    EXPECT_TRUE(logs.Has("[ModLevel] no level of difficulty 3"));
    EXPECT_TRUE(logs.Has("[ModLevel] LevelData holds 104 rows, the ladder needs 1115"));
}

TEST_F(LadderTest, SavedFormRoundTripsAndBadValuesReadAsDefaults) {
    WriteLevels(ModLevel::MaxLevel);
    Boot();
    // MaxLevel is 1115, so this is the 1118 of the saved text.
    At(ModLevel::MaxLevel + 3);
    Level().WinCount = 600;
    Level().WinStreak = 2;
    Level().FailStreak = 1;
    Level().RecentLevelIds = {120, 130};
    Level().LevelGrade = LevelGrade::Hard;
    Level().LevelGradeExp = 33;
    Level().PackageInfo.Levels = {{200, PackageLevelType::Package}, {300, PackageLevelType::Fallback}};
    Level().PackageInfo.CurrentIndex = 1;
    Level().PackageInfo.WinCount = 1;
    const std::string before = Level().ToJson()->ToString();
    // Pins the saved form. FailStreak is written under the key LoseStreak, a package level is a
    // pair of id and type with 0 for Package and 1 for Fallback, and Hard is written as 3.
    EXPECT_EQ(before,
              "{\"UnlockedLevel\":1118,\"WinCount\":600,\"WinStreak\":2,\"LoseStreak\":1,\"RecentLevelIds\":[120,130],"
              "\"PackageInfo\":{\"Levels\":[[200,0],[300,1]],\"CurrentIndex\":1,\"WinCount\":1},\"LevelGrade\":3,"
              "\"LevelGradeExp\":33}");
    Reload();
    EXPECT_EQ(Level().ToJson()->ToString(), before);
    EXPECT_EQ(Level().NowLevel, 1118);

    const char* bad[] = {
        "{}",
        R"({"ModLevel":[1,2]})",
        R"({"ModLevel":{"UnlockedLevel":"x","WinCount":-4,"RecentLevelIds":{"a":1},"LevelGrade":9,"Extra":1,
            "PackageInfo":{"Levels":[5,[],"x",[0,1],[7]],"CurrentIndex":-3,"WinCount":99}}})",
    };
    // The first text is loaded over the Hard save from above, so a missing value has to be set
    // back to its default and not just left as it was.
    for (const char* text : bad) {
        archive->primary = text;
        int done = 0;
        client->ReloadInfo([&] { ++done; });
        // The reload finishes during later frames, so frames run until the callback fires. The
        // limit of 40 turns a reload that never ends into a failed check instead of a hang.
        for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
        EXPECT_EQ(Level().UnlockedLevel, 1) << text;
        EXPECT_EQ(Level().WinCount, 0) << text;
        EXPECT_TRUE(Level().RecentLevelIds.empty()) << text;
        EXPECT_EQ(Level().LevelGrade, LevelGrade::None) << text;
        EXPECT_EQ(Level().PackageInfo.CurrentIndex, 0) << text;
        // The saved 99 has to be cut to at most the five levels of a package.
        EXPECT_LE(Level().PackageInfo.WinCount, 5) << text;
        // Malformed entries may not leave a level without a usable id behind; [0,1] is well
        // formed, but its id 0 is refused too.
        for (const auto& entry : Level().PackageInfo.Levels) EXPECT_GT(entry.LevelId, 0) << text;
    }
}

TEST_F(LadderTest, ResetKeepsPackageAndGrade) {
    WriteLevels(ModLevel::MaxLevel);
    Boot();
    At(ModLevel::MaxLevel + 2);
    Level().LevelGrade = LevelGrade::Normal;
    Level().RefreshFollowLevels();
    Level().WinCount = 9;
    Level().WinStreak = 3;
    // Takes back the ladder position and the counters but leaves the grade and the dealt package
    // standing.
    Game().ResetProgress();
    EXPECT_EQ(Level().NowLevel, 1);
    EXPECT_EQ(Level().UnlockedLevel, 1);
    EXPECT_EQ(Level().WinCount, 0);
    EXPECT_EQ(Level().WinStreak, 0);
    EXPECT_EQ(Level().LevelGrade, LevelGrade::Normal);
    EXPECT_EQ(Level().PackageInfo.Levels.size(), 5u);
}

// Saved numbers far beyond play: the ladder and its counters stop at the
// int32 end instead of wrapping, and what is saved reads back the same.
TEST_F(LadderTest, HugeSavedNumbersSaturateThroughAWin) {
    WriteLevels(ModLevel::MaxLevel);
    Boot();
    // The first value is the int32 maximum itself and the second lies far beyond it; both have to
    // read as that maximum.
    for (const char* unlocked : {"2147483647", "1e308"}) {
        archive->primary = std::string(R"({"ModLevel":{"UnlockedLevel":)") + unlocked +
                           R"(,"WinCount":2147483647,"WinStreak":2147483647,"LevelGrade":3,"LevelGradeExp":1e9,)"
                           R"("PackageInfo":{"Levels":[[200,0]],"CurrentIndex":2147483647,"WinCount":5}}})";
        int done = 0;
        client->ReloadInfo([&] { ++done; });
        for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
        EXPECT_EQ(Level().UnlockedLevel, 2147483647) << unlocked;
        // Grade 3 is Hard, whose experience ends at 100, so the saved 1e9 is cut to that.
        EXPECT_EQ(Level().LevelGradeExp, 100) << unlocked;
        // The saved index lies far past the single saved level, so no current level exists until
        // loading deals a new package.
        ASSERT_TRUE(Level().PackageInfo.HasCurrent()) << "a new package is dealt and played from its start";
        EXPECT_EQ(Level().PackageInfo.CurrentIndex, 0);
        // One more on any of these three counters would overflow, so the win has to leave them at
        // the maximum.
        Win();
        EXPECT_EQ(Level().UnlockedLevel, 2147483647) << unlocked;
        EXPECT_EQ(Level().WinCount, 2147483647) << unlocked;
        EXPECT_EQ(Level().WinStreak, 2147483647) << unlocked;
        Reload();
        EXPECT_EQ(Level().UnlockedLevel, 2147483647) << unlocked;
        EXPECT_EQ(Level().NowLevel, 2147483647) << unlocked;
    }
}

TEST_F(LadderTest, NumbersSavedAsTextReadAsTheDefaults) {
    WriteLevels(20);
    Boot();
    // Numbers in quotes are not converted, and true does not count as 1. In the recent list the
    // bad entry is skipped and the good one kept, so ["5",6] reads as 6 alone, while a package
    // level with a quoted id is dropped.
    archive->primary = R"({"ModLevel":{"UnlockedLevel":"7","WinCount":"9","WinStreak":true,"LevelGrade":"2",)"
                       R"("RecentLevelIds":["5",6],"PackageInfo":{"Levels":[["300","1"]],"WinCount":"3"}}})";
    int done = 0;
    client->ReloadInfo([&] { ++done; });
    for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
    ASSERT_EQ(done, 1);
    EXPECT_EQ(Level().UnlockedLevel, 1);
    EXPECT_EQ(Level().WinCount, 0);
    EXPECT_EQ(Level().WinStreak, 0);
    EXPECT_EQ(Level().LevelGrade, LevelGrade::None);
    EXPECT_EQ(Level().RecentLevelIds, std::vector<int32_t>{6});
    EXPECT_TRUE(Level().PackageInfo.Levels.empty());
    EXPECT_EQ(Level().PackageInfo.WinCount, 0);
}

// A million saved recent ids: only the newest RecentLevelCount are read.
TEST_F(LadderTest, AHugeRecentListKeepsItsNewestEntries) {
    WriteLevels(20);
    Boot();
    std::string text = R"({"ModLevel":{"UnlockedLevel":4,"RecentLevelIds":[)";
    constexpr int32_t kSaved = 1'000'000;
    for (int32_t i = 1; i <= kSaved; ++i) text += std::to_string(i) + (i < kSaved ? "," : "");
    archive->primary = text + "]}}";
    int done = 0;
    client->ReloadInfo([&] { ++done; });
    for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
    ASSERT_EQ(done, 1);
    std::vector<int32_t> newest;
    // Starting at kSaved - RecentLevelCount + 1 gives exactly RecentLevelCount ids; with a list of
    // twenty that is 999981 to 1000000.
    for (int32_t i = kSaved - ModLevel::RecentLevelCount + 1; i <= kSaved; ++i) newest.push_back(i);
    EXPECT_EQ(Level().RecentLevelIds, newest);
    At(4);
    Win();
    // The loaded list is already at its full length, so the next win drops the oldest id and
    // appends 4.
    newest.erase(newest.begin());
    newest.push_back(4);
    EXPECT_EQ(Level().RecentLevelIds, newest);
}

// Rows the board cannot show count as absent: the ladder refuses them as it
// does a missing row, and the package draw never deals them.
TEST_F(LadderTest, UnplayableRowsAreRefusedWhereTheTableIsRead) {
    WriteLevels(ModLevel::MaxLevel, [](auto& rows) {
        // rows[n] has the id n + 1, so these five edits damage levels 2 to 6, each in a different
        // way.
        rows[1].LevelInfo = std::vector<std::string>(30, "0,0,1,1");
        rows[2].LevelInfo = {"0,99,1,1", "1,1,0,0", ""};
        rows[3].Difficulty = 99;
        rows[4].StepNumber = -1;
        rows[5].LevelInfo = {"", ""};
        // Every difficulty-1 row from the package keys but one is damaged.
        for (auto& row : rows)
            if (row.Id >= ModLevel::PackageFirstKey && row.Difficulty == 1 && row.Id != 300) row.StepNumber = -1;
    });
    Boot();
    const std::pair<int32_t, const char*> refused[] = {
        {2, "LevelInfo: 30 tubes"}, {3, "LevelInfo: tube 0 \"0,99,1,1\" holds colour 99"},
        {4, "Difficulty: 99"},      {5, "StepNumber: -1"},
        {6, "LevelInfo: no tube holds a colour"},
    };
    for (const auto& [id, field] : refused) {
        EXPECT_FALSE(Level().GetLevel(id)) << id;
        // One refusal is logged for the row, and its text names the field that failed and the
        // value found there.
        EXPECT_EQ(logs.Count("[ModLevel] LevelData " + std::to_string(id) + " refused: "), 1u) << id;
        EXPECT_TRUE(logs.Has("[ModLevel] LevelData " + std::to_string(id) + " refused: " + field)) << id;
        // Starting a refused level has to fail without leaving a partly built board behind.
        At(id);
        EXPECT_FALSE(Game().StartGame(false, 0)) << id;
        EXPECT_TRUE(Game().TubeInfos.empty()) << id;
    }
    ASSERT_TRUE(Level().GetLevel(7));
    // Row 300 is the one intact package row of difficulty 1, so a draw that overlooked the damage
    // would soon return another id.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Level().DrawLevelId(1), 300);
}

}  // namespace
