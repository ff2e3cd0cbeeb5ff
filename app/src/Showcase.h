#pragma once
// The engine showcase shown until the game's own screens exist: shapes,
// labels in three scripts, SVG images, a clipped child, a faded group and a
// button that counts its taps. Node paths (under "Showcase/"):
//   Background, Title, Shapes/RoundedRect, Shapes/Hexagon, Shapes/Star,
//   Tube, Labels/Latin, Labels/Chinese, Labels/Thai,
//   ClipPanel (mask) / ClipPanel/Bar (wider than the panel),
//   FadeBoard / FadeBoard/Solid/Swatch0..2, FadeBoard/Faded/Swatch0..2 (alpha 0.35),
//   TapButton, TapButton/Label, TapCount.

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::App {

// Canvas rectangles (units, y down) of the showcase's pieces, for tests.
namespace ShowcaseLayout {
inline constexpr Engine::Rect kRoundedRect{60, 240, 300, 260};
inline constexpr Engine::Rect kHexagon{400, 220, 300, 300};
inline constexpr Engine::Rect kStar{740, 220, 300, 300};
inline constexpr Engine::Rect kTube{90, 600, 160, 480};
inline constexpr Engine::Rect kLatin{300, 620, 720, 100};
inline constexpr Engine::Rect kChinese{300, 760, 720, 100};
inline constexpr Engine::Rect kThai{300, 900, 720, 120};
inline constexpr Engine::Rect kClipPanel{60, 1160, 440, 240};
inline constexpr Engine::Rect kBar{40, 80, 700, 80};  // in the panel
inline constexpr Engine::Rect kFadeBoard{560, 1160, 460, 240};
inline constexpr Engine::Rect kButton{290, 1500, 500, 140};
inline constexpr Engine::Rect kTapCount{190, 1680, 700, 100};
inline constexpr Engine::Color kRoundedRectColor{0.48f, 0.31f, 0.84f, 1};
inline constexpr Engine::Color kHexagonColor{1.0f, 0.55f, 0.18f, 1};
inline constexpr Engine::Color kPanelColor{0.10f, 0.08f, 0.22f, 1};
inline constexpr Engine::Color kBarColor{0.18f, 0.83f, 0.78f, 1};
inline constexpr Engine::Color kBoardColor{0.93f, 0.92f, 0.98f, 1};
inline constexpr float kFadedAlpha = 0.35f;
}  // namespace ShowcaseLayout

class Showcase {
public:
    // Builds the nodes under the scene's root; sprites are the assets
    // "Image/Showcase_*" (a missing one is logged and drawn as its plain colour).
    Showcase(Engine::Scene& scene, Engine::Assets& assets);
    Showcase(const Showcase&) = delete;
    Showcase& operator=(const Showcase&) = delete;

    int Taps() const { return taps_; }

private:
    Engine::Scene& scene_;
    int taps_ = 0;
};

}  // namespace Tovalen::App
