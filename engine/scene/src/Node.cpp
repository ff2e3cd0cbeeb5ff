/*
 * Places nodes in a tree and turns their anchors, pivot, offset, rotation and scale into matrices
 * and rectangles. Sizes and positions are derived from the parent on request, with the scene's
 * canvas standing in as the root's parent, so nothing is cached and a change higher up shows at
 * once. Removing a component or destroying a node only marks it and queues work with the scene,
 * which frees it later.
 */
#include "Tovalen/Engine/Scene/Node.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

Node::Node(Scene& scene, NodeHandle handle, std::string name)
    : scene_(scene), handle_(handle), name_(std::move(name)) {}

Node::~Node() = default;

// One group with interactable off, on this node or an ancestor, switches off the whole subtree
// below it.
bool Component::IsInteractableInHierarchy() const {
    if (!Interactable()) return false;
    for (const Node* n = &node_; n; n = n->Parent())
        if (n->Opacity() && !n->Opacity()->interactable) return false;
    return true;
}

Node* Node::Child(int index) const {
    return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// A node counts as its own descendant. SetParent relies on this to refuse making a node its own
// parent.
bool Node::IsDescendantOf(const Node* other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == other) return true;
    return false;
}

// Needs parent_ and the parent's children_ to agree, since erase must be given an element that was
// found.
void Node::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

// A null parent means the root. The node goes last among its new siblings, even when the parent
// stays the same. With worldPositionStays false its anchors and offsets are kept and simply read
// against the new parent.
void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent) parent = &scene_.Root();
    if (this == &scene_.Root() || &parent->scene_ != &scene_) {
        Plugin::Util::LogError("[Node] SetParent refused for '" + name_ + "': the root or another scene");
        return;
    }
    if (parent->IsDescendantOf(this)) {
        Plugin::Util::LogError("[Node] SetParent refused: '" + parent->Path() + "' is inside '" + Path() + "'");
        return;
    }
    // Taken before detaching, because the world matrix depends on the current parent.
    const Affine world = WorldMatrix();
    DetachFromParent();
    parent_ = parent;
    parent->children_.push_back(this);
    if (!worldPositionStays) return;
    // Decompose what the new parent must leave to us, assuming no skew.
    const Affine local = parent->WorldMatrix().Inverse() * world;
    // The length of the first column is the x scale, and the determinant over it is the y scale
    // with its sign, so a mirror ends up in y. For a=0, b=2, c=-3, d=0 this gives sx=2, det=6, a
    // rotation of 90 degrees and a scale of {2, 3}.
    const float sx = std::sqrt(local.a * local.a + local.b * local.b);
    const float det = local.a * local.d - local.b * local.c;
    rotation_ = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
    scale_ = {sx, sx != 0 ? det / sx : 0};
    // Runs after parent_ is set, because the anchored offset is worked out against the new
    // parent's frame. sizeDelta_ is untouched, so a stretched node takes its size from the new
    // parent.
    SetLocalPosition({local.tx, local.ty});
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    // The index is the final place, counted after the removal: moving A to 2 in [A, B, C] leaves
    // [B, C], then [B, C, A].
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, this);
}

// Empty parts are skipped, so "a//b/" equals "a/b" and an empty path returns this node. The first
// child with a matching name is followed without backtracking, and inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const Node* c : n->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        n = next;
    }
    return const_cast<Node*>(n);
}

// The root adds nothing, so a node c under b under the root gives "b/c".
std::string Node::Path() const {
    if (!parent_) return {};
    std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::Destroy() { scene_.Destroy(*this); }

OpacityGroup* Node::Opacity() const {
    return opacity_ && !static_cast<const Component*>(opacity_)->IsRemoved() ? opacity_ : nullptr;
}

ClipMask* Node::Clip() const {
    return clip_ && !static_cast<const Component*>(clip_)->IsRemoved() ? clip_ : nullptr;
}

bool Node::RemoveComponent(Component& component) {
    if (&component.GetNode() != this || component.removed_) return false;
    // The object stays alive until the scene flushes, so a component can remove itself while one
    // of its own methods is running.
    component.removed_ = true;
    scene_.QueueComponentRemoval(*this);
    return true;
}

void Node::DeleteRemovedComponents() {
    // The shortcut pointers are cleared first, while the components they point to still exist to
    // be asked.
    if (opacity_ && static_cast<Component*>(opacity_)->IsRemoved()) opacity_ = nullptr;
    if (clip_ && static_cast<Component*>(clip_)->IsRemoved()) clip_ = nullptr;
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->IsRemoved(); });
}

