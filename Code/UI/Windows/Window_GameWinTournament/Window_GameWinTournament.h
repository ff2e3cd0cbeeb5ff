#pragma once
// The level-complete window while the player is in a tournament: the rows
// around the player's rank, with the climb of this win's stars animated;
// the level's coins; the star chest; the advert that doubles the level's
// stars, and the way on.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/Flow/LevelComplete.h"
#include "UI/Windows/GameWindow.h"
#include "UI/Windows/Window_StarTournament/TournamentRows.h"

namespace Tovalen::GameUI {

struct Msg_Window_GameWinTournament : Engine::UIMessage {
    int32_t CoinCount = 0;
};

struct Props_Window_GameWinTournament : StarChestFields {
    std::string txtCoinCount;
    std::string txtAdCoinCount;
    bool actBtnCoin = false;
    bool actBtnContinue = true;
    bool actBtnNext = false;
    bool actBtnStar = true;
    std::vector<Item_TournamentPlayer> itemsRank;

    static void Describe(Engine::PropsSchema<Props_Window_GameWinTournament>& s);
};

class Window_GameWinTournament final : public GameWindow<Props_Window_GameWinTournament> {
public:
    static constexpr const char* StarPlacement = "WinStar";
    static constexpr float RowPitch = 95;  // 85 high, 10 apart
    static constexpr float ListHeight = 465;

    explicit Window_GameWinTournament(std::string assetPath);

    // The ranks shown (first, last) for the rank now r, the rank before the
    // win r0 and N lines.
    static std::pair<int32_t, int32_t> ShownRanks(int32_t r, int32_t r0, int32_t n);
    // The rank before the win: one less than the first line with at most
    // s0 stars (N when none).
    static int32_t OldRank(const std::vector<GameClient::StarTournamentRankingInfo>& list, int32_t s0);

    void BtnStar();
    void BtnContinue();
    void BtnStarReward();
    bool IsTweenFinish() const { return flow_.isTweenFinish; }
    std::pair<int32_t, int32_t> Shown() const { return shown_; }

protected:
    float BackdropAlpha() const override { return 0.f; }
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::LevelCompleteSteps flow_;
    bool first_ = false;
    std::pair<int32_t, int32_t> shown_{0, 0};
    int32_t meIndex_ = -1;  // the player's row among the shown
    int32_t oldRank_ = 0, newRank_ = 0, oldStars_ = 0, newStars_ = 0;
    void BuildRows();
    void EntryAnimation();
    void RankAnimation();
};

}  // namespace Tovalen::GameUI
