// The pet mode on a booted client: the five portions and the four-hour
// sleep, the daily refresh, the row past the table, the undo log, and what a
// damaged row, save or clock does.
#include <gtest/gtest.h>

#include "Ad/AdFixture.h"
#include "Client/Table/PetLevelData.h"
#include "UI/Windows/Window_PetSleep/Window_PetSleep.h"

namespace Tovalen::Testing {
namespace {

using Plugin::Json::JObject;

// The id doubles as the level. Each string in info is one cup, its colour numbers separated by
// commas.
PetLevelData Row(int32_t id, std::vector<std::string> info) {
    PetLevelData d;
    d.Id = id;
    d.Level = id;
    d.LevelInfo = std::move(info);
    d.Difficulty = 1;
    d.StepNumber = 4;
    return d;
}

// Pet-mode fixture: the constructor prepares the table, SetUp boots the client and replaces the
// window links with recorders, and the helpers drive whole wins or load a saved state.
class ModPetLevelTest : public AdFixture {
protected:
    // The rows have to be in the database before SetUp boots the client on it. Row 2 has a letter
    // among its numbers, which makes it the row to be refused.
    ModPetLevelTest() {
        SQLite::Database db((env.scratch / "game.db").string(), SQLite::OPEN_READWRITE);
        WriteTable(db, std::vector<PetLevelData>{Row(1, {"0,0,1,1", "1,1,0,0", ""}), Row(2, {"0,x,1", ""}),
                                                 Row(3, {"2,2,0,0", "0,0,2,2", ""})});
    }
    void SetUp() override {
        Links().Tables = tables;
        Boot();
        env.client->Level->UnlockedLevel = env.client->Level->NowLevel = 20;
        auto& links = Pet().Links;
        // The claim is answered at once, so the coins are paid and the win window is asked for
        // before OnGameWin returns.
        links.OpenCoinClaim = [this](int32_t coin, std::function<void(int32_t)> done) {
            claims.push_back(coin);
            done(coin);
        };
        links.OpenPetWin = [this](int32_t coin) { wins.push_back(coin); };
        links.ShowPetTip = [this](const std::string& text, float) { petTips.push_back(text); };
    }
    ModPetLevel& Pet() { return *env.client->PetLevel; }
    int32_t Coins() { return env.client->Bag->GetItem(ItemEnum::Coin)->Amount(); }
    // InitInfo looks for its state under the module's own key, so the saved text is wrapped in a
    // document first. It can be called repeatedly to replace the state of the running module.
    void Load(const std::string& saved) {
        auto doc = JObject::New();
        doc->Set("ModPetLevel", JObject::Parse(saved));
        Pet().InitInfo(doc, [] {});
    }
    // A failed ASSERT leaves just this helper: OnGameWin is skipped, but the calling test goes on.
    void Win() {
        ASSERT_TRUE(Pet().StartGame(false, 0));
        Pet().OnGameWin();
    }
    std::vector<int32_t> claims, wins;
    std::vector<std::string> petTips;
};

// The level index starts at 1 and rises with each win, so five wins leave it at 6, while the
// progress goes 1, 2, 3, 4 and then back to 0 as the sleep of 14,400 s begins.
TEST_F(ModPetLevelTest, TheFifthWinPaysFillsTheBottleAndSleepsFourHoursThenWakes) {
    const int32_t coins = Coins();
    for (int i = 0; i < 4; ++i) Win();
    EXPECT_EQ(Pet().LevelProgress, 4);
    EXPECT_TRUE(Pet().IsWakeUp());
    Win();
    EXPECT_EQ(Coins(), coins + 5 * ModPetLevel::WinCoin);
    EXPECT_EQ(wins, std::vector<int32_t>(5, 50)) << "PetWin after every coin claim";
    EXPECT_EQ(claims.size(), 5u);
    EXPECT_EQ(Pet().LevelIndex, 6);
    EXPECT_EQ(Pet().LevelProgress, 0);
    EXPECT_EQ(Pet().RemainWakeUpTime(), 4 * 3600);
    EXPECT_TRUE(Pet().IsFinish());
    EXPECT_EQ(GameUI::Window_PetSleep::CountDownText(Pet().RemainWakeUpTime()),
              "Awooo... Zzz let me nap,\nI'll be back in 04:00:00!");
    // The clock module's date timer wakes the dog when the time comes.
    env.now += 4 * 3600;
    // Moving env.now changes the clock but runs nothing; frames have to pass before the timer
    // notices that the time has come.
    for (int i = 0; i < 150; ++i) env.app->Frame();
    EXPECT_TRUE(Pet().IsWakeUp());
    ASSERT_EQ(petTips.size(), 1u);
    EXPECT_TRUE(petTips[0] == "Could you pour me some milk?" || petTips[0] == "My tummy's growling!") << petTips[0];
}

TEST_F(ModPetLevelTest, CountdownShowsHoursFromOneHourAndMinutesBelow) {
    // The format changes exactly at 3600: one second less is 59:59. 14,399 is 3 h, 59 min and 59
    // s.
    const std::pair<int64_t, const char*> cases[] = {
        {3599, "59:59"}, {3540, "59:00"}, {3600, "01:00:00"}, {14399, "03:59:59"}, {0, "00:00"}};
    for (const auto& [remain, shown] : cases)
        EXPECT_EQ(GameUI::Window_PetSleep::CountDownText(remain),
                  std::string("Awooo... Zzz let me nap,\nI'll be back in ") + shown + "!")
            << remain;
}

// The refresh clears the day's progress and the board in play, yet keeps the level index: three
// wins took it from 1 to 4, and the unfinished fourth level stays next.
TEST_F(ModPetLevelTest, ADailyRefreshEmptiesTheBottleAndDropsTheLevelButTheDogStaysAwake) {
    for (int i = 0; i < 3; ++i) Win();
    ASSERT_TRUE(Pet().StartGame(false, 0));
    env.now += 86400;
    env.client->System->OnDailyRefresh();
    EXPECT_EQ(Pet().LevelProgress, 0);
    EXPECT_TRUE(Pet().TubeInfos.empty());
    EXPECT_FALSE(Pet().LevelData.has_value());
    EXPECT_EQ(Pet().LevelIndex, 4);
    EXPECT_TRUE(Pet().IsWakeUp());
}

TEST_F(ModPetLevelTest, PastTheTableARandomRowIsKeptUntilWon) {
    Pet().LevelIndex = ModPetLevel::MaxLevel + 1;
    const auto row = Pet().GetLevelData();
    ASSERT_TRUE(row.has_value());
    // Rows 1 and 3 are the usable ones, so a fresh draw on each call would soon give the other id.
    // Five equal answers show that the first pick is remembered.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Pet().GetLevelData()->Id, row->Id);
    ASSERT_TRUE(Pet().StartGame(false, 0));
    Pet().OnGameWin();
    EXPECT_FALSE(Pet().LevelData.has_value());
    EXPECT_EQ(Pet().LevelIndex, ModPetLevel::MaxLevel + 2);
}

// Level 2 has no usable row, and starting it still succeeds with the board of another row instead
// of failing or dealing an empty one.
TEST_F(ModPetLevelTest, ARowThatIsNotABoardIsNeverDealt) {
    EXPECT_EQ(Pet().PetLevelDatas.count(2), 0u) << "refused when the table is read";
    Pet().LevelIndex = 2;
    ASSERT_TRUE(Pet().StartGame(false, 0));
    EXPECT_NE(Pet().LevelData->Id, 2);
    EXPECT_FALSE(Pet().TubeInfos.empty());
}

TEST_F(ModPetLevelTest, SavedStateIsReadWithinWhatASleepAndABoardCanBe) {
    const int64_t now = env.now;
    struct Case {
        std::string saved;
        int64_t wakeUp;  // expected, relative to now (0: as saved)
        bool boardKept;
    };
    const Case cases[] = {
        // A wake-up far ahead (clock set back, damaged save) is cut to four hours.
        {R"({"WakeUpTime":)" + std::to_string(now + 400000) + "}", now + ModPetLevel::SleepSeconds, false},
        // One in the past: simply awake.
        {R"({"WakeUpTime":1000})", 1000, false},
        {R"({"WakeUpTime":-5})", 0, false},
        // A pet board with a cup the pet mode has no cup for is dropped.
        {R"({"Tubes":[{"ColorIds":[1,1,0,0,0]}]})", 0, false},
        {R"({"Tubes":[{"ColorIds":[1,1,2,2]},{"ColorIds":[2,2,1,1]}],"LevelIndex":7})", 0, true},
    };
    for (const Case& c : cases) {
        Load(c.saved);
        // The expected value is compared as an absolute time: a saved now + 400,000 must come back
        // as now + 14,400, and a negative one as 0.
        EXPECT_EQ(Pet().WakeUpTime, c.wakeUp) << c.saved;
        EXPECT_EQ(!Pet().TubeInfos.empty(), c.boardKept) << c.saved;
        // This also covers the first case, where the pet is still asleep: the sleep does not make
        // StartGame refuse.
        EXPECT_TRUE(Pet().StartGame(false, 0)) << "a playable pet level either way: " << c.saved;
    }
    // These checks read what the last case left behind, so the case with LevelIndex 7 has to stay
    // at the end of the list.
    EXPECT_EQ(Pet().LevelIndex, 7);
    EXPECT_EQ(Pet().ToJson()->ToString().substr(0, 9), R"({"Tubes":)");
    EXPECT_NE(Pet().ToJson()->ToString().find(R"("LevelIndex":7,"LevelProgress":0,"WakeUpTime":0,"IsFirstEnter":true)"),
              std::string::npos);
}

TEST_F(ModPetLevelTest, AClockSetBackWhileTheDogSleepsCannotLengthenTheSleep) {
    for (int i = 0; i < 5; ++i) Win();
    ASSERT_TRUE(Pet().IsFinish());
    // The wake-up now lies 86,400 + 14,400 = 100,800 s ahead. CheckClock pulls it back to one full
    // sleep from the new time.
    env.now -= 86400;
    Pet().CheckClock();
    EXPECT_EQ(Pet().RemainWakeUpTime(), ModPetLevel::SleepSeconds);
    env.now += ModPetLevel::SleepSeconds;
    for (int i = 0; i < 150; ++i) env.app->Frame();
    EXPECT_TRUE(Pet().IsWakeUp());
    EXPECT_EQ(petTips.size(), 1u) << "the moved wake-up fires once";
}

TEST_F(ModPetLevelTest, TheUndoLogKeepsTheNewestTen) {
    // The fourth field is Num, so the entries are numbered 1 to 11. The eleventh pushes out number
    // 1, leaving 2 at the front, and PopAction takes from the newest end.
    for (int i = 1; i <= 11; ++i) Pet().AddAction(GameAction{0, 1, 1, i, false});
    ASSERT_EQ(Pet().GameActions.size(), 10u);
    EXPECT_EQ(Pet().GameActions.front().Num, 2);
    EXPECT_EQ(Pet().PopAction().Num, 11);
}

}  // namespace
}  // namespace Tovalen::Testing
