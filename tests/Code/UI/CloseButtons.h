#pragma once
// Where each window's close button is: the level-complete windows, the coin
// multiplier, the award window and the special level offer have none (they go
// on through their own buttons or a tap anywhere); a few windows keep theirs in the title band.

#include <string>

#include "UI/WindowEnum.h"

namespace Tovalen::GameUI::Testing {

inline std::string CloseButtonPath(WindowEnum id) {
    switch (id) {
        case WindowEnum::Start:
        case WindowEnum::Game:
        case WindowEnum::GameWin:
        case WindowEnum::Reward:
        case WindowEnum::CoinClaim:
        case WindowEnum::AwardShow:
        case WindowEnum::CurtainUnlock:
        case WindowEnum::PetIntro:
        case WindowEnum::PetSleep:
        case WindowEnum::PetWin:
        case WindowEnum::SpecialLevel:
            return {};
        case WindowEnum::StarRewardBox:
        case WindowEnum::DailyReward:
        case WindowEnum::NetTip:
        case WindowEnum::WinStreakConfirm2:
            return "Content/Top/BtnClose";
        default:
            return "Content/BtnClose";
    }
}

// Windows whose contents cover the middle of the panel.
inline bool HasOwnContents(WindowEnum id) {
    switch (id) {
        case WindowEnum::GameWin:
        case WindowEnum::Reward:
        case WindowEnum::CoinClaim:
        case WindowEnum::StarRewardBox:
        case WindowEnum::AwardShow:
        case WindowEnum::CommonTip:
        case WindowEnum::NetTip:
        case WindowEnum::NoAvaliableMoves:
        case WindowEnum::WinStreakConfirm:
        case WindowEnum::WinStreakConfirm2:
        case WindowEnum::Setting:
        case WindowEnum::Reset:
        case WindowEnum::Praise:
        case WindowEnum::Feedback:
        case WindowEnum::DailyReward:
        case WindowEnum::CurtainUnlock:
        case WindowEnum::PetIntro:
        case WindowEnum::PetSleep:
        case WindowEnum::PetWin:
        case WindowEnum::SpecialLevel:
            return true;
        default:
            return false;
    }
}

}  // namespace Tovalen::GameUI::Testing
