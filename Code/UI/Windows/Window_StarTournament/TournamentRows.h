#pragma once
// The pieces the tournament's windows share: one ranking row (rank medal or
// number, name, stars, the prize box with its pop-up of prize icons) and
// one prize icon, and how a row is drawn from a ranking line.

#include <cstdint>
#include <string>
#include <vector>

#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/StarTournament/ModStarTournament.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"

namespace Tovalen::Engine {
class Assets;
class UIManager;
}  // namespace Tovalen::Engine

namespace Tovalen::GameUI {

// One prize item: picture (clipped and framed for wallpapers) and amount.
struct TournamentRewardIcon {
    Engine::Sprite sprIcon;
    std::string txtAmount;
    bool actFrame = false;

    static void Describe(Engine::PropsSchema<TournamentRewardIcon>& s);
    // The icon for an item; `size` gets the picture's node size (65, or 80
    // for a heap of coins) and `clip` whether the picture is clipped.
    static TournamentRewardIcon Set(const GameClient::ItemInfo& item, Engine::Assets* assets, float* size,
                                    bool* clip);
    // "+{0}"; timed items as "{0}h" from an hour up, else "{0}m".
    static std::string AmountText(const GameClient::ItemInfo& item);
};

struct Item_TournamentPlayer {
    Engine::Sprite sprBK;
    Engine::Color colBK;
    bool actRankImg = false;
    Engine::Sprite sprRankImg;
    bool actRank = true;
    std::string txtRank;
    std::string txtName;
    Engine::Color nameColour;  // the Text's colour, set by PlaceRow
    std::string txtStar;
    bool actBox = false;
    Engine::Sprite sprBox;
    Engine::Sprite sprBoxCover;
    std::vector<TournamentRewardIcon> itemsReward;

    GameClient::StarTournamentRankingInfo Info;
    bool hasInfo = false;

    static void Describe(Engine::PropsSchema<Item_TournamentPlayer>& s);
    static constexpr const char* Layout = "Windows/Item_TournamentPlayer";
    static constexpr const char* IconLayout = "Windows/TournamentRewardIcon";

    // Draws the line; the same line twice is left as it is.
    void UpdateContent(const GameClient::StarTournamentRankingInfo& info, Engine::Assets* assets);
    // The rank's medal or number and prize box, without touching the line.
    void SetRank(int32_t rank, Engine::Assets* assets);
    // The prize list of the row's rank, as icons.
    void FillGift(Engine::Assets* assets);
};

// Node work the props cannot say: the own row's background grown by 5 on
// every side, the icons' sizes and clips, the pop-up's fade.
void PlaceRow(Engine::Node& cell, const Item_TournamentPlayer& row, Engine::Assets* assets);
// The pop-up at full opacity, fading out over 1 s after 1 s.
Engine::Tween ShowGift(Engine::UIManager& ui, Engine::Node& cell);
void HideGift(Engine::Node& cell);

}  // namespace Tovalen::GameUI
