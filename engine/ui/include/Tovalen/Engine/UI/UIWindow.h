#pragma once
// Windows and views of the window framework.
//
// A window is built from its layout (its asset path) when the framework
// loads it and then lives as long as the framework: it keeps its state
// between openings, and Open can run again while it is shown (guard one-time
// set-up with a flag that Close clears). At load it binds its buttons
// (BindButton), the nodes it animates (BindNode) and, typed by its props
// record, checks its props bindings; every path that finds nothing is
// reported once, naming the window and the path.
//
// The window's layout root covers the screen; a child named "Content" (when
// present) is what the pop animations scale.

#include <cstdint>
#include <functional>
#include <string>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"

namespace Tovalen::Engine {

class Node;
class Scene;
class UIManager;

class UIWindow {
public:
    explicit UIWindow(std::string assetPath);
    virtual ~UIWindow();
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    int32_t Id() const { return id_; }
    const std::string& AssetPath() const { return path_; }
    // The last part of the asset path ("Window_Shop"): the name in log lines.
    const std::string& Name() const { return name_; }
    // Null before the window is loaded (or once its nodes are gone).
    Node* Root() const;
    // The "Content" child, else the root.
    Node* Content() const;
    UIManager& Manager() const { return *manager_; }
    bool IsLoaded() const { return manager_ != nullptr; }
    bool IsShown() const { return shown_; }
    UILayer Layer() const { return layer_; }
    const BindReport& Report() const { return report_; }

    // Show and show-again; message may be null or of another type.
    virtual void Open(const UIMessage* message);
    // Hides the window. Overrides may animate first and call this at the end.
    virtual void Close();
    // Send message; ignores what it does not understand by default.
    virtual void OnMessage(const UIMessage* message);

protected:
    // Binds buttons and animated nodes; runs once, after the props check.
    virtual void OnLoad() {}
    virtual void CheckBindings() {}

    // The Button at path (added when the node has none) runs handler; the
    // framework's button hook (tap sound) is applied to it.
    void BindButton(const std::string& path, std::function<void()> handler);
    template <class W>
    void BindButton(const std::string& path, void (W::*handler)()) {
        W* self = static_cast<W*>(this);
        BindButton(path, [self, handler] { (self->*handler)(); });
    }
    // A node the window animates (its trm fields); none when the path finds nothing.
    NodeHandle BindNode(const std::string& path);
    BindContext Context();
    Scene& GetScene() const;

private:
    friend class UIManager;
    void Attach(UIManager& manager, int32_t id, Node& root);

    std::string path_;
    std::string name_;
    int32_t id_ = 0;
    UIManager* manager_ = nullptr;
    NodeHandle root_;
    bool shown_ = false;
    UILayer layer_ = UILayer::Bottom;
    BindReport report_;
};

// A window typed by its props record.
template <class P>
class UIWindowT : public UIWindow {
public:
    using UIWindow::UIWindow;
    using Props = P;

    P props;
    // Writes props to the view.
    void Commit() {
        if (Node* root = Root()) {
            BindContext ctx = Context();
            ApplyProps(props, *root, ctx);
        }
    }

protected:
    void CheckBindings() override {
        if (Node* root = Root()) {
            BindContext ctx = Context();
            CheckProps<P>(*root, ctx);
        }
    }
};

// Props bound to a node that is not a window (components, list cells).
template <class P>
class UIView {
public:
    P props;
    // Checks every binding once under root; owner names the view in reports.
    void BindView(Node& root, std::string owner, Assets* assets = nullptr);
    void Commit();
    Node* ViewRoot() const;
    const BindReport& Report() const { return report_; }

private:
    Scene* scene_ = nullptr;
    NodeHandle root_;
    Assets* assets_ = nullptr;
    BindReport report_;
};

}  // namespace Tovalen::Engine

#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {

template <class P>
void UIView<P>::BindView(Node& root, std::string owner, Assets* assets) {
    scene_ = &root.GetScene();
    root_ = root.Handle();
    assets_ = assets;
    report_.SetOwner(std::move(owner));
    BindContext ctx{report_, assets_};
    CheckProps<P>(root, ctx);
}

template <class P>
void UIView<P>::Commit() {
    if (Node* root = ViewRoot()) {
        BindContext ctx{report_, assets_};
        ApplyProps(props, *root, ctx);
    }
}

template <class P>
Node* UIView<P>::ViewRoot() const {
    return scene_ ? scene_->Resolve(root_) : nullptr;
}

}  // namespace Tovalen::Engine
