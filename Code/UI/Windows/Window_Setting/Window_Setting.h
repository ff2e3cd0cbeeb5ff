#pragma once
// Settings: music, sound, vibration and colour-symbol switches that act at
// once and are kept (the players' stored volumes, the configuration), the
// restart of the levels, the shop, adverts, purchases, the leaderboard, the
// support mail and the legal links, the daily challenge (with a red point
// while it waits for the player) and the achievement list, whose cells
// claim their rewards.

#include <memory>
#include <string>
#include <vector>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/GameWindow.h"
#include "UI/Windows/Window_Setting/Component_Achieve.h"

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
    bool actStageTaskRedPoint = false;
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
    ~Window_Setting() override { OnClose(); }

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

    const std::vector<std::unique_ptr<Component_Achieve>>& AchieveCells() const { return cells_; }

protected:
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    void Refresh();
    // The tiers in the achievement module's order, one cell each (reused).
    void RefreshAchieve();
    // Every cell shows its tier again, in place; the red point of the
    // challenge button too.
    void OnAchieveEvent(GameClient::EventEnum, const GameClient::EventArgs&);
    // Returns the y of the lowest button row's bottom edge.
    float PlaceButtons();
    void PlaceList(float top);
    std::vector<std::unique_ptr<Component_Achieve>> cells_;
    bool subscribed_ = false;
    // The button grid below the switches, in canvas units.
    static constexpr float kGridTop = 118, kGridRow = 106, kGridColumn = 200, kButtonHalf = 48;
    // The list ends above the links; cells kCellPitch apart.
    static constexpr float kListBottom = -630, kListGap = 22, kCellPitch = 160;
    // The knob's distance from the track's centre (the layout's 45).
    static constexpr float kKnobTravel = 45;
    // A short pop of the switch that was flipped, its knob sliding across.
    void Pulse(const std::string& row, bool on);
    // After a switch flipped: show it at once, pop it, report its new state.
    void Flipped(const char* row, const std::string& name, bool on);
};

}  // namespace Tovalen::GameUI
