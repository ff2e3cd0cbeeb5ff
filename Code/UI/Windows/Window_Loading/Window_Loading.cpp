/*
 * Keeps two stacked images: the backdrop, which holds the settled wallpaper, and an overlay used
 * to fade in the next one. Theme events arrive at UpdateBackdrop, which either swaps both images
 * at once or fades the overlay in and then copies its wallpaper to the backdrop. backdropItem_ and
 * overlayItem_ record what each image was last given, and the overlay's number decides whether a
 * fade is needed. InitBackdrop subscribes to the events and needs the client's event module for
 * that.
 */
#include "UI/Windows/Window_Loading/Window_Loading.h"

#include <variant>

#include "Client/Client.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/BackgroundScaler.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::GameUI {
using GameClient::Client;
using GameClient::EventEnum;
using GameClient::Listener;

namespace {

constexpr std::string_view kOwnBackdrop = "Windows/Art/Backdrop";

// The picture takes no raycasts, so it does not catch input. SetImage later looks for the
// BackgroundScaler added here.
Engine::Node& MakeImage(Engine::Scene& scene, const char* name, Engine::Node& parent) {
    Engine::Node& node = scene.CreateNode(name, &parent);
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Engine::Image& image = node.AddComponent<Engine::Image>();
    image.raycastTarget = false;
    node.AddComponent<Engine::BackgroundScaler>();
    return node;
}

// Adding and removing both build the listener here, so they pass the same owner and name.
Listener BackdropListener(Window_Loading* self) {
    return Listener::Of(self, "UpdateBackdrop",
                        [self](EventEnum type, const GameClient::EventArgs& args) { self->UpdateBackdrop(type, args); });
}

}  // namespace

Window_Loading::Window_Loading(Engine::UIManager& ui, Engine::Node& parent) : ui_(ui) {
    Engine::Scene& scene = ui.GetScene();
    Engine::Node& node = scene.CreateNode("Window_Loading", &parent);
    node.SetAnchors({0, 0}, {1, 1});
    node.SetSizeDelta({0, 0});
    node_ = node.Handle();
    backdrop_ = MakeImage(scene, "Backdrop", node).Handle();
    Engine::Node& show = MakeImage(scene, "Show", node);
    show.SetActive(false);
    show_ = show.Handle();
    // Both handles must be set before this call, since SetImage compares against both images.
    // currentWallpaper is still empty, so the default wallpaper is used.
    SetImage(imgBackdrop(), Current());
    inst_ = this;
}

Window_Loading::~Window_Loading() {
    // The fade's callbacks hold this, so they must not outlive the object.
    fade_.Kill();
    // Only a client that finished starting has listeners worth removing.
    if (isInitBackdrop && Client::IsInited() && Client::Inst->Event)
        Client::Inst->Event->RemoveEvent(EventEnum::ChangeTheme, BackdropListener(this));
    // If a newer object has taken over inst_, its entry is left alone.
    if (inst_ == this) inst_ = nullptr;
}

Engine::Node* Window_Loading::Node() const { return ui_.GetScene().Resolve(node_); }

Engine::Image* Window_Loading::imgBackdrop() const {
    Engine::Node* n = ui_.GetScene().Resolve(backdrop_);
    return n ? n->GetComponent<Engine::Image>() : nullptr;
}

Engine::Image* Window_Loading::imgShow() const {
    Engine::Node* n = ui_.GetScene().Resolve(show_);
    return n ? n->GetComponent<Engine::Image>() : nullptr;
}

void Window_Loading::Show() {
    if (Engine::Node* n = Node()) n->SetActive(true);
}

void Window_Loading::Hide() {
    if (Engine::Node* n = Node()) n->SetActive(false);
}

int32_t Window_Loading::Current() const {
    const int32_t item = currentWallpaper ? currentWallpaper() : kDefaultWallpaper;
    // The bare type number, or anything below it, names no wallpaper and falls back to the
    // default.
    return item > GameClient::ToInt(GameClient::ItemType::WallPaper) ? item : kDefaultWallpaper;
}

