#pragma once
// Settings: music, sound, vibration and colour-symbol switches that act at
// once and are kept (the players' stored volumes, the configuration), the
// restart of the levels, the shop, adverts, purchases, the leaderboard, the
// support mail and the legal links. The achievement list and the stage-task
// button are parts of the layout that stay hidden until those features come.

#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_Setting {
    // Switch cells: the track that shows and the "On"/"Off" text.
    bool actMusicOn = true, actMusicOff = false;
    bool actSoundOn = true, actSoundOff = false;
    bool actVibrationOn = true, actVibrationOff = false;
    bool actSymbolsOn = false, actSymbolsOff = true;
    std::string txtMusic, txtSound, txtVibration, txtSymbols;
    bool actVibration = true;
    bool actBtnStageTask = false;
    bool actBtnLeaderboard = false;
    bool actBtnContact = false;
    bool actBtnNoAds = false;
    bool actBtnRestore = false;
    bool actLinks = true;
    bool actAchieve = false;
    std::string txtVersion;

    static void Describe(Engine::PropsSchema<Props_Window_Setting>& s);
};

class Window_Setting final : public GameWindow<Props_Window_Setting> {
public:
    using GameWindow::GameWindow;

    // The switches: each flips, shows its new state at once, keeps it and
    // reports it.
    void BtnMusic();
    void BtnSound();
    void BtnVibration();
    void BtnSymbols();
    void BtnReset();
    void BtnStageTask();
    void BtnLeaderboard();
    void BtnContact();
    void BtnShop();
    void BtnNoAds();
    void BtnRestore();
    void BtnTerms();
    void BtnPrivacy();

protected:
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;

private:
    void Refresh();
    void PlaceButtons();
    // The button grid below the switches, in canvas units.
    static constexpr float kGridTop = -155, kGridRow = 130, kGridColumn = 200;
    // The knob's distance from the track's centre (the layout's 45).
    static constexpr float kKnobTravel = 45;
    // A short pop of the switch that was flipped, its knob sliding across.
    void Pulse(const std::string& row, bool on);
    // After a switch flipped: show it at once, pop it, report its new state.
    void Flipped(const char* row, const std::string& name, bool on);
};

}  // namespace Tovalen::GameUI
