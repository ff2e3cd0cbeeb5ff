/*
 * Plays special levels beside the normal ladder, over two generated level families with a few rows
 * broken on purpose. NowLevel picks the family, that family's own index (Level3Index or
 * Level4Index) picks the row, and GapLevel counts ladder wins towards the next offer. The tests
 * set these counters directly, then read the row or play it through Game, and check how a win, a
 * skip, a quit, a reload or an unplayable row moves them. BootSpecial has to run before the other
 * helpers, since it creates the client they reach into.
 */
#include <gtest/gtest.h>

#include <set>

#include "Client/Modules/SpecialLevel/ModSpecialLevel.h"
#include "Client/Table/SpecialLevelData3.h"
#include "Client/Table/SpecialLevelData4.h"
#include "Client/Table/SpecialLevelPosData.h"
#include "Client/Table/SpecialLevelPreviewData.h"
#include "PuzzleFixture.h"

namespace {

using namespace Tovalen::GameClient;

// Both families in full; a family's rows carry its layouts (3 and 13, or 4
// and 14, for odd and even rows), so a row read back names its table by
// Layout % 10 and its key by Id.
class SpecialTest : public Tovalen::Testing::PuzzleFixture {
protected:
    // Tables and save text are in place before Boot so that the client starts on them; the unlock
    // level comes after it, because the Config belongs to the client that Boot makes.
    void BootSpecial(const std::string& saved = "{}") {
        WriteLevels(40);
        archive->primary = saved;
        {
            // The block closes this write connection before Boot starts the client.
            SQLite::Database db((scratch / "game.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            Tovalen::Testing::WriteTable(db, Family<SpecialLevelData3>(ModSpecialLevel::MaxLevel3, 3));
            Tovalen::Testing::WriteTable(db, Family<SpecialLevelData4>(ModSpecialLevel::MaxLevel4, 4));
            std::vector<SpecialLevelPosData> layouts(4);
            layouts[0].Id = 3;
            layouts[1].Id = 4;
            layouts[2].Id = 13;
            layouts[3].Id = 14;
            for (auto& l : layouts) {
                l.Pos = {"-200,0", "0,0", "200,0", "0,-300"};
                l.Preview = l.Id;
            }
            Tovalen::Testing::WriteTable(db, layouts);
        }
        Boot();
        client->Config->unlock_special_level = 12;
    }
    // Builds rows 1 to count without row 5. In the second family (layout 4) row 3 gets layout 4
    // and row 2 gets 14; both give 4 in Layout % 10, while the pair still tells odd from even
    // rows.
    template <class Row>
    std::vector<Row> Family(int32_t count, int32_t layout) {
        std::vector<Row> rows;
        for (int32_t id = 1; id <= count; ++id) {
            if (id == kMissingRow) continue;
            Row row;
            row.Id = row.Level = id;
            row.LevelInfo = {"0,0,1,1", "1,1,0,0", ""};
            row.EmptyColor = {4};
            row.Layout = id % 2 ? layout : layout + 10;
            if (id == kNoEmptySizes) row.EmptyColor = {};
            if (id == kBadTubeLine) row.LevelInfo[1] = "1,x,0,0";
            rows.push_back(row);
        }
        return rows;
    }
    // The rows broken on purpose, alike in both families. The tests that expect a fixed row use
    // others, such as 1, 2, 3 and 66, so moving these numbers onto one of those breaks them.
    static constexpr int32_t kMissingRow = 5;
    static constexpr int32_t kNoEmptySizes = 7;
    static constexpr int32_t kBadTubeLine = 9;

    ModSpecialLevel& Special() { return *client->SpecialLevel; }
    void At(int32_t level) { Level().NowLevel = Level().UnlockedLevel = level; }
    // A ladder level won as the board would win it.
    void WinLadderLevel() {
        // The level is dealt first, then won, which raises UnlockedLevel; NowLevel is pulled along
        // so that repeated calls climb one level at a time, as from 11 to 12.
        Game().RestartGame(false, "NextLevel", false);
        Game().OnGameWin();
        Level().NowLevel = Level().UnlockedLevel;
    }
    // The special level dealt from the offer's Play.
    void StartSpecial() {
        // The flag has to be set before NextLevel, which deals by it. It is checked again
        // afterwards because a special level that cannot be played clears it and deals the ladder
        // instead. A failed ASSERT leaves only this helper, not the calling test.
        Game().IsSpecial = true;
        Game().NextLevel(false);
        ASSERT_FALSE(Game().TubeInfos.empty());
        ASSERT_TRUE(Game().IsSpecial);
    }
    int32_t Coins() const { return ItemAmount(1001); }
};

TEST_F(SpecialTest, NumbersNotDivisibleByThreePlayTheFirstFamilyTheOthersTheSecond) {
    BootSpecial();
    struct Case {
        int32_t now, index3, index4, layout, id;
    };
    // The row follows the family's index, not the level number: level 4 is not divisible by 3 and
    // reads row 3 of the first family, level 3 reads row 1 of the second.
    const Case cases[] = {
        {1, 1, 1, 3, 1}, {2, 2, 1, 3, 2}, {3, 3, 1, 4, 1}, {4, 3, 2, 3, 3}, {6, 4, 2, 4, 2}, {66, 44, 66, 4, 66},
    };
    for (const Case& c : cases) {
        Special().NowLevel = c.now;
        Special().Level3Index = c.index3;
        Special().Level4Index = c.index4;
        Special().DropLevel();  // forget the row cached for the last case
        // Written again so that the row is read from the case's own numbers, whatever DropLevel
        // does to the counters.
        Special().NowLevel = c.now;
        Special().Level3Index = c.index3;
        Special().Level4Index = c.index4;
        const auto row = Special().GetLevelData();
        ASSERT_TRUE(row) << c.now;
        EXPECT_EQ(row->Layout % 10, c.layout) << c.now;
        EXPECT_EQ(row->Id, c.id) << c.now;
        EXPECT_EQ(Special().LayoutIndex, row->Layout) << c.now;
    }
}

TEST_F(SpecialTest, PastTheEndOfAFamilyEachLevelDrawsOneRandomRowOfIt) {
    BootSpecial();
    // A fixed seed, so that the count of distinct rows below does not depend on luck.
    Special().SeedRandom(3);
    std::set<int32_t> drawn;
    for (int32_t past = 0; past < 20; ++past) {
        Special().NowLevel = 4;  // a first-family level
        Special().Level3Index = ModSpecialLevel::MaxLevel3 + 1 + past;
        const auto row = Special().GetLevelData();
        if (!row) continue;  // drew one of the fixture's broken rows: logged, tested below
        EXPECT_GE(row->Id, 1);
        EXPECT_LE(row->Id, ModSpecialLevel::MaxLevel3);
        EXPECT_EQ(row->Layout % 10, 3);
        EXPECT_EQ(Special().GetLevelData()->Id, row->Id) << "drawn once per special level";
        drawn.insert(row->Id);
        // Without this the cached row would come back in the next round and nothing new would be
        // drawn.
        Special().DropLevel();
    }
    EXPECT_GT(drawn.size(), 10u);

    // A board in progress, resumed after a restart of the program, draws
    // again but keeps the saved layout its cups stand in.
    At(20);
    Special().NowLevel = 4;
    Special().Level3Index = ModSpecialLevel::MaxLevel3 + 1;
    StartSpecial();
    const int32_t layout = Special().LayoutIndex;
    // About half the rows have layout 3 and half 13, so a fresh draw would match the saved layout
    // by chance about once in 2; eight times in a row is about 1 in 256.
    for (int restart = 0; restart < 8; ++restart) {
        Reload();
        ASSERT_FALSE(Game().TubeInfos.empty());
        const auto row = Special().GetLevelData();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Layout, layout) << restart;
    }
}

TEST_F(SpecialTest, AWinPaysFiftyCoinsLeavesTheLadderAndGoesOnInItsFamily) {
    BootSpecial();
    At(20);
    // 3 is divisible by 3, so the second family is played at index 2. After the win only that
    // index moves, to 3, and Level3Index stays at 1.
    Special().NowLevel = 3;
    Special().Level4Index = 2;
    StartSpecial();
    EXPECT_EQ(Game().TubeInfos.back().Capacity(), 4) << "the added cup takes the smallest empty size";
    const int32_t coins = Coins();
    Game().OnGameWin();
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_FALSE(Game().IsSpecial);
    EXPECT_EQ(Level().UnlockedLevel, 20);
    EXPECT_EQ(Special().NowLevel, 4);
    EXPECT_EQ(Special().Level3Index, 1);
    EXPECT_EQ(Special().Level4Index, 3);
    EXPECT_EQ(Special().GapLevel, 0);
    // The event names the level that was won, although NowLevel already stands at 4.
    EXPECT_EQ(Events().back(), R"(Special_Success,{"u_level":3})");
}

TEST_F(SpecialTest, AWinAboveTheMultiCoinLevelShowsCoinClaimFirst) {
    BootSpecial();
    client->Config->unlock_mutli_coin = 30;
    for (const int32_t unlocked : {30, 31}) {
        // The limit itself still pays directly; only a level above it, 31 here, opens the claim.
        SCOPED_TRACE(unlocked);
        rec.windowMsgs.clear();
        int32_t claimed = 0;
        std::function<void(int32_t)> claimDone;
        // Keeps the callback instead of calling it, so the test can look at the state while the
        // claim is still open.
        Special().Windows.OpenCoinClaim = [&](int32_t c, std::function<void(int32_t)> onDone) {
            claimed = c;
            claimDone = std::move(onDone);
        };
        At(unlocked);
        StartSpecial();
        // Cleared again after dealing, so that only messages sent by the win are counted.
        rec.windowMsgs.clear();
        Game().OnGameWin();
        if (unlocked == 30) {
            EXPECT_EQ(claimed, 0);
        } else {
            EXPECT_EQ(claimed, 50);
            EXPECT_TRUE(rec.windowMsgs.empty()) << "GameWin waits for the claim";
            ASSERT_TRUE(claimDone);
            claimDone(150);  // the multiplier's count
        }
        ASSERT_EQ(rec.windowMsgs.size(), 1u);
        EXPECT_EQ(rec.windowMsgs[0].first, GameWindowId::GameWin);
        EXPECT_EQ(rec.windowMsgs[0].second->ToString(),
                  unlocked == 30 ? R"({"Coin":50,"AdMultiple":false})" : R"({"Coin":150,"AdMultiple":false})");
    }
}

TEST_F(SpecialTest, SkippingKeepsTheLevelQuittingMovesOnWithoutPay) {
    BootSpecial();
    At(20);
    Special().NowLevel = 2;
    Special().Level3Index = 2;
    Special().GapLevel = 6;
    const int32_t id = Special().GetLevelData()->Id;
    // A skip resets the gap from 6 to 0 but leaves number and row alone, so the next offer brings
    // the same level.
    Special().Skip();
    EXPECT_EQ(Special().NowLevel, 2);
    EXPECT_EQ(Special().GapLevel, 0);
    EXPECT_EQ(Special().GetLevelData()->Id, id);
    EXPECT_EQ(Events().back(), R"(Special_Skip,{"u_level":2})");

    StartSpecial();
    const int32_t coins = Coins();
    Links().QuitSpecialLevel();  // the yes of the in-level screen's box
    EXPECT_EQ(Special().NowLevel, 3);
    EXPECT_EQ(Special().Level3Index, 3);
    EXPECT_EQ(Special().GapLevel, 0);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Game().IsSpecial);
    EXPECT_FALSE(Game().TubeInfos.empty()) << "the next ladder level is dealt";
    EXPECT_EQ(Level().UnlockedLevel, 20);
    const auto events = Events();
    // Second to last, because dealing the ladder level afterwards reports its own Level_Start.
    EXPECT_EQ(events[events.size() - 2], R"(Special_Quit,{"u_level":2})");
    EXPECT_EQ(events.back(), R"(Level_Start,{"u_level":20,"start_type":"New"})");
}

TEST_F(SpecialTest, TheOfferComesFromTheUnlockLevelAndThenAfterEveryFourthLadderWin) {
    BootSpecial();
    // The gap starts full, so for a new player only the unlock level of 12 holds the first offer
    // back.
    EXPECT_EQ(Special().GapLevel, 4) << "a new player";
    At(11);
    EXPECT_FALSE(Special().IsEnterSpecial());
    WinLadderLevel();  // the ladder reaches 12
    EXPECT_TRUE(Special().IsEnterSpecial());
    Special().Skip();
    // The skip set the gap to 0, so the check ahead of each win sees 0, 1, 2 and 3 wins, all too
    // few; the fourth win brings the offer.
    for (int win = 1; win <= 4; ++win) {
        EXPECT_FALSE(Special().IsEnterSpecial()) << win;
        WinLadderLevel();
    }
    EXPECT_TRUE(Special().IsEnterSpecial());
    StartSpecial();
    Game().OnGameWin();
    EXPECT_EQ(Special().GapLevel, 0) << "a special win counts no ladder win";
    EXPECT_FALSE(Special().IsEnterSpecial());
}

TEST_F(SpecialTest, TheSavedObjectKeepsItsKeyOrderAndReadsBadValuesAsDefaults) {
    BootSpecial(R"({"ModSpecialLevel":{"LayoutIndex":7,"NowLevel":-5,"GapLevel":"2","Level4Index":9}})");
    // -5 and the string "2" fall back to 1 and 4, the absent Level3Index reads as 1, and the valid
    // 9 and 7 are kept.
    EXPECT_EQ(Special().ToJson()->ToString(),
              R"({"NowLevel":1,"GapLevel":4,"Level3Index":1,"Level4Index":9,"LayoutIndex":7})");
    Special().NowLevel = 8;
    Special().GapLevel = 2;
    Reload();
    EXPECT_EQ(Special().ToJson()->ToString(),
              R"({"NowLevel":8,"GapLevel":2,"Level3Index":1,"Level4Index":9,"LayoutIndex":7})");
}

// A special level whose row is gone or refused used to leave the board empty
// at every start and restart; now the ladder goes on and the level is passed
// over, so the next offer brings another one.
TEST_F(SpecialTest, ASavedSpecialLevelThatCannotBePlayedGivesWayToTheLadder) {
    BootSpecial();
    for (const int32_t index : {kMissingRow, kNoEmptySizes, kBadTubeLine}) {
        SCOPED_TRACE(index);
        // Emptied each round, or a line logged for the previous row could satisfy the checks
        // below.
        logs.lines.clear();
        // Level 4 belongs to the first family, so Level3Index points straight at the broken row;
        // the empty Tubes leave no board to resume.
        archive->primary = R"({"ModLevel":{"NowLevel":20,"UnlockedLevel":20},"ModGame":{"IsSpecial":true,"Tubes":[]},)"
                           R"("ModSpecialLevel":{"NowLevel":4,"Level3Index":)" +
                           std::to_string(index) + "}}";
        int done = 0;
        client->ReloadInfo([&] { ++done; });
        for (int i = 0; i < 40 && done == 0; ++i) app->Frame();
        ASSERT_EQ(done, 1);
        // Loading keeps the flag; it is StartGame that finds the row unplayable and turns to the
        // ladder.
        ASSERT_TRUE(Game().IsSpecial);
        EXPECT_TRUE(Game().StartGame(false, 0));
        EXPECT_FALSE(Game().TubeInfos.empty());
        EXPECT_FALSE(Game().IsSpecial);
        EXPECT_TRUE(logs.Has("[ModGame] special level cannot be played: ladder level 20 starts"));
        EXPECT_TRUE(logs.Has("[ModSpecialLevel] special level 4: ", "SpecialLevelData3"));
        // Number and index both move past the bad row, for example from 5 to 6, so the next offer
        // does not meet it again.
        EXPECT_EQ(Special().NowLevel, 5);
        EXPECT_EQ(Special().Level3Index, index + 1);
        Game().RestartGame(true, "RefreshProp", false);
        EXPECT_FALSE(Game().TubeInfos.empty()) << "a restart deals the ladder level too";
    }
}

}  // namespace
