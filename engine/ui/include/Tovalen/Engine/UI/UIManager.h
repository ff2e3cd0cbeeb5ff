#pragma once
// The window framework: the registry of window types, loading (one window
// at a time, or all of them over frames with per-window progress), the
// layered window stack with its history, show / close / send message / get
// window, screen views, the input-blocking layer and the tweens the
// standard animations run on.
//
// Scene layout, under the given parent (the scene's root by default):
//   UIRoot            full screen
//     Backdrop        the current screen view's own nodes (wallpaper)
//     Bottom, Center, Top   the layers (UILayer), each full screen
//     Blocker         the input-blocking layer's catcher (above everything)
//
// A window that fails to load (missing or broken layout) is logged once with
// its name and path and is never shown; the rest of the game goes on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Scene/Math.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Tovalen/Engine/UI/UIBlocker.h"
#include "Tovalen/Engine/UI/UIScreenView.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "Tovalen/Engine/UI/UIWindow.h"

namespace Tovalen::Engine {

class Assets;
class Node;
class Scene;

class UIManager {
public:
    using Factory = std::function<std::unique_ptr<UIWindow>(const std::string& assetPath)>;

    // Becomes Current() when there is none. Scene, assets and app outlive it.
    UIManager(App& app, Scene& scene, Assets& assets, Node* parent = nullptr);
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // The framework the game's windows are opened through; null when none.
    static UIManager* Current() { return current_; }
    // Different for every framework made in the process, so holders of
    // node handles can tell that theirs belong to an earlier one.
    uint64_t Serial() const { return serial_; }

    // --- Registry
    void Register(int32_t id, std::string assetPath, Factory factory);
    template <class W>
    void Register(int32_t id, std::string assetPath) {
        Register(id, std::move(assetPath), [](const std::string& path) { return std::make_unique<W>(path); });
    }
    bool IsRegistered(int32_t id) const { return registry_.count(id) != 0; }
    std::vector<int32_t> RegisteredIds() const;
    std::optional<std::string> AssetPathOf(int32_t id) const;

    // --- Loading
    // Builds the window now if it is not loaded; null (logged) when it fails.
    UIWindow* Load(int32_t id);
    // WindowsPerFrame() windows a frame, in order, starting on the next
    // frame; onLoaded runs per id whether or not it loaded (a failure is
    // logged), onComplete once after the last.
    void LoadAllAsync(std::vector<int32_t> ids, std::function<void(int32_t id)> onLoaded,
                      std::function<void()> onComplete);
    bool IsLoading() const;
    // A few a frame keep the start screen's bar moving and the launch short
    // (one a frame took the 33 windows 33 frames). At least 1.
    int WindowsPerFrame() const { return windowsPerFrame_; }
    void SetWindowsPerFrame(int n) { windowsPerFrame_ = n < 1 ? 1 : n; }

    // --- The window stack
    // Loads when needed, puts the window on top of its layer and calls its
    // Open(message). resetMask: a transparent catcher behind the window's
    // content stops taps reaching what is under it (false: taps outside the
    // window's own nodes pass through). Null when the window cannot load.
    UIWindow* ShowWindow(int32_t id, const UIMessage* message = nullptr, bool resetMask = true,
                         UILayer layer = UILayer::Bottom, bool addToHistory = true);
    // Calls the window's Close (which may animate first) when it is shown.
    void CloseWindow(int32_t id);
    // Delivers to a loaded window; false when it is not loaded.
    bool SendMessage(int32_t id, const UIMessage* message);
    // The window object if loaded.
    UIWindow* GetWindow(int32_t id) const;
    template <class W>
    W* GetWindow(int32_t id) const {
        return dynamic_cast<W*>(GetWindow(id));
    }
    bool IsOpen(int32_t id) const;
    // Ids of shown windows opened with addToHistory, oldest first.
    const std::vector<int32_t>& History() const { return history_; }
    // Closes the most recent window of the history (the back key); false when none.
    bool Back();
    // What UIWindow::Close does: hides the window at once.
    void HideWindow(UIWindow& window);

    // --- Screen views
    void AddScreenView(std::unique_ptr<UIScreenView> view);
    // Leaves the current one (closing its shown windows) and enters id.
    bool ShowScreenView(int32_t id);
    UIScreenView* CurrentScreenView() const { return currentView_; }

    // --- Nodes, services
    Node& RootNode() const;
    Node& LayerNode(UILayer layer) const;
    Node& BackdropNode() const;
    UIBlocker& Blocker() { return *blocker_; }
    TweenManager& Tweens() { return tweens_; }
    Scene& GetScene() const { return scene_; }
    Assets& GetAssets() const { return assets_; }
    App& GetApp() const { return app_; }

    // Applied to every button a window binds (the game's tap sound).
    std::function<void(Node& button)> onButtonBound;

    // --- Sprites and points
    // A sprite of the set "Atlas/" + atlas; logs "Not exist atlas: " + atlas
    // and gives none when the set is missing.
    std::optional<Sprite> GetSprite(std::string_view atlas, std::string_view sprite);
    // A sprite at a resource path; logs "Not exist sprite: " + path when missing.
    std::optional<Sprite> GetSprite(std::string_view spritePath);
    // The bottom layer's rectangle size (the UI's coordinate space).
    Vec2 RtUIRoot() const;
    // The last pointer position in RtUIRoot coordinates, origin at the centre, y up.
    Vec2 MouseToUIPoint() const;
    // A canvas (world) position in the same coordinates: the canvas is the
    // view the camera shows.
    Vec2 WorldToUIPoint(Vec2 world) const;
    // The pointer in window pixels, as last seen.
    Vec2 PointerPixels() const { return pointer_; }
    void SetPointerPixels(Vec2 px) { pointer_ = px; }

private:
    struct Entry {
        std::string path;
        Factory factory;
    };
    static Routine LoadRoutine(UIManager& self, std::vector<int32_t> ids, std::function<void(int32_t)> onLoaded,
                               std::function<void()> onComplete);
    static std::string NameOf(const std::string& path);
    Vec2 ScreenPixels() const;

    static inline UIManager* current_ = nullptr;
    static inline uint64_t nextSerial_ = 0;
    uint64_t serial_ = ++nextSerial_;

    App& app_;
    Scene& scene_;
    Assets& assets_;
    TweenManager tweens_;
    UpdateHandle tweenUpdate_;
    ListenerHandle pointerListener_;
    NodeHandle root_;
    NodeHandle backdrop_;
    NodeHandle layers_[kUILayerCount];
    std::unique_ptr<UIBlocker> blocker_;
    std::map<int32_t, Entry> registry_;
    std::map<int32_t, std::unique_ptr<UIWindow>> windows_;
    std::set<int32_t> failed_;
    std::vector<int32_t> history_;
    std::vector<std::unique_ptr<UIScreenView>> views_;
    UIScreenView* currentView_ = nullptr;
    std::vector<RoutineHandle> loads_;
    int windowsPerFrame_ = 8;
    Vec2 pointer_{0, 0};
};

}  // namespace Tovalen::Engine
