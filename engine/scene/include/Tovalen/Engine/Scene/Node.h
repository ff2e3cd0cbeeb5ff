#pragma once
// A scene node: a rectangle transform, its children in draw order (first
// child drawn first, under its siblings), an active flag and components.
//
// Rectangle transform, in the parent's node space (y-up, origin at the
// parent's pivot): the anchors pick a box inside the parent's rectangle
// (fractions of its size); the node's size is that box's size plus
// `sizeDelta`; the pivot (fractions of the node's own size) sits at the
// point of the anchor box given by the pivot, moved by `anchoredPosition`.
// With both anchors at one point, sizeDelta is simply the size.
//
// Nodes belong to their Scene. Keep a NodeHandle across frames; a raw
// pointer is safe until the end of the frame in which the node is destroyed.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class OpacityGroup;
class ClipMask;

class Node {
public:
    Node(Scene& scene, NodeHandle handle, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Scene& GetScene() const { return scene_; }
    NodeHandle Handle() const { return handle_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- hierarchy -------------------------------------------------------
    Node* Parent() const { return parent_; }
    std::span<Node* const> Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* Child(int index) const;  // null when out of range
    // Moves under parent (the scene's root when null) as its last child.
    // worldPositionStays keeps the world position, rotation and scale;
    // otherwise the local values are kept as they are. Refuses (logged) to
    // put a node under itself or its own descendant.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsDescendantOf(const Node* other) const;  // true for itself

    // "A/B/C" below this node: each part a child's name (first match in
    // sibling order). Empty path: this node. Null when a part is missing.
    Node* Find(std::string_view path) const;
    // The slash path from the scene's root (root itself: "").
    std::string Path() const;

    // --- active ----------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    void SetActive(bool active) { activeSelf_ = active; }
    bool ActiveInHierarchy() const;
    bool IsDestroying() const { return destroying_; }
    // Deferred to the end of the frame (Scene::FlushDestroyed); the subtree
    // goes with it. Handles go stale then.
    void Destroy();

    // --- rectangle transform -----------------------------------------------
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 LocalScale() const { return scale_; }
    float Rotation() const { return rotation_; }  // degrees about z, counter-clockwise
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    void SetLocalScale(Vec2 v) { scale_ = v; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    // Sets sizeDelta so that the rectangle has this size under the current anchors.
    void SetSize(Vec2 size);

    Vec2 Size() const;        // the rectangle's width and height
    Rect LocalRect() const;   // in node space: x, y = bottom-left relative to the pivot
    Vec2 LocalPosition() const;  // the pivot in the parent's node space
    void SetLocalPosition(Vec2 p);
    Affine LocalMatrix() const;  // node space -> parent's node space
    Affine WorldMatrix() const;  // node space -> world (canvas units, y-up)
    Vec2 WorldPosition() const { return WorldMatrix().Apply({0, 0}); }
    void SetWorldPosition(Vec2 p);
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec2 out[4]) const;
    bool ContainsWorldPoint(Vec2 p) const;

    // The same computation as LocalMatrix/Size for a known parent size and
    // pivot; the traversal uses it to avoid walking up for every node.
    Affine LocalMatrixIn(Vec2 parentSize, Vec2 parentPivot, Vec2& sizeOut) const;

    // --- components --------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *owned;
        components_.push_back(std::move(owned));
        if constexpr (std::is_same_v<T, OpacityGroup>) opacity_ = &ref;
        if constexpr (std::is_same_v<T, ClipMask>) clip_ = &ref;
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsRemoved()) return t;
        return nullptr;
    }
    // Deferred like Destroy: inert at once (no update, drawing or taps),
    // deleted at the end of the frame. False when it is not this node's.
    bool RemoveComponent(Component& component);
    // The first T on this node or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    std::span<const std::unique_ptr<Component>> Components() const { return components_; }
    OpacityGroup* Opacity() const;
    ClipMask* Clip() const;

private:
    friend class Scene;
    void DetachFromParent();
    void DeleteRemovedComponents();

    Scene& scene_;
    NodeHandle handle_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    OpacityGroup* opacity_ = nullptr;
    ClipMask* clip_ = nullptr;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
};

}  // namespace Tovalen::Engine
