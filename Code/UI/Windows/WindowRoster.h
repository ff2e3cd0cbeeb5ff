/*
 * Decides at compile time, window by window, which class stands behind each roster name: the
 * window's own header when the include path has it, otherwise a small final class generated by
 * TOVALEN_CATALOGUE_WINDOW. Both routes must yield a class of the same name in Tovalen::GameUI,
 * because TOVALEN_WINDOW_ROSTER names it without knowing which route was taken. The generated
 * classes only answer BackdropAlpha and IsFullScreen; GameWindow does the rest. The roster puts
 * nothing between its entries, so the X passed in must supply its own separators. Class and enum
 * member are separate arguments since one cannot always be formed from the other:
 * Window_NoAvailableMoves pairs with NoAvaliableMoves.
 */
#pragma once
// The window roster: one class per window of WindowEnum. A window whose own
// header is present (UI/Windows/Window_<Name>/Window_<Name>.h, a class
// Window_<Name> built from its asset path) is used as it is; every other
// window is, for now, its layout with its title and close button and the
// standard opening and closing. Their contents come with their own work.
//
// TOVALEN_WINDOW_ROSTER(X) lists X(class, WindowEnum member) in catalogue order.

#include "UI/WindowEnum.h"
#include "UI/Windows/GameWindow.h"

// A catalogue window without contents of its own yet.
#define TOVALEN_CATALOGUE_WINDOW(cls, alpha, fullScreen)                                      \
    namespace Tovalen::GameUI {                                                               \
    class cls final : public GameWindow<Engine::NoProps> {                                    \
    public:                                                                                   \
        using GameWindow::GameWindow;                                                         \
                                                                                              \
    protected:                                                                                \
        float BackdropAlpha() const override { return alpha; }                                \
        bool IsFullScreen() const override { return fullScreen; }                             \
    };                                                                                        \
    }

