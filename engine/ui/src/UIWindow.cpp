/*
 * Gives a window its name, finds nodes under its root and hooks handlers to buttons. Attach must
 * come first, since it supplies the manager and the root handle; until then Root gives null and
 * the Bind calls do nothing. Close asks the manager to hide the window.
 */
#include "Tovalen/Engine/UI/UIWindow.h"

#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::Engine {

UIWindow::UIWindow(std::string assetPath) : path_(std::move(assetPath)) {
    const auto slash = path_.find_last_of('/');
    // "UI/Shop" becomes "Shop"; a path without a slash is kept whole.
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    report_.SetOwner(name_);
}

UIWindow::~UIWindow() = default;

void UIWindow::Attach(UIManager& manager, int32_t id, Node& root) {
    manager_ = &manager;
    id_ = id;
    // Keeps a handle, not a pointer, so Root resolves it through the scene on every call.
    root_ = root.Handle();
}

Scene& UIWindow::GetScene() const { return manager_->GetScene(); }

Node* UIWindow::Root() const { return manager_ ? manager_->GetScene().Resolve(root_) : nullptr; }

Node* UIWindow::Content() const {
    Node* root = Root();
    if (!root) return nullptr;
    Node* content = root->Find("Content");
    return content ? content : root;
}

void UIWindow::Open(const UIMessage*) {}

void UIWindow::Close() {
    if (manager_) manager_->HideWindow(*this);
}

void UIWindow::OnMessage(const UIMessage*) {}

BindContext UIWindow::Context() { return BindContext{report_, manager_ ? &manager_->GetAssets() : nullptr}; }

void UIWindow::BindButton(const std::string& path, std::function<void()> handler) {
    Node* root = Root();
    if (!root) return;
    BindContext ctx = Context();
    Node* node = UIBind::Resolve(*root, path, ctx, "button " + path);
    if (!node) return;
    Button* button = node->GetComponent<Button>();
    // A node without a Button gets one; binding the same node again replaces its earlier handler.
    if (!button) button = &node->AddComponent<Button>();
    button->onClick = std::move(handler);
    if (manager_->onButtonBound) manager_->onButtonBound(*node);
}

NodeHandle UIWindow::BindNode(const std::string& path) {
    Node* root = Root();
    if (!root) return {};
    BindContext ctx = Context();
    Node* node = UIBind::Resolve(*root, path, ctx, "node " + path);
    return node ? node->Handle() : NodeHandle{};
}

}  // namespace Tovalen::Engine
