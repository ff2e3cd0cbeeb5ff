/*
 * Owns the windows, the screen views and the node tree they are shown in. A registered id becomes
 * a window on its first Load, which ShowWindow calls when needed; from then on the window is kept
 * and only shown or hidden. ShowWindow and HideWindow keep the shown flag, the node's active state
 * and the Back history in step. Screen views sit beside this: switching them closes the windows
 * the old one owns. The sprite lookups log what they cannot find, and the point conversions give
 * coordinates with the origin at the centre of the UI root.
 */
#include "Tovalen/Engine/UI/UIManager.h"

#include <algorithm>
#include <utility>

#include "Tovalen/Engine/Assets/Assets.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

namespace {

constexpr const char* kLayerNames[kUILayerCount] = {"Bottom", "Center", "Top"};
constexpr const char* kMaskName = "UIMask";

Node& FullScreen(Node& node) {
    node.SetAnchors({0, 0}, {1, 1});
    node.SetSizeDelta({0, 0});
    node.SetAnchoredPosition({0, 0});
    node.SetPivot({0.5f, 0.5f});
    return node;
}

}  // namespace

UIManager::UIManager(App& app, Scene& scene, Assets& assets, Node* parent)
    : app_(app), scene_(scene), assets_(assets) {
    Node& root = FullScreen(scene.CreateNode("UIRoot", parent));
    root_ = root.Handle();
    // Sibling order is drawing order: the backdrop is created first and lies under every layer,
    // and the blocker comes after the layers.
    backdrop_ = FullScreen(scene.CreateNode("Backdrop", &root)).Handle();
    for (int i = 0; i < kUILayerCount; ++i) layers_[i] = FullScreen(scene.CreateNode(kLayerNames[i], &root)).Handle();
    blocker_ = std::make_unique<UIBlocker>(scene, app.GetScheduler(), root);
    tweenUpdate_ = tweens_.AttachTo(app.GetScheduler());
    pointerListener_ = app.AddEventListener([this](const PlatformEvent& e) {
        if (e.kind == PlatformEventKind::Pointer) pointer_ = {e.pointer.x, e.pointer.y};
    });
    // The first manager stays current while it lives; a second one does not replace it.
    if (!current_) current_ = this;
}

UIManager::~UIManager() {
    if (current_ == this) current_ = nullptr;
    // Load routines hold a reference to this manager and the listener captures it, so they are
    // stopped and removed before the members go.
    for (RoutineHandle h : loads_) app_.GetScheduler().Stop(h);
    app_.GetScheduler().RemoveUpdate(tweenUpdate_);
    app_.RemoveListener(pointerListener_);
    // Tween callbacks can point at the manager and at windows, so they are killed while both still
    // exist.
    tweens_.KillAll();
    blocker_.reset();
    views_.clear();
    windows_.clear();
    // The scene outlives the framework: leave it as it was found.
    if (Node* root = scene_.Resolve(root_)) root->Destroy();
}

std::string UIManager::NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Registering an id again replaces its entry, but a window already loaded under that id stays as
// it is.
void UIManager::Register(int32_t id, std::string assetPath, Factory factory) {
    registry_[id] = Entry{std::move(assetPath), std::move(factory)};
}

std::vector<int32_t> UIManager::RegisteredIds() const {
    std::vector<int32_t> ids;
    for (const auto& [id, entry] : registry_) ids.push_back(id);
    return ids;
}

std::optional<std::string> UIManager::AssetPathOf(int32_t id) const {
    auto it = registry_.find(id);
    if (it == registry_.end()) return std::nullopt;
    return it->second.path;
}

// Returns the loaded window or builds it from its registered layout and factory. A failed id is
// remembered in failed_, so later calls return null without trying or logging again.
UIWindow* UIManager::Load(int32_t id) {
    if (auto it = windows_.find(id); it != windows_.end()) return it->second.get();
    if (failed_.count(id)) return nullptr;
    auto reg = registry_.find(id);
    if (reg == registry_.end()) {
        failed_.insert(id);
        Plugin::Util::LogError("[UI] no window registered for id " + std::to_string(id));
        return nullptr;
    }
    const std::string& path = reg->second.path;
    Node* root = assets_.Instantiate(path, scene_, &LayerNode(UILayer::Bottom));
    std::unique_ptr<UIWindow> window = root && reg->second.factory ? reg->second.factory(path) : nullptr;
    if (!root || !window) {
        // The layout may exist although the factory gave no window; its nodes must not stay behind
        // in the layer.
        if (root) root->Destroy();
        failed_.insert(id);
        Plugin::Util::LogError("[UI] window " + NameOf(path) + " (" + std::to_string(id) + ") failed to load: " + path);
        return nullptr;
    }
    FullScreen(*root);
    root->SetActive(false);
    Node& mask = FullScreen(scene_.CreateNode(kMaskName, root));
    mask.AddComponent<Image>().color = {0, 0, 0, 0};
    // First sibling, so the mask lies behind the window's own content.
    mask.SetAsFirstSibling();

    UIWindow* w = window.get();
    // Stored before the hooks run, so a GetWindow or Load of this id from OnLoad finds the window
    // instead of building a second one.
    windows_[id] = std::move(window);
    // Attach must come first: the binding check works on the window's root and reports under its
    // name.
    w->Attach(*this, id, *root);
    w->CheckBindings();
    w->OnLoad();
    return w;
}