#if __has_include("UI/Windows/Window_Start/Window_Start.h")
#include "UI/Windows/Window_Start/Window_Start.h"
#else
// The macro opens and closes the namespace itself, so it has to be used at global scope, and it
// ends its class with a semicolon, so none follows here. The last argument, true, makes
// IsFullScreen answer true: GameWindow then skips PopIn on opening, leaves Content/BtnClose
// unbound and closes at once without PopOut. The 0.75f is therefore never read for this window, as
// BackdropAlpha is asked for only on the PopIn path. With false, as for Window_Shop, the alpha
// does count: 0.75f dims what lies behind, while the 0.0f of Window_GameWin leaves it undimmed.
TOVALEN_CATALOGUE_WINDOW(Window_Start, 0.75f, true)
#endif
#if __has_include("UI/Windows/Window_Game/Window_Game.h")
#include "UI/Windows/Window_Game/Window_Game.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Game, 0.75f, true)
#endif
#if __has_include("UI/Windows/Window_Shop/Window_Shop.h")
#include "UI/Windows/Window_Shop/Window_Shop.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Shop, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_GameWin/Window_GameWin.h")
#include "UI/Windows/Window_GameWin/Window_GameWin.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_GameWin, 0.0f, false)
#endif
#if __has_include("UI/Windows/Window_Setting/Window_Setting.h")
#include "UI/Windows/Window_Setting/Window_Setting.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Setting, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_Reward/Window_Reward.h")
#include "UI/Windows/Window_Reward/Window_Reward.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Reward, 0.0f, false)
#endif
#if __has_include("UI/Windows/Window_Praise/Window_Praise.h")
#include "UI/Windows/Window_Praise/Window_Praise.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Praise, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_Reset/Window_Reset.h")
#include "UI/Windows/Window_Reset/Window_Reset.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Reset, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_RemoveAds/Window_RemoveAds.h")
#include "UI/Windows/Window_RemoveAds/Window_RemoveAds.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_RemoveAds, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_Apply/Window_Apply.h")
#include "UI/Windows/Window_Apply/Window_Apply.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Apply, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_Feedback/Window_Feedback.h")
#include "UI/Windows/Window_Feedback/Window_Feedback.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Feedback, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_CommonTip/Window_CommonTip.h")
#include "UI/Windows/Window_CommonTip/Window_CommonTip.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_CommonTip, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_CoinClaim/Window_CoinClaim.h")
#include "UI/Windows/Window_CoinClaim/Window_CoinClaim.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_CoinClaim, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_DailyReward/Window_DailyReward.h")
#include "UI/Windows/Window_DailyReward/Window_DailyReward.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_DailyReward, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_AwardShow/Window_AwardShow.h")
#include "UI/Windows/Window_AwardShow/Window_AwardShow.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_AwardShow, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_NetTip/Window_NetTip.h")
#include "UI/Windows/Window_NetTip/Window_NetTip.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_NetTip, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_StarRewardBox/Window_StarRewardBox.h")
#include "UI/Windows/Window_StarRewardBox/Window_StarRewardBox.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_StarRewardBox, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_StarTournament/Window_StarTournament.h")
#include "UI/Windows/Window_StarTournament/Window_StarTournament.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_StarTournament, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_StarTournamentTip/Window_StarTournamentTip.h")
#include "UI/Windows/Window_StarTournamentTip/Window_StarTournamentTip.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_StarTournamentTip, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_ChangeNickname/Window_ChangeNickname.h")
#include "UI/Windows/Window_ChangeNickname/Window_ChangeNickname.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_ChangeNickname, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_GameWinTournament/Window_GameWinTournament.h")
#include "UI/Windows/Window_GameWinTournament/Window_GameWinTournament.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_GameWinTournament, 0.0f, false)
#endif
#if __has_include("UI/Windows/Window_StageTaskIntro/Window_StageTaskIntro.h")
#include "UI/Windows/Window_StageTaskIntro/Window_StageTaskIntro.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_StageTaskIntro, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_SpecialLevel/Window_SpecialLevel.h")
#include "UI/Windows/Window_SpecialLevel/Window_SpecialLevel.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_SpecialLevel, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_BuyProp/Window_BuyProp.h")
#include "UI/Windows/Window_BuyProp/Window_BuyProp.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_BuyProp, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_CDKey/Window_CDKey.h")
#include "UI/Windows/Window_CDKey/Window_CDKey.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_CDKey, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_Redeem/Window_Redeem.h")
#include "UI/Windows/Window_Redeem/Window_Redeem.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_Redeem, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_PetIntro/Window_PetIntro.h")
#include "UI/Windows/Window_PetIntro/Window_PetIntro.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_PetIntro, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_PetSleep/Window_PetSleep.h")
#include "UI/Windows/Window_PetSleep/Window_PetSleep.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_PetSleep, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_PetWin/Window_PetWin.h")
#include "UI/Windows/Window_PetWin/Window_PetWin.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_PetWin, 0.0f, false)
#endif
#if __has_include("UI/Windows/Window_WinStreakConfirm/Window_WinStreakConfirm.h")
#include "UI/Windows/Window_WinStreakConfirm/Window_WinStreakConfirm.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_WinStreakConfirm, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_NoAvailableMoves/Window_NoAvailableMoves.h")
#include "UI/Windows/Window_NoAvailableMoves/Window_NoAvailableMoves.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_NoAvailableMoves, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_CurtainUnlock/Window_CurtainUnlock.h")
#include "UI/Windows/Window_CurtainUnlock/Window_CurtainUnlock.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_CurtainUnlock, 0.75f, false)
#endif
#if __has_include("UI/Windows/Window_WinStreakConfirm2/Window_WinStreakConfirm2.h")
#include "UI/Windows/Window_WinStreakConfirm2/Window_WinStreakConfirm2.h"
#else
TOVALEN_CATALOGUE_WINDOW(Window_WinStreakConfirm2, 0.75f, false)
#endif

#define TOVALEN_WINDOW_ROSTER(X) \
    X(Window_Start, Start) \
    X(Window_Game, Game) \
    X(Window_Shop, Shop) \
    X(Window_GameWin, GameWin) \
    X(Window_Setting, Setting) \
    X(Window_Reward, Reward) \
    X(Window_Praise, Praise) \
    X(Window_Reset, Reset) \
    X(Window_RemoveAds, RemoveAds) \
    X(Window_Apply, Apply) \
    X(Window_Feedback, Feedback) \
    X(Window_CommonTip, CommonTip) \
    X(Window_CoinClaim, CoinClaim) \
    X(Window_DailyReward, DailyReward) \
    X(Window_AwardShow, AwardShow) \
    X(Window_NetTip, NetTip) \
    X(Window_StarRewardBox, StarRewardBox) \
    X(Window_StarTournament, StarTournament) \
    X(Window_StarTournamentTip, StarTournamentTip) \
    X(Window_ChangeNickname, ChangeNickname) \
    X(Window_GameWinTournament, GameWinTournament) \
    X(Window_StageTaskIntro, StageTaskIntro) \
    X(Window_SpecialLevel, SpecialLevel) \
    X(Window_BuyProp, BuyProp) \
    X(Window_CDKey, CDKey) \
    X(Window_Redeem, Redeem) \
    X(Window_PetIntro, PetIntro) \
    X(Window_PetSleep, PetSleep) \
    X(Window_PetWin, PetWin) \
    X(Window_WinStreakConfirm, WinStreakConfirm) \
    X(Window_NoAvailableMoves, NoAvaliableMoves) \
    X(Window_CurtainUnlock, CurtainUnlock) \
    X(Window_WinStreakConfirm2, WinStreakConfirm2)
