#pragma once
// The wallpaper behind every window: one object for the program's life,
// living in the framework's backdrop (below every layer). It follows theme
// changes: a new wallpaper cross-fades in over 2 s through an overlay image;
// level-complete windows ask for the default wallpaper behind them and the
// gameplay screen asks for the current one back, both at once.

#include <cstdint>
#include <functional>
#include <string>

#include "Client/Modules/Event/ModEvent.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {
class Image;
class Node;
class UIManager;
}  // namespace Tovalen::Engine

namespace Tovalen::GameUI {

class Window_Loading {
public:
    static constexpr int32_t kDefaultWallpaper = 6001;
    static constexpr double kCrossFade = 2.0;

    // Builds the backdrop's two images under parent (the framework's backdrop node).
    Window_Loading(Engine::UIManager& ui, Engine::Node& parent);
    ~Window_Loading();
    Window_Loading(const Window_Loading&) = delete;
    Window_Loading& operator=(const Window_Loading&) = delete;

    // The one for the program, null before the main screen made it.
    static Window_Loading* Inst() { return inst_; }

    // Which wallpaper item (6001..) is the player's; without a theme module
    // the default one. The main screen points it at the theme module.
    std::function<int32_t()> currentWallpaper;

    void Show();
    void Hide();
    // Subscribes to ChangeTheme once and shows the current wallpaper.
    void InitBackdrop();
    void UpdateBackdrop(GameClient::EventEnum eventType, const GameClient::EventArgs& args);

    Engine::Node* Node() const;
    Engine::Image* imgBackdrop() const;
    Engine::Image* imgShow() const;
    // The wallpaper item the backdrop and the overlay show now (0: none yet).
    int32_t BackdropWallpaper() const { return backdropItem_; }
    int32_t OverlayWallpaper() const { return overlayItem_; }
    bool IsFading() const { return fade_.IsActive(); }

    // The picture of a wallpaper item (6000 + n):
    // "Theme/WallPaper/WallPaper_Bg_<n>", else the game's own dusky backdrop.
    std::optional<Engine::Sprite> SpriteOf(int32_t wallpaperItem) const;

private:
    int32_t Current() const;
    void SetImage(Engine::Image* image, int32_t item);

    static inline Window_Loading* inst_ = nullptr;
    Engine::UIManager& ui_;
    Engine::NodeHandle node_, backdrop_, show_;
    bool isInitBackdrop = false;
    int32_t backdropItem_ = 0, overlayItem_ = 0;
    Engine::Tween fade_;
};

}  // namespace Tovalen::GameUI