void UIManager::LoadAllAsync(std::vector<int32_t> ids, std::function<void(int32_t id)> onLoaded,
                             std::function<void()> onComplete) {
    // Drops the handles of finished routines so that loads_ does not grow with every call.
    std::erase_if(loads_, [this](RoutineHandle h) { return !app_.GetScheduler().IsRunning(h); });
    const RoutineHandle h =
        app_.GetScheduler().Start(LoadRoutine(*this, std::move(ids), std::move(onLoaded), std::move(onComplete)));
    if (h) loads_.push_back(h);
}

bool UIManager::IsLoading() const {
    return std::any_of(loads_.begin(), loads_.end(),
                       [this](RoutineHandle h) { return app_.GetScheduler().IsRunning(h); });
}

// The ids and callbacks are taken by value because the coroutine outlives the call that started
// it. The manager is only referenced, which is why the destructor stops these routines.
Routine UIManager::LoadRoutine(UIManager& self, std::vector<int32_t> ids, std::function<void(int32_t)> onLoaded,
                               std::function<void()> onComplete) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Waits before each batch, the first included: with windowsPerFrame_ 2, five ids load as
        // 2, 2 and 1 over three frames. windowsPerFrame_ is a divisor and must not be 0.
        if (i % static_cast<std::size_t>(self.windowsPerFrame_) == 0) co_await NextFrame{};
        self.Load(ids[i]);
        // Runs for ids that failed to load too, so a progress count still reaches the total.
        if (onLoaded) onLoaded(ids[i]);
    }
    if (onComplete) onComplete();
}

// Loads the window if needed, moves it to the front of its layer and opens it. It also serves a
// window already shown, which is raised and gets Open again.
UIWindow* UIManager::ShowWindow(int32_t id, const UIMessage* message, bool resetMask, UILayer layer,
                                bool addToHistory) {
    UIWindow* w = Load(id);
    Node* root = w ? w->Root() : nullptr;
    if (!root) {
        Plugin::Util::LogError("[UI] cannot show window " + std::to_string(id) + ": it is not loaded");
        return nullptr;
    }
    Node& layerNode = LayerNode(layer);
    if (root->Parent() != &layerNode) root->SetParent(&layerNode, false);
    root->SetAsLastSibling();
    root->SetActive(true);
    if (Node* mask = root->Find(kMaskName)) mask->SetActive(resetMask);
    // The state is complete before Open runs, so an Open that closes the window at once is not
    // overwritten afterwards.
    w->shown_ = true;
    w->layer_ = layer;
    // An id is in the history at most once: with 3, 5 in it, showing 3 gives 5, 3. Without
    // addToHistory the id is taken out, and Back passes over it.
    std::erase(history_, id);
    if (addToHistory) history_.push_back(id);
    w->Open(message);
    return w;
}

// Only asks the window to close. An override may animate first, and the window counts as shown
// until HideWindow runs.
void UIManager::CloseWindow(int32_t id) {
    UIWindow* w = GetWindow(id);
    if (w && w->IsShown()) w->Close();
}

void UIManager::HideWindow(UIWindow& window) {
    if (Node* root = window.Root()) root->SetActive(false);
    window.shown_ = false;
    std::erase(history_, window.Id());
}

// Reaches hidden windows as well, but never loads one; false means the id has no loaded window.
bool UIManager::SendMessage(int32_t id, const UIMessage* message) {
    UIWindow* w = GetWindow(id);
    if (!w) return false;
    w->OnMessage(message);
    return true;
}

