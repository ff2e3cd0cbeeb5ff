#pragma once
// The main screen: it owns the start, gameplay, level-complete, reward,
// shop and settings windows (closed when the screen is left) and shows the
// wallpaper behind every window, scaled to cover the screen.

#include <cstdint>
#include <string_view>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/UI/UIScreenView.h"

namespace Tovalen::GameUI {

class ScreenView_Main : public Engine::UIScreenView {
public:
    ScreenView_Main();

    // Behind every window when the wallpaper's theme picture is missing.
    static constexpr std::string_view kBackdrop = "Windows/Art/Backdrop";

    void OnEnter(Engine::Node& backdrop) override;
    void OnLeave() override;
    // Wallpapers are numbered from 1 ("Theme/WallPaper_<n>").
    void SetWallpaper(int32_t number);
    int32_t Wallpaper() const { return wallpaper_; }
    Engine::Node* WallpaperNode() const;

private:
    int32_t wallpaper_ = 1;
    Engine::NodeHandle node_;
};

}  // namespace Tovalen::GameUI
