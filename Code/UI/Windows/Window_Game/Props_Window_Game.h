/*
 * Holds the display state of the gameplay screen and ties each value to a node of the window. The
 * screen's code writes the fields and then calls Commit to show them, while Describe gives the
 * schema a name, a node path and a member for each. Flags start with act, texts with txt, and bar
 * values with sli or fill. Everything starts off, empty or at 0, so a part stays hidden until some
 * refresh turns it on. A few fields are also read back by the screen's logic, so they are more
 * than output.
 */
#pragma once
// What the gameplay screen shows, field by field, and where. Counts are
// texts: the view shows them as they are written.

#include <string>

#include "Tovalen/Engine/UI/UIProps.h"

namespace Tovalen::GameUI {

// A new value needs both a member here and a line in Describe; without the second it is bound to
// no node.
struct Props_Window_Game {
    bool actTop = false;
    bool actLevel = false;
    bool actLevelBK = false;
    std::string txtLevel;
    std::string txtOperationNumber;
    bool actOperation = false;
    float sliProgress = 0;
    bool actProgress = false;
    bool actBottom = false;
    bool actBtnHint = false;
    std::string txtHintCount;
    // The number and the add mark are two nodes under the same Count, each with its own flag.
    // Nothing here keeps them from showing together, so the code that sets one has to set the
    // other. The faucet, undo and add-bottle buttons follow the same pattern.
    bool actHintCount = false;
    bool actHintAd = false;
    bool actBtnFaucet = false;
    std::string txtFaucetCount;
    bool actFaucetCount = false;
    bool actFaucetAd = false;
    std::string txtUndoCount;
    bool actUndoCount = false;
    bool actUndoAd = false;
    bool actBtnRefreshWinStreak = false;
    bool actWinStreak = false;
    std::string txtWinStreak;
    bool actWinStreakTip = false;
    std::string txtAddBottleCount;
    bool actAddBottleCount = false;
    bool actAddBottleAd = false;
    bool actStarReward = false;
    // From 0 to 1: the chest's stars over the number a reward needs, or 1 when a reward can be
    // taken. The fill animation also starts from the value held here.
    float fillStarReward = 0;
    // Also steers the flow: StarProgressOpen opens the chest's window only if this is on.
    bool actStarRewardEffect = false;
    // On while the network is not reached; CountDownTimer sets it anew at every run.
    bool actStarRewardNetNotReachable = false;
    bool actTournament = false;
    // CountDownTimer gives this and the effect the same value and the time the opposite one, so a
    // waiting reward replaces the countdown.
    bool actTournamentRedPoint = false;
    bool actTournamentEffect = false;
    bool actTournamentTime = false;
    std::string txtTournamentCountDown;
    bool actTournamentNetNotReachable = false;
    bool actBtnSetting = false;
    bool actSettingRedPoint = false;
    bool actBtnQuit = false;
    bool actFaucet = false;
    bool actAdBannerBG = false;
    // Follows the campaign's countdown: on exactly when CampaignSecondsLeft gave a value at the
    // last timer run.
    bool actCDKey = false;
    bool actCDKeyIcon = false;
    bool actCDKeyIcon_PK = false;
    bool actCDKeyIcon_EG = false;
    std::string txtCDKeyCountDown;
    // From 0 to 1: portions done over the portions of a round, and 1 once the pet is finished.
    float sliProgressPet = 0;
    bool actSliProgressPet = false;
    std::string txtProgressPetText;
    bool actPet = false;
    // Always the opposite of actNormalLevel after a refresh that shows the pet button; while the
    // button is hidden both keep their last values.
    bool actPetLevel = false;
    bool actNormalLevel = false;
    bool actPetTip = false;
    std::string txtPetTip;