UIWindow* UIManager::GetWindow(int32_t id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

bool UIManager::IsOpen(int32_t id) const {
    const UIWindow* w = GetWindow(id);
    return w && w->IsShown();
}

// Does not remove the history entry itself; HideWindow does, so a window with a closing animation
// keeps its entry until it is hidden. True means there was an entry to act on.
bool UIManager::Back() {
    if (history_.empty()) return false;
    CloseWindow(history_.back());
    return true;
}

void UIManager::AddScreenView(std::unique_ptr<UIScreenView> view) {
    if (!view) return;
    view->manager_ = this;
    // A view with the same id is replaced; currentView_ is cleared first if it points at the one
    // about to be destroyed.
    std::erase_if(views_, [&](const auto& v) {
        if (v->Id() != view->Id()) return false;
        if (currentView_ == v.get()) currentView_ = nullptr;
        return true;
    });
    views_.push_back(std::move(view));
}

// Leaving goes in a fixed order: owned windows are closed, OnLeave runs while the backdrop still
// has its nodes, then the backdrop is emptied for the next view. Showing the current view again
// does nothing and returns true.
bool UIManager::ShowScreenView(int32_t id) {
    auto it = std::find_if(views_.begin(), views_.end(), [id](const auto& v) { return v->Id() == id; });
    if (it == views_.end()) {
        Plugin::Util::LogError("[UI] no screen view " + std::to_string(id));
        return false;
    }
    if (currentView_ == it->get()) return true;
    if (currentView_) {
        for (int32_t owned : currentView_->OwnedWindows()) CloseWindow(owned);
        currentView_->OnLeave();
        // Iterates over a copy, because destroying a child changes the list it is in.
        for (Node* child : std::vector<Node*>(BackdropNode().Children().begin(), BackdropNode().Children().end()))
            child->Destroy();
    }
    currentView_ = it->get();
    currentView_->OnEnter(BackdropNode());
    return true;
}

Node& UIManager::RootNode() const { return *scene_.Resolve(root_); }
Node& UIManager::LayerNode(UILayer layer) const {
    // Keeps the index inside layers_: a layer value of 7 gives Top, -1 gives Bottom.
    const int i = std::clamp(static_cast<int>(layer), 0, kUILayerCount - 1);
    return *scene_.Resolve(layers_[i]);
}
Node& UIManager::BackdropNode() const { return *scene_.Resolve(backdrop_); }

std::optional<Sprite> UIManager::GetSprite(std::string_view atlas, std::string_view sprite) {
    const std::string set = "Atlas/" + std::string(atlas);
    // An atlas without sprite names counts as missing, so the log tells a wrong atlas from a wrong
    // sprite.
    if (assets_.SpriteNames(std::string(atlas)).empty()) {
        Plugin::Util::LogError("Not exist atlas: " + std::string(atlas));
        return std::nullopt;
    }
    auto found = assets_.FindSprite(atlas, sprite);
    if (!found) Plugin::Util::LogError("Not exist sprite: " + set + "/" + std::string(sprite));
    return found;
}

std::optional<Sprite> UIManager::GetSprite(std::string_view spritePath) {
    auto found = assets_.LoadSprite(spritePath);
    if (!found) Plugin::Util::LogError("Not exist sprite: " + std::string(spritePath));
    return found;
}

Vec2 UIManager::RtUIRoot() const { return LayerNode(UILayer::Bottom).Size(); }

// Falls back to the canvas size when the output has no area, as MouseToUIPoint divides by the
// result.
Vec2 UIManager::ScreenPixels() const {
    const WindowSize size = const_cast<App&>(app_).Platform().OutputSize();
    if (size.width > 0 && size.height > 0) return {static_cast<float>(size.width), static_cast<float>(size.height)};
    return scene_.CanvasSize();
}

// On a 1920x1080 screen with a 960x540 root, the pointer at (1440, 270) gives (240, 135), right of
// and above the centre.
Vec2 UIManager::MouseToUIPoint() const {
    const Vec2 screen = ScreenPixels();
    const Vec2 root = RtUIRoot();
    // Screen pixels are y down; the UI's y goes up.
    return {(pointer_.x - screen.x / 2) * root.x / screen.x, (screen.y / 2 - pointer_.y) * root.y / screen.y};
}

// World (0, 0) maps to the root's lower left corner: with canvas and root both 1000x500, (750,
// 125) gives (250, -125).
Vec2 UIManager::WorldToUIPoint(Vec2 world) const {
    const Vec2 canvas = scene_.CanvasSize();
    const Vec2 root = RtUIRoot();
    return {(world.x / canvas.x - 0.5f) * root.x, (world.y / canvas.y - 0.5f) * root.y};
}

}  // namespace Tovalen::Engine
