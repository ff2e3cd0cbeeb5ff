#pragma once
// The tournament's introduction: the time left, what the stars are for and
// the top three's prizes; play goes straight on to the level.

#include <string>

#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Props_Window_StarTournament_Tip {
    std::string txtCountDown;

    static void Describe(Engine::PropsSchema<Props_Window_StarTournament_Tip>& s);
};

class Window_StarTournamentTip final : public GameWindow<Props_Window_StarTournament_Tip> {
public:
    explicit Window_StarTournamentTip(std::string assetPath) : GameWindow(std::move(assetPath)) {}
    ~Window_StarTournamentTip() override;

    void BtnContinue();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;

private:
    bool timerMade_ = false;
    void OnRefreshCoutDown();
};

}  // namespace Tovalen::GameUI