    // The compiler checks the member pointers but not the names or paths, so a renamed node has to
    // be changed here by hand. Two fields may share a path when one switches a node on and the
    // other fills it.
    static void Describe(Engine::PropsSchema<Props_Window_Game>& s) {
        s.Field("actTop", "Content/Top", &Props_Window_Game::actTop);
        s.Field("actLevel", "Content/Top/Level", &Props_Window_Game::actLevel);
        s.Field("actLevelBK", "Content/Top/Level/BK", &Props_Window_Game::actLevelBK);
        s.Field("txtLevel", "Content/Top/Level/Text", &Props_Window_Game::txtLevel);
        // The text lies inside the operation number, which lies inside the progress bar, so hiding
        // either of those hides it too.
        s.Field("txtOperationNumber", "Content/Top/Progress/Handle/Handle/OperationNumber/Text", &Props_Window_Game::txtOperationNumber);
        s.Field("actOperation", "Content/Top/Progress/Handle/Handle/OperationNumber", &Props_Window_Game::actOperation);
        s.Field("sliProgress", "Content/Top/Progress", &Props_Window_Game::sliProgress);
        s.Field("actProgress", "Content/Top/Progress", &Props_Window_Game::actProgress);
        s.Field("actBottom", "Content/Bottom", &Props_Window_Game::actBottom);
        s.Field("actBtnHint", "Content/Bottom/BottomBtn/BtnHint", &Props_Window_Game::actBtnHint);
        s.Field("txtHintCount", "Content/Bottom/BottomBtn/BtnHint/Count/Text", &Props_Window_Game::txtHintCount);
        s.Field("actHintCount", "Content/Bottom/BottomBtn/BtnHint/Count/Text", &Props_Window_Game::actHintCount);
        s.Field("actHintAd", "Content/Bottom/BottomBtn/BtnHint/Count/Add", &Props_Window_Game::actHintAd);
        s.Field("actBtnFaucet", "Content/Bottom/BottomBtn/BtnFaucet", &Props_Window_Game::actBtnFaucet);
        s.Field("txtFaucetCount", "Content/Bottom/BottomBtn/BtnFaucet/Count/Text", &Props_Window_Game::txtFaucetCount);
        s.Field("actFaucetCount", "Content/Bottom/BottomBtn/BtnFaucet/Count/Text", &Props_Window_Game::actFaucetCount);
        s.Field("actFaucetAd", "Content/Bottom/BottomBtn/BtnFaucet/Count/Add", &Props_Window_Game::actFaucetAd);
        s.Field("txtUndoCount", "Content/Bottom/BottomBtn/BtnUndo/Count/Text", &Props_Window_Game::txtUndoCount);
        s.Field("actUndoCount", "Content/Bottom/BottomBtn/BtnUndo/Count/Text", &Props_Window_Game::actUndoCount);
        s.Field("actUndoAd", "Content/Bottom/BottomBtn/BtnUndo/Count/Add", &Props_Window_Game::actUndoAd);
        // Despite its name this switches only the win streak mark on the refresh button, not the
        // button. The larger win streak display on the next line is a separate node.
        s.Field("actBtnRefreshWinStreak", "Content/Bottom/BottomBtn/BtnRefresh/WinStreak", &Props_Window_Game::actBtnRefreshWinStreak);
        s.Field("actWinStreak", "Content/Bottom/WinStreak", &Props_Window_Game::actWinStreak);
        s.Field("txtWinStreak", "Content/Bottom/WinStreak/Text", &Props_Window_Game::txtWinStreak);
        s.Field("actWinStreakTip", "Content/Bottom/WinStreak/Tip", &Props_Window_Game::actWinStreakTip);
        // This button sits directly under Content, so switching off the bottom bar does not hide
        // it.
        s.Field("txtAddBottleCount", "Content/BtnAddBottle/Count/Text", &Props_Window_Game::txtAddBottleCount);
        s.Field("actAddBottleCount", "Content/BtnAddBottle/Count/Text", &Props_Window_Game::actAddBottleCount);
        s.Field("actAddBottleAd", "Content/BtnAddBottle/Count/Add", &Props_Window_Game::actAddBottleAd);
        s.Field("actStarReward", "Content/Top/BtnStarReward", &Props_Window_Game::actStarReward);
        s.Field("fillStarReward", "Content/Top/BtnStarReward/Progress", &Props_Window_Game::fillStarReward);
        s.Field("actStarRewardEffect", "Content/Top/BtnStarReward/Effect", &Props_Window_Game::actStarRewardEffect);
        s.Field("actStarRewardNetNotReachable", "Content/Top/BtnStarReward/NetNotReachable", &Props_Window_Game::actStarRewardNetNotReachable);
        s.Field("actTournament", "Content/Top/BtnStarTournament", &Props_Window_Game::actTournament);
        s.Field("actTournamentRedPoint", "Content/Top/BtnStarTournament/RedPoint", &Props_Window_Game::actTournamentRedPoint);
        s.Field("actTournamentEffect", "Content/Top/BtnStarTournament/Effect", &Props_Window_Game::actTournamentEffect);
        s.Field("actTournamentTime", "Content/Top/BtnStarTournament/Time", &Props_Window_Game::actTournamentTime);
        // Shares its node with actTournamentTime: the text is still written while a reward hides
        // it.
        s.Field("txtTournamentCountDown", "Content/Top/BtnStarTournament/Time", &Props_Window_Game::txtTournamentCountDown);
        s.Field("actTournamentNetNotReachable", "Content/Top/BtnStarTournament/NetNotReachable", &Props_Window_Game::actTournamentNetNotReachable);
        s.Field("actBtnSetting", "Content/Bottom/BtnSetting", &Props_Window_Game::actBtnSetting);
        s.Field("actSettingRedPoint", "Content/Bottom/BtnSetting/RedPoint", &Props_Window_Game::actSettingRedPoint);
        s.Field("actBtnQuit", "Content/Bottom/BtnQuit", &Props_Window_Game::actBtnQuit);
        // The faucet itself, apart from the BtnFaucet button in the bottom bar.
        s.Field("actFaucet", "Content/Faucet", &Props_Window_Game::actFaucet);
        // Lies outside Content, unlike the other paths here.
        s.Field("actAdBannerBG", "AdBannerBG", &Props_Window_Game::actAdBannerBG);
        s.Field("actCDKey", "Content/Top/BtnCDKey", &Props_Window_Game::actCDKey);
        s.Field("actCDKeyIcon", "Content/Top/BtnCDKey/Icon", &Props_Window_Game::actCDKeyIcon);
        s.Field("actCDKeyIcon_PK", "Content/Top/BtnCDKey/Icon_PK", &Props_Window_Game::actCDKeyIcon_PK);
        s.Field("actCDKeyIcon_EG", "Content/Top/BtnCDKey/Icon_EG", &Props_Window_Game::actCDKeyIcon_EG);
        // Has no flag of its own; it appears and goes with the campaign button above it.
        s.Field("txtCDKeyCountDown", "Content/Top/BtnCDKey/Time", &Props_Window_Game::txtCDKeyCountDown);
        s.Field("sliProgressPet", "Content/Top/ProgressPet", &Props_Window_Game::sliProgressPet);
        // InstallPetLinks hangs the second dog under this same node, so hiding the bar hides that
        // dog as well.
        s.Field("actSliProgressPet", "Content/Top/ProgressPet", &Props_Window_Game::actSliProgressPet);
        s.Field("txtProgressPetText", "Content/Top/ProgressPet/Text", &Props_Window_Game::txtProgressPetText);
        s.Field("actPet", "Content/Top/BtnPet", &Props_Window_Game::actPet);
        // The pet figure is a child of this node, and InstallPetLinks finds it by a path of its
        // own, so a renamed node has to be changed in both places.
        s.Field("actPetLevel", "Content/Top/BtnPet/PetLevel", &Props_Window_Game::actPetLevel);
        s.Field("actNormalLevel", "Content/Top/BtnPet/NormalLevel", &Props_Window_Game::actNormalLevel);
        s.Field("actPetTip", "Content/Top/BtnPet/Tip", &Props_Window_Game::actPetTip);
        s.Field("txtPetTip", "Content/Top/BtnPet/Tip/Text", &Props_Window_Game::txtPetTip);
    }
};

}  // namespace Tovalen::GameUI
