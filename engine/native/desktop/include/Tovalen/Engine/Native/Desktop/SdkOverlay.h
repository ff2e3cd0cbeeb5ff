#pragma once
// What the desktop SDK shows in the game window: full-screen adverts, the
// banner strip, small advert panels, the store sheet and the account
// dialog. Scene nodes under one root node "DesktopSdk", kept above the
// game's own nodes; the game's renderer draws them like any other node.
//
// Node paths (for scripts' tap-node and tests):
//   DesktopSdk/Advert              backdrop of a full-screen advert
//   DesktopSdk/Advert/Close        close button (a video: early = no reward)
//   DesktopSdk/Advert/Card/Play    the advert's own button (a click)
//   DesktopSdk/Advert/Countdown    "Reward in N", "Close in N", ...
//   DesktopSdk/Banner, DesktopSdk/Banner/Play
//   DesktopSdk/Native, DesktopSdk/Float, DesktopSdk/Box
//   DesktopSdk/Store/Sheet/Buy, DesktopSdk/Store/Sheet/Cancel
//   DesktopSdk/Account/Panel/Accept, DesktopSdk/Account/Panel/Cancel
//
// Headless runs press the same buttons through the Press functions, so a
// scripted answer takes exactly the road of a player's tap.

#include <functional>
#include <optional>
#include <string>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine::Native::Desktop {

// The game's reference canvas, which the overlays are laid out on.
inline constexpr Vec2 kOverlayCanvas{1080, 1920};

enum class AdKind : unsigned char { Video, Inter, Splash };
enum class PanelKind : unsigned char { Native, Float, Box };

struct AdRequest {
    AdKind kind = AdKind::Video;
    std::string placement;
    double seconds = 5;  // countdown: to the reward, to the close button, or the splash's length
    // Presses made for the player, in seconds after the advert appears.
    std::optional<double> clickAt;
    std::optional<double> closeAt;
    std::function<void()> onClick;
    // rewarded: a video's countdown ran out before the close (always true for the others).
    std::function<void(bool rewarded)> onClose;
};

struct StoreRequest {
    std::string name;
    std::string description;
    std::string price;
    std::function<void(bool bought)> onAnswer;
};

struct AccountRequest {
    bool signOut = false;
    std::string provider;  // "Google", ...
    std::string name;
    std::string email;
    std::function<void(bool accepted)> onAnswer;
};

class SdkOverlay {
public:
    explicit SdkOverlay(Scene& scene);
    ~SdkOverlay();
    Vec2 CanvasSize() const { return scene_.CanvasSize(); }
    SdkOverlay(const SdkOverlay&) = delete;
    SdkOverlay& operator=(const SdkOverlay&) = delete;

    // Countdowns, pops, the presses made for the player; keeps the root on top.
    void Update(double dt);

    // One full-screen advert at a time: false (nothing shown) while one is up.
    bool ShowAd(AdRequest request);
    bool AdShowing() const { return ad_.has_value(); }
    void PressAdClick();
    void PressAdClose();  // ignored while an interstitial's countdown runs

    void ShowBanner(float height, std::function<void()> onClick);
    void HideBanner();
    bool BannerShowing() const;

    // rect: canvas units, y down.
    void ShowPanel(PanelKind kind, Rect rect, std::function<void()> onClick);
    void HidePanel(PanelKind kind);
    bool PanelShowing(PanelKind kind) const;

    // One sheet and one dialog at a time: false while one is up.
    bool ShowStore(StoreRequest request);
    bool StoreShowing() const { return store_.has_value(); }
    void PressStore(bool buy);
    bool ShowAccount(AccountRequest request);
    bool AccountShowing() const { return account_.has_value(); }
    void PressAccount(bool accept);

private:
    struct Ad {
        AdRequest request;
        NodeHandle root, close, countdown, closeFace;
        double elapsed = 0;
        bool rewarded = false;
        bool clicked = false;
    };
    struct Modal {
        NodeHandle root;
        std::function<void(bool)> onAnswer;
    };
    struct Pop {
        NodeHandle node;
        double elapsed = 0;
    };

    Node& Root();
    void CloseAd();
    void RefreshCountdown();
    void StartPop(Node& node);
    NodeHandle& PanelSlot(PanelKind kind);
    void Answer(std::optional<Modal>& modal, bool yes);

    Scene& scene_;
    NodeHandle root_;
    std::optional<Ad> ad_;
    std::optional<Modal> store_;
    std::optional<Modal> account_;
    NodeHandle banner_;
    NodeHandle panels_[3];
    std::vector<Pop> pops_;
};

}  // namespace Tovalen::Engine::Native::Desktop
