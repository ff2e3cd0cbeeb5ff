// The settings window and the windows it leads to over the booted game (the
// program in-process, headless): the vibration and colour-symbol switches,
// the rating prompt's routes, the feedback codes, the restart of the levels
// and the quit box of special levels. Music and sound across a restart: tests/app/settings_persist.sh.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Client/Modules/Player/ModPlayer.h"
#include "Game/Fluid.h"
#include "Game/GameManager.h"
#include "Game/Tube.h"
#include "BootedGame.h"
#include "Runner.h"
#include "Tovalen/Plugin/Security/ArchiveSeal.h"
#include "TestSupport.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Window_CommonTip/Window_CommonTip.h"
#include "UI/Windows/Window_Game/Window_Game.h"
#include "UI/Windows/Window_Praise/Window_Praise.h"
#include "UI/Windows/Window_Setting/Window_Setting.h"

namespace Tovalen::GameUI {
namespace {

// The tests drive the windows by tapping nodes and then look at three places: the window's props,
// the SDK call log and the archive on disk. The log grows for as long as the program runs, so each
// test remembers where its own part begins.
class SettingWindowsTest : public Testing::BootedGameTest {
protected:
    void SetUp() override {
        ASSERT_NE(runner, nullptr);
        // Lines before this index belong to the launch or to earlier tests, and CallsSince skips
        // them.
        mark = SdkLines().size();
    }
    // Also clears up after a test that stopped at a failed assertion with windows still open. The
    // half second afterwards lets the closing finish.
    void TearDown() override {
        // Every test starts over the gameplay screen alone.
        for (WindowEnum id : {WindowEnum::Feedback, WindowEnum::Praise, WindowEnum::Reset, WindowEnum::Setting})
            runner->GetUi().CloseWindow(ToInt(id));
        runner->RunSeconds(0.5);
    }
    static bool IsOpen(WindowEnum id) { return runner->GetUi().IsOpen(ToInt(id)); }
    // Takes a path below the bottom layer and gives the window half a second to react. A failed
    // assertion leaves just this helper, so the test itself carries on after a missed tap.
    static void Tap(const std::string& path) {
        ASSERT_TRUE(runner->TapNode("UIRoot/Bottom/" + path)) << path;
        runner->RunSeconds(0.5);
    }
    // Reads the whole log afresh on each call, so a caller sees what has been written up to now.
    // If the file cannot be opened the list is empty.
    static std::vector<std::string> SdkLines() {
        std::ifstream log(scratch->Path() / "data" / "sdk-log.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    // Desktop SDK calls since the test started that contain every piece.
    std::vector<std::string> CallsSince(const std::vector<std::string>& pieces) const {
        // Starts at the mark, so moving the mark forward in the middle of a test forgets the calls
        // made up to then.
        const auto lines = SdkLines();
        std::vector<std::string> found;
        for (size_t i = mark; i < lines.size(); ++i) {
            bool all = true;
            // The pieces may stand anywhere in the line and in any order.
            for (const auto& p : pieces) all = all && lines[i].find(p) != std::string::npos;
            if (all) found.push_back(lines[i]);
        }
        return found;
    }
    // The ladder as the archive on disk holds it, as the next start reads it.
    static Plugin::Json::JObjectPtr SavedLevel(const char* module = "ModLevel") {
        // Opened as binary because the stored form is sealed and must reach the opener byte for
        // byte.
        std::ifstream in(scratch->Path() / "data" / "AllModInfo", std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto opened = Plugin::Security::ArchiveSeal::DefaultOpen(stored);
        // Failing to open or to parse gives null, so callers assert on the result before reading a
        // key.
        if (!opened.text) return nullptr;
        const auto file = Plugin::Json::JObject::OptParse(*opened.text, nullptr);
        return file ? file->At(module)->OptObject() : nullptr;
    }
    // Counts the times the prompt reports that it is done. The callback holds the fixture, so the
    // prompt has to be closed before the test ends; TearDown does that as well.
    void OpenPraise() {
        Msg_Window_Praise msg;
        msg.OnDone = [this] { ++praiseDone; };
        runner->GetUi().ShowWindow(ToInt(WindowEnum::Praise), &msg);
        runner->RunSeconds(0.5);
    }

    size_t mark = 0;
    int praiseDone = 0;
};

// Matches the log's own spelling of the call, quotes included, so the word elsewhere in a line
// does not count.
constexpr const char* kVibrate = R"("call":"vibrator")";

TEST_F(SettingWindowsTest, TheGearOpensSettingsWhoseSwitchesActAtOnceAndAreSaved) {
    auto& config = *runner->GetClient().Config;
    Tap("Window_Game/Content/Bottom/BtnSetting");
    ASSERT_TRUE(IsOpen(WindowEnum::Setting));
    auto* setting = runner->GetUi().GetWindow<Window_Setting>(ToInt(WindowEnum::Setting));
    // The steps below expect vibration to be on at the start; the first tap turns it off.
    ASSERT_TRUE(config.IsVibrationOn());
    EXPECT_TRUE(setting->props.actVibrationOn);

    Tap("Window_Setting/Content/Vibration/BtnSwitch");
    EXPECT_FALSE(config.IsVibrationOn());
    EXPECT_FALSE(setting->props.actVibrationOn);
    EXPECT_TRUE(setting->props.actVibrationOff);
    EXPECT_EQ(setting->props.txtVibration, "Off");
    // The fallback is the opposite of the expected value, so a key missing from the archive fails
    // the check instead of passing it.
    EXPECT_FALSE(runner->GetClient().AllModInfo->At("ModConfig")->At("IsVibrationOn")->OptBool(true));
    // Switched off, no tap vibrates any more; switched on, it vibrates once
    // for the switch itself (the button's own tap came before the switch).
    mark = SdkLines().size();
    // This tap has two uses: it shows that a tap is silent now, and it turns the colour symbols on
    // for the checks further down.
    Tap("Window_Setting/Content/Symbols/BtnSwitch");
    EXPECT_TRUE(CallsSince({kVibrate}).empty());
    Tap("Window_Setting/Content/Vibration/BtnSwitch");
    EXPECT_TRUE(config.IsVibrationOn());
    EXPECT_EQ(CallsSince({kVibrate}).size(), 1u);

    // The colour symbols reach the board in play without a new level.
    auto symbolMode = [] {
        // Gives -1 when there is no board, tube or fluid to ask, which cannot be mistaken for off
        // (0) or on (1).
        auto* game = runner->GetUi().GetWindow<Window_Game>(ToInt(WindowEnum::Game));
        const auto* board = game ? game->Board() : nullptr;
        if (!board || board->tubes.empty() || !board->tubes[0]->Fluid) return -1.0f;
        return board->tubes[0]->Fluid->GetMaterial()->GetFloat("_SymbolMode", -1);
    };
    EXPECT_EQ(symbolMode(), 1.0f);
    EXPECT_TRUE(config.IsColorSymbolsOn());
    EXPECT_TRUE(runner->GetClient().AllModInfo->At("ModConfig")->At("IsColorSymbolsOn")->OptBool(false));
    EXPECT_EQ(setting->props.txtSymbols, "On");
    // Checks the way back and leaves the symbols off, as they were before the test.
    Tap("Window_Setting/Content/Symbols/BtnSwitch");
    EXPECT_FALSE(config.IsColorSymbolsOn());
    EXPECT_EQ(symbolMode(), 0.0f);

    Tap("Window_Setting/Content/BtnClose");
    EXPECT_FALSE(IsOpen(WindowEnum::Setting));
}

TEST_F(SettingWindowsTest, TheRatingGoesToTheStoreOnFiveStarsAndToTheFeedbackBelow) {
    struct Case {
        int stars;  // 0: Later without rating
        bool feedback, review;
        const char* result;  // reported by the prompt; empty: not by it
    };
    auto* player = runner->GetClient().Player;
    // Five stars come last because that case sets the player's praise flag, which the earlier
    // cases expect to be still unset.
    for (const Case c : {Case{0, false, false, "later"}, Case{4, true, false, ""}, Case{1, true, false, ""},
                         Case{5, false, true, "good"}}) {
        SCOPED_TRACE(c.stars);
        // Mark and counter start over in each case, so the calls of one rating are not counted for
        // the next.
        mark = SdkLines().size();
        praiseDone = 0;
        OpenPraise();
        auto* praise = runner->GetUi().GetWindow<Window_Praise>(ToInt(WindowEnum::Praise));
        EXPECT_FALSE(praise->props.actStar1) << "no star lit at the start";
        if (c.stars > 0) {
            Tap("Window_Praise/Content/Stars/BtnStar" + std::to_string(c.stars));
            EXPECT_TRUE(praise->props.actStar1);
            // The stars light up to the one tapped: a rating of 4 lights the fourth but not the
            // fifth, a rating of 1 neither.
            EXPECT_EQ(praise->props.actStar4, c.stars >= 4);
            EXPECT_EQ(praise->props.actStar5, c.stars == 5);
            Tap("Window_Praise/Content/BtnLove");
        } else {
            Tap("Window_Praise/Content/BtnLater");
        }
        EXPECT_FALSE(IsOpen(WindowEnum::Praise));
        EXPECT_EQ(praiseDone, 1);
        EXPECT_EQ(IsOpen(WindowEnum::Feedback), c.feedback);
        EXPECT_EQ(CallsSince({R"("call":"review")"}).size(), c.review ? 1u : 0u);
        const auto reports = CallsSince({"Feedback_Rate"});
        // An empty result marks the ratings that go on to the feedback form. The prompt reports
        // nothing for them, since the report comes from the form.
        if (*c.result) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find(std::string(R"("result":")") + c.result + "\""), std::string::npos)
                << reports[0];
        } else {
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_EQ(player->HasPraise(), c.review);
        // The form is open after ratings of 4 and 1 and would otherwise lie over the next prompt.
        runner->GetUi().CloseWindow(ToInt(WindowEnum::Feedback));
        runner->RunSeconds(0.5);
    }
    // The flag outlives the windows, so it is taken back for the tests that follow.
    player->SetHasPraise(false);
}

TEST_F(SettingWindowsTest, FeedbackWantsAnOptionAndReportsTheChosenCodesInOrder) {
    runner->GetUi().ShowWindow(ToInt(WindowEnum::Feedback));
    runner->RunSeconds(0.5);
    Tap("Window_Feedback/Content/BtnSubmit");
    EXPECT_TRUE(IsOpen(WindowEnum::Feedback)) << "nothing chosen: the form stays";
    EXPECT_TRUE(CallsSince({"Feedback_Rate"}).empty());
    // The second tap on option 3 takes it back, which leaves 5 and 2. The report lists them in the
    // form's order, not in the order tapped, so the code of option 2 comes before that of option
    // 5.
    for (int option : {5, 3, 2, 3}) Tap("Window_Feedback/Content/BtnOption" + std::to_string(option));
    Tap("Window_Feedback/Content/BtnSubmit");
    EXPECT_FALSE(IsOpen(WindowEnum::Feedback));
    const auto reports = CallsSince({"Feedback_Rate"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(R"("result":"not5-star")"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(R"("feedback":"NotAttractive/Others/")"), std::string::npos) << reports[0];

    // Leaving by the close button reports an empty text.
    mark = SdkLines().size();
    runner->GetUi().ShowWindow(ToInt(WindowEnum::Feedback));
    runner->RunSeconds(0.5);
    // An option is chosen on purpose: closing must drop it, so the report carries an empty text
    // even though something was selected.
    Tap("Window_Feedback/Content/BtnOption1");
    Tap("Window_Feedback/Content/BtnClose");
    const auto closed = CallsSince({"Feedback_Rate"});
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NE(closed[0].find(R"("feedback":"")"), std::string::npos) << closed[0];
}

TEST_F(SettingWindowsTest, ResetPlaysFromLevelOneAgainAndClosesTheSettings) {
    auto& level = *runner->GetClient().Level;
    // Values a fresh game would not have, so each one that reads as a fresh start later was really
    // reset.
    level.NowLevel = 7;
    level.UnlockedLevel = 7;
    level.WinCount = 6;
    level.WinStreak = 4;
    level.FailStreak = 2;
    runner->GetClient().Game->CurtainNormalRemain = 3;
    runner->GetClient().Game->SaveInfo(false);
    level.SaveInfo(true);
    runner->RunSeconds(2);  // past the write delay
    // Makes sure the old progress has reached the disk. Without this, the values found after the
    // reset could come from an archive that never held level 7.
    ASSERT_NE(SavedLevel(), nullptr);
    ASSERT_EQ(SavedLevel()->At("UnlockedLevel")->OptInt(0), 7);
    ASSERT_EQ(SavedLevel("ModGame")->At("CurtainNormalRemain")->OptInt(0), 3);
    Tap("Window_Game/Content/Bottom/BtnSetting");
    Tap("Window_Setting/Content/BtnReset");
    ASSERT_TRUE(IsOpen(WindowEnum::Reset));
    // The refusal is tried first, while there is still progress to lose; it returns to the
    // settings window underneath.
    Tap("Window_Reset/Content/Bottom/BtnNo");
    EXPECT_FALSE(IsOpen(WindowEnum::Reset));
    EXPECT_TRUE(IsOpen(WindowEnum::Setting));
    EXPECT_EQ(level.UnlockedLevel, 7) << "no keeps the ladder";

    Tap("Window_Setting/Content/BtnReset");
    Tap("Window_Reset/Content/Bottom/BtnYes");
    // Also gives the archive time to be written, since the checks below read it from disk again.
    runner->RunSeconds(4);  // an interstitial may follow the new deal
    EXPECT_FALSE(IsOpen(WindowEnum::Reset));
    EXPECT_FALSE(IsOpen(WindowEnum::Setting));
    EXPECT_EQ(level.NowLevel, 1);
    EXPECT_EQ(level.UnlockedLevel, 1);
    const auto saved = SavedLevel();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->At("UnlockedLevel")->OptInt(0), 1);
    // The fallback of -1 differs from the expected 0, so a missing key cannot pass for a reset
    // one.
    EXPECT_EQ(saved->At("WinCount")->OptInt(-1), 0);
    EXPECT_EQ(saved->At("WinStreak")->OptInt(-1), 0);
    // The archive keeps FailStreak under this name.
    EXPECT_EQ(saved->At("LoseStreak")->OptInt(-1), 0);
    const auto savedGame = SavedLevel("ModGame");
    ASSERT_NE(savedGame, nullptr);
    // Here -1 is the expected value, so the fallback is 0 instead.
    EXPECT_EQ(savedGame->At("CurtainNormalRemain")->OptInt(0), -1) << "the curtain schedule starts over";
    auto* game = runner->GetUi().GetWindow<Window_Game>(ToInt(WindowEnum::Game));
    EXPECT_EQ(game->props.txtLevel, "LEVEL 1");
}

TEST_F(SettingWindowsTest, QuitAsksBeforeLeavingTheSpecialLevel) {
    int quits = 0;
    // The link stands in for the real way out and just counts, so the game stays where it is for
    // both answers.
    GameClient::Links().QuitSpecialLevel = [&] { ++quits; };
    auto* game = runner->GetUi().GetWindow<Window_Game>(ToInt(WindowEnum::Game));
    for (const char* answer : {"BtnNo", "BtnYes"}) {
        // Calls the handler directly, so the box can be tested without a special level being in
        // play.
        game->BtnQuit();
        runner->RunSeconds(0.5);
        ASSERT_TRUE(IsOpen(WindowEnum::CommonTip));
        auto* tip = runner->GetUi().GetWindow<Window_CommonTip>(ToInt(WindowEnum::CommonTip));
        EXPECT_EQ(tip->props.txtInfo, "Are you sure you want to exit the special level?");
        Tap(std::string("Window_CommonTip/Content/Bottom/") + answer);
        EXPECT_FALSE(IsOpen(WindowEnum::CommonTip));
    }
    // Both answers add to the same counter: if no left the level as well, it would stand at 2.
    EXPECT_EQ(quits, 1) << "only yes leaves";
    // The lambda refers to the local counter, so it has to go before the test returns.
    GameClient::Links().QuitSpecialLevel = nullptr;
}

}  // namespace
}  // namespace Tovalen::GameUI
