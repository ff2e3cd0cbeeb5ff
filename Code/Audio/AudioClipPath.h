/*
 * Names the sound clips as compile-time resource paths. The paths carry no file extension:
 * AudioPlayer resolves them by trying ".ogg" first and ".wav" second, so code that plays a clip
 * does not depend on its format.
 */
#pragma once
// Every clip the game plays, by resource path. The files are made by
// tovalen-synth at build time (Audio/<name>.wav in the generated assets).

#include <array>
#include <string_view>

namespace Tovalen::Audio {

struct AudioClipPath {
    static constexpr std::string_view Button_Tap = "Audio/Button_Tap";
    static constexpr std::string_view Button_Decline = "Audio/Button_Decline";
    static constexpr std::string_view Bottle_Tap = "Audio/Bottle_Tap";
    static constexpr std::string_view Bottle_Complete = "Audio/Bottle_Complete";
    static constexpr std::string_view Water_Long1 = "Audio/Water_Long1";
    static constexpr std::string_view Water_Long2 = "Audio/Water_Long2";
    // Two interchangeable-length entries, so valid indices are 0 and 1; code that picks one should
    // take its bound from size().
    static constexpr std::array<std::string_view, 2> Water_Short{"Audio/Water_Short1", "Audio/Water_Short2"};
    static constexpr std::string_view Game_Win = "Audio/Game_Win";
    static constexpr std::string_view Get_Star = "Audio/Get_Star";
    static constexpr std::string_view Get_Coin = "Audio/Get_Coin";
    // Shares the path of Get_Coin and has no file of its own, so a change to Get_Coin changes this
    // sound too.
    static constexpr std::string_view Award_Show = Get_Coin;
    static constexpr std::string_view Dog_SleepBgm = "Audio/Dog_SleepBgm";
    static constexpr std::string_view Dog_Full = "Audio/Dog_Full";
    static constexpr std::string_view Dog_Hungry = "Audio/Dog_Hungry";
    static constexpr std::string_view Dog_Bottle_Full = "Audio/Dog_Bottle_Full";
};

}  // namespace Tovalen::Audio
