/*
 * Ties each window's number to its asset path in tables usable at compile time. WindowEnum gives
 * the number, kWindows pairs it with a path, and WindowPath searches that table. The ToInt
 * overloads turn the scoped enums into the plain integers the framework takes. A new window needs
 * both an enumerator and a table entry, with the array size raised to match.
 */
#pragma once
// Every window of the game: its number and its layout's asset path. 1010 is
// not used. The member for 1031 keeps its historical spelling
// (NoAvaliableMoves); its class and asset are Window_NoAvailableMoves.

#include <array>
#include <cstdint>
#include <string_view>

namespace Tovalen::GameUI {

// Modules pass these numbers as bare integers through the game links, so changing one would break
// callers the compiler cannot check. Writing each value out keeps the rest fixed when a member is
// added or moved.
enum class WindowEnum : int32_t {
    Start = 1000,
    Game = 1001,
    Shop = 1002,
    GameWin = 1003,
    Setting = 1004,
    Reward = 1005,
    Praise = 1006,
    Reset = 1007,
    RemoveAds = 1008,
    Apply = 1009,
    // The explicit value matters here: counting on from Apply would give 1010.
    Feedback = 1011,
    CommonTip = 1012,
    CoinClaim = 1013,
    DailyReward = 1014,
    AwardShow = 1015,
    NetTip = 1016,
    StarRewardBox = 1017,
    StarTournament = 1018,
    // Its path ends in "StarTournament_Tip", so a path cannot be built from the member's name and
    // has to come from the table.
    StarTournamentTip = 1019,
    ChangeNickname = 1020,
    GameWinTournament = 1021,
    StageTaskIntro = 1022,
    SpecialLevel = 1023,
    BuyProp = 1024,
    CDKey = 1025,
    Redeem = 1026,
    PetIntro = 1027,
    PetSleep = 1028,
    PetWin = 1029,
    WinStreakConfirm = 1030,
    NoAvaliableMoves = 1031,
    CurtainUnlock = 1032,
    WinStreakConfirm2 = 1033,
};

constexpr int32_t ToInt(WindowEnum id) { return static_cast<int32_t>(id); }

// The path is a view of a string literal, which lives for the whole program, so copies of an entry
// stay valid. In kWindows, more than 33 entries would fail to compile, but fewer would leave blank
// ones with id 0 and an empty path.
struct WindowEntry {
    WindowEnum id;
    std::string_view path;
};

// Declaration order, which is the loading order.
inline constexpr std::array<WindowEntry, 33> kWindows{{
    {WindowEnum::Start, "Windows/Window_Start"},
    {WindowEnum::Game, "Windows/Window_Game"},
    {WindowEnum::Shop, "Windows/Window_Shop"},
    {WindowEnum::GameWin, "Windows/Window_GameWin"},
    {WindowEnum::Setting, "Windows/Window_Setting"},
    {WindowEnum::Reward, "Windows/Window_Reward"},
    {WindowEnum::Praise, "Windows/Window_Praise"},
    {WindowEnum::Reset, "Windows/Window_Reset"},
    {WindowEnum::RemoveAds, "Windows/Window_RemoveAds"},
    {WindowEnum::Apply, "Windows/Window_Apply"},
    {WindowEnum::Feedback, "Windows/Window_Feedback"},
    {WindowEnum::CommonTip, "Windows/Window_CommonTip"},
    {WindowEnum::CoinClaim, "Windows/Window_CoinClaim"},
    {WindowEnum::DailyReward, "Windows/Window_DailyReward"},
    {WindowEnum::AwardShow, "Windows/Window_AwardShow"},
    {WindowEnum::NetTip, "Windows/Window_NetTip"},
    {WindowEnum::StarRewardBox, "Windows/Window_StarRewardBox"},
    {WindowEnum::StarTournament, "Windows/Window_StarTournament"},
    {WindowEnum::StarTournamentTip, "Windows/Window_StarTournament_Tip"},
    {WindowEnum::ChangeNickname, "Windows/Window_ChangeNickname"},
    {WindowEnum::GameWinTournament, "Windows/Window_GameWinTournament"},
    {WindowEnum::StageTaskIntro, "Windows/Window_StageTaskIntro"},
    {WindowEnum::SpecialLevel, "Windows/Window_SpecialLevel"},
    {WindowEnum::BuyProp, "Windows/Window_BuyProp"},
    {WindowEnum::CDKey, "Windows/Window_CDKey"},
    {WindowEnum::Redeem, "Windows/Window_Redeem"},
    {WindowEnum::PetIntro, "Windows/Window_PetIntro"},
    {WindowEnum::PetSleep, "Windows/Window_PetSleep"},
    {WindowEnum::PetWin, "Windows/Window_PetWin"},
    {WindowEnum::WinStreakConfirm, "Windows/Window_WinStreakConfirm"},
    {WindowEnum::NoAvaliableMoves, "Windows/Window_NoAvailableMoves"},
    {WindowEnum::CurtainUnlock, "Windows/Window_CurtainUnlock"},
    {WindowEnum::WinStreakConfirm2, "Windows/Window_WinStreakConfirm2"},
}};

// The asset path of a window; empty for a number that is not a window.
constexpr std::string_view WindowPath(WindowEnum id) {
    // A linear search, so the table's order does not affect the result: 1019 finds
    // "Windows/Window_StarTournament_Tip", while 1010 matches nothing and falls through to the
    // empty view.
    for (const WindowEntry& e : kWindows)
        if (e.id == id) return e.path;
    return {};
}

// Screen views are numbered separately from windows, so Game is 1 here but 1001 in WindowEnum.
enum class ScreenViewEnum : int32_t { Main = 0, Game = 1 };

// Overloading on the enum type lets ToInt choose the right numbering by its argument.
constexpr int32_t ToInt(ScreenViewEnum id) { return static_cast<int32_t>(id); }

}  // namespace Tovalen::GameUI