// For a parent of {200, 100} with pivot {0.5, 0.5}, parentMin is {-100, -50}. Anchors {0, 0} to
// {1, 1} give a box of {200, 100}, and a sizeDelta of {-20, -20} leaves {180, 80}. The pivot is
// placed within the anchor box, not the final size, so changing sizeDelta resizes the node around
// its pivot.
Affine Node::LocalMatrixIn(Vec2 parentSize, Vec2 parentPivot, Vec2& sizeOut) const {
    const Vec2 parentMin = Mul(parentPivot, parentSize) * -1.0f;
    const Vec2 boxMin = parentMin + Mul(anchorMin_, parentSize);
    const Vec2 boxSize = Mul(anchorMax_ - anchorMin_, parentSize);
    sizeOut = boxSize + sizeDelta_;
    const Vec2 pos = boxMin + Mul(boxSize, pivot_) + anchoredPosition_;
    return Affine::Trs(pos, rotation_, scale_);
}

namespace {
// The size and pivot of the rectangle a node's anchors refer to.
void ParentFrame(const Node& node, Vec2& size, Vec2& pivot) {
    if (const Node* p = node.Parent()) {
        size = p->Size();
        pivot = p->Pivot();
    } else {
        size = node.GetScene().CanvasSize();
        pivot = {0, 0};
    }
}
}  // namespace

Vec2 Node::Size() const {
    Vec2 ps, pp;
    ParentFrame(*this, ps, pp);
    return Mul(anchorMax_ - anchorMin_, ps) + sizeDelta_;
}

// Solves Size for the delta: with a span of 0.5 in a parent 200 wide, a width of 120 stores 20.
// The node still stretches if the parent is resized later.
void Node::SetSize(Vec2 size) {
    Vec2 ps, pp;
    ParentFrame(*this, ps, pp);
    sizeDelta_ = size - Mul(anchorMax_ - anchorMin_, ps);
}

// The pivot is the origin: {100, 40} with pivot {0.5, 1} gives {-50, -40, 100, 40}.
Rect Node::LocalRect() const {
    const Vec2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Node::LocalPosition() const {
    const Affine m = LocalMatrix();
    return {m.tx, m.ty};
}

void Node::SetLocalPosition(Vec2 p) {
    // The anchored offset is a plain term of the local position, so adding the gap reaches p
    // without touching the anchors.
    anchoredPosition_ = anchoredPosition_ + (p - LocalPosition());
}

Affine Node::LocalMatrix() const {
    Vec2 ps, pp, size;
    ParentFrame(*this, ps, pp);
    return LocalMatrixIn(ps, pp, size);
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Parents multiply from the left, so a point passes through the node's own transform first.
    for (const Node* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

void Node::SetWorldPosition(Vec2 p) {
    const Affine parentWorld = parent_ ? parent_->WorldMatrix() : Affine{};
    SetLocalPosition(parentWorld.Inverse().Apply(p));
}

void Node::WorldCorners(Vec2 out[4]) const {
    const Affine m = WorldMatrix();
    const Rect r = LocalRect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x + r.w, r.y});
}

bool Node::ContainsWorldPoint(Vec2 p) const {
    // Testing in local space keeps the check exact for a rotated or scaled node. Points on the
    // border count as inside.
    const Vec2 l = WorldMatrix().Inverse().Apply(p);
    const Rect r = LocalRect();
    return l.x >= r.x && l.x <= r.x + r.w && l.y >= r.y && l.y <= r.y + r.h;
}

}  // namespace Tovalen::Engine
