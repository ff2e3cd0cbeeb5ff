#include "UI/ScreenViews/ScreenView_Main.h"

#include <string>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/BackgroundScaler.h"
#include "Tovalen/Engine/UI/UIManager.h"
#include "UI/WindowEnum.h"

namespace Tovalen::GameUI {

ScreenView_Main::ScreenView_Main()
    : UIScreenView(static_cast<int32_t>(ScreenViewEnum::Main),
                   {ToInt(WindowEnum::Start), ToInt(WindowEnum::Game), ToInt(WindowEnum::GameWin),
                    ToInt(WindowEnum::Reward), ToInt(WindowEnum::Shop), ToInt(WindowEnum::Setting)}) {}

void ScreenView_Main::OnEnter(Engine::Node& backdrop) {
    Engine::Node& node = backdrop.GetScene().CreateNode("Wallpaper", &backdrop);
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Engine::Image& image = node.AddComponent<Engine::Image>();
    image.raycastTarget = false;
    node.AddComponent<Engine::BackgroundScaler>();
    node_ = node.Handle();
    SetWallpaper(wallpaper_);
}

void ScreenView_Main::OnLeave() { node_ = {}; }

Engine::Node* ScreenView_Main::WallpaperNode() const { return Manager().GetScene().Resolve(node_); }

void ScreenView_Main::SetWallpaper(int32_t number) {
    wallpaper_ = number;
    Engine::Node* node = node_ ? WallpaperNode() : nullptr;
    if (!node) return;
    // The theme's full-screen picture once themes ship it; until then the
    // game's own backdrop.
    const std::string theme = "Theme/WallPaper_" + std::to_string(number);
    Engine::Assets& assets = Manager().GetAssets();
    const bool hasTheme = assets.Exists(theme, ".svg") || assets.Exists(theme, ".png");
    const auto sprite = Manager().GetSprite(hasTheme ? theme : std::string(kBackdrop));
    if (!sprite) return;
    node->GetComponent<Engine::Image>()->sprite = *sprite;
    node->GetComponent<Engine::BackgroundScaler>()->Fit();
}

}  // namespace Tovalen::GameUI
