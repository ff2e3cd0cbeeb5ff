#pragma once
// The tournament's ranking: the time left, and the 50 rows from the top,
// opened centred near the top and then scrolled to the player's own row
// when it is below the first five. A tap on the own row renames; a tap on
// a prize box shows that rank's prize for a moment.

#include <cstdint>
#include <string>
#include <vector>

#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"
#include "UI/Windows/Window_StarTournament/TournamentRows.h"

namespace Tovalen::GameUI {

struct Props_Window_StarTournament {
    std::string txtCountDown;
    std::vector<Item_TournamentPlayer> itemsRank;

    static void Describe(Engine::PropsSchema<Props_Window_StarTournament>& s);
};

class Window_StarTournament final : public GameWindow<Props_Window_StarTournament> {
public:
    static constexpr float cellSize = 165;
    static constexpr const char* ListPath = "Content/Ranks/Viewport/Content";

    explicit Window_StarTournament(std::string assetPath);
    ~Window_StarTournament() override;

    // The list's contents and where it shows them (rows are 0-based).
    void UpdateData(const std::vector<GameClient::StarTournamentRankingInfo>& items, int32_t myRank);
    void BtnClick(int32_t row);
    void BtnGift(int32_t row);
    // The row centred in the view now; the scroll that is running, if any.
    float ContentOffset() const;
    bool IsScrolling() const { return scroll_.IsActive(); }

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    bool timerMade_ = false;
    Engine::Tween scroll_;
    std::vector<Engine::Tween> gifts_;
    void OnRefreshCountDown();
    void PlaceRows();
    float OffsetFor(int32_t row) const;
    void ScrollTo(float offset);
};

}  // namespace Tovalen::GameUI