std::optional<Engine::Sprite> Window_Loading::SpriteOf(int32_t wallpaperItem) const {
    // Item 6003 gives "3" and so the path ending in WallPaper_Bg_3.
    const std::string n = std::to_string(wallpaperItem - GameClient::ToInt(GameClient::ItemType::WallPaper));
    Engine::Assets& assets = ui_.GetAssets();
    // The wallpaper's full-screen picture, else the game's own backdrop.
    const std::string path = "Theme/WallPaper/WallPaper_Bg_" + n;
    if (assets.Exists(path, ".svg") || assets.Exists(path, ".png")) return ui_.GetSprite(path);
    return ui_.GetSprite(std::string(kOwnBackdrop));
}

void Window_Loading::SetImage(Engine::Image* image, int32_t item) {
    if (!image) return;
    // Without a sprite the old picture stays, but the item number below is recorded all the same.
    if (auto sprite = SpriteOf(item)) image->sprite = *sprite;
    if (image == imgBackdrop()) backdropItem_ = item;
    if (image == imgShow()) overlayItem_ = item;
    // A new picture may have other proportions, so it is fitted again after each change.
    if (auto* fit = image->GetNode().GetComponent<Engine::BackgroundScaler>()) fit->Fit();
}

void Window_Loading::InitBackdrop() {
    // The flag is set only once the event module exists, so an earlier call that found none can be
    // repeated and still subscribe.
    if (!isInitBackdrop && Client::Inst && Client::Inst->Event) {
        isInitBackdrop = true;
        Client::Inst->Event->AddEvent(EventEnum::ChangeTheme, BackdropListener(this));
    }
    // The second argument selects the branch without a fade.
    UpdateBackdrop(EventEnum::ChangeTheme, {GameClient::ToInt(GameClient::ItemType::WallPaper), true});
}

// The first argument is the item type, and events for other types are ignored. A second argument
// means an immediate change, and its absence a cross-fade.
void Window_Loading::UpdateBackdrop(EventEnum /*eventType*/, const GameClient::EventArgs& args) {
    const auto* type = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
    if (!type || *type != GameClient::ToInt(GameClient::ItemType::WallPaper)) return;
    Engine::Image* overlay = imgShow();
    if (!overlay) return;
    if (args.size() >= 2) {
        // Level-complete windows want the default wallpaper behind them; the
        // gameplay screen wants the player's back. Both at once, no fade.
        const auto* current = std::get_if<bool>(&args[1]);
        fade_.Kill();
        overlay->GetNode().SetActive(false);
        const int32_t item = (current && !*current) ? kDefaultWallpaper : Current();
        // The overlay gets the item too, although hidden, because the next theme change is
        // compared with overlayItem_.
        SetImage(overlay, item);
        SetImage(imgBackdrop(), item);
        return;
    }
    const int32_t item = Current();
    // A repeated event for the same wallpaper neither restarts a running fade nor starts a new
    // one.
    if (overlayItem_ == item) return;
    fade_.Kill();
    SetImage(overlay, item);
    // The overlay is made transparent before it is switched on, so the new picture does not flash
    // up at full strength.
    overlay->color.a = 0;
    overlay->GetNode().SetActive(true);
    fade_ = ui_.Tweens()
                .Value(0, 1, kCrossFade,
                       [this](float a) {
                           if (Engine::Image* img = imgShow()) img->color.a = a;
                       })
                .SetUnscaledTime()
                .OnComplete([this] {
                    Engine::Image* img = imgShow();
                    if (!img) return;
                    img->GetNode().SetActive(false);
                    img->color.a = 1;
                    // The backdrop takes over the overlay's wallpaper in the same callback that
                    // hides the overlay, so the old picture does not return in between.
                    SetImage(imgBackdrop(), overlayItem_);
                });
}

}  // namespace Tovalen::GameUI
