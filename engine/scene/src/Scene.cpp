/*
 * Owns the nodes in reusable slots and runs layout, update, drawing and hit tests over the tree. A
 * handle pairs a slot with its generation, so a handle to a released node no longer resolves.
 * Update lays out, runs the components in a fixed order and then frees what was destroyed or
 * removed meanwhile; BuildDrawList lays out again before drawing. Hit tests walk children in
 * reverse drawing order, so the node on top is found first.
 */
#include "Tovalen/Engine/Scene/Scene.h"

#include <algorithm>

#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

Scene::Scene(const SceneDef& def)
    : canvas_{def.canvasWidth, def.canvasHeight},
      services_(def.services),
      input_(std::make_unique<InputRouter>(*this)) {
    // The first node created becomes the root. Stretched over the canvas with its pivot in the
    // corner, it puts the world origin at that corner.
    Node& root = CreateNode("");
    root.SetAnchors({0, 0}, {1, 1});
    root.SetPivot({0, 0});
    root.SetSizeDelta({0, 0});
    input_->SetMapping(CanvasMapping(canvas_.x, canvas_.y, canvas_.x, canvas_.y));
}

Scene::~Scene() {
    // Components may reach the scene (the focus, textures) while they go:
    // release children before parents, with the scene still whole.
    input_->SetFocus(nullptr);
    if (root_) Release(*root_);
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.node = std::make_unique<Node>(*this, NodeHandle::Make(slot, s.generation), std::move(name));
    ++liveCount_;
    // The node lives on the heap, so this reference survives growth of slots_, while a reference
    // to the slot would not.
    Node& node = *s.node;
    if (!root_) {
        root_ = &node;
        return node;
    }
    // A missing parent, or one from another scene, falls back to the root. The new node goes last
    // and is drawn over its siblings.
    if (!parent || &parent->GetScene() != this) parent = root_;
    node.parent_ = parent;
    parent->children_.push_back(&node);
    return node;
}

Node* Scene::Resolve(NodeHandle handle) const {
    if (!handle) return nullptr;
    const uint32_t slot = handle.Slot();
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    // If a slot at generation 4 is released, it moves to 5, and handles made at 4 give null even
    // once the slot is reused.
    return s.generation == handle.Generation() ? s.node.get() : nullptr;
}

void Scene::Destroy(Node& node) {
    if (&node == root_) {
        Plugin::Util::LogError("[Scene] the root node cannot be destroyed");
        return;
    }
    // Already marked means already queued, by itself or through an ancestor.
    if (node.destroying_) return;
    // Mark the whole subtree now so that nothing inside takes taps or input
    // focus for the rest of the frame.
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroying_ = true;
        stack.insert(stack.end(), n->children_.begin(), n->children_.end());
    }
    // Queued as a handle because releasing another node may free this one first, and the handle
    // then resolves to null.
    pendingDestroy_.push_back(node.Handle());
}

void Scene::Release(Node& node) {
    // Children first, last to first, so components see a whole parent.
    while (!node.children_.empty()) Release(*node.children_.back());
    node.DetachFromParent();
    const uint32_t slot = node.Handle().Slot();
    Slot& s = slots_[slot];
    // Ownership leaves the slot first, so the slot is ready for reuse before destructors run. They
    // may create nodes and grow slots_, so the slot reference is not used after the reset.
    std::unique_ptr<Node> owned = std::move(s.node);
    // Bump first: anything the components' destructors look up is stale.
    ++s.generation;
    // On wraparound 0 is skipped, so a reused slot is not given generation 0.
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(slot);
    --liveCount_;
    owned.reset();
}

void Scene::FlushDestroyed() {
    // A destructor may destroy or remove more: drain until nothing is left.
    while (!pendingDestroy_.empty() || !pendingComponents_.empty()) {
        std::vector<NodeHandle> nodes;
        // Swapped out because destructors may add to the queue while this batch is being walked.
        nodes.swap(pendingComponents_);
        for (NodeHandle h : nodes)
            if (Node* n = Resolve(h)) n->DeleteRemovedComponents();
        std::vector<NodeHandle> batch;
        batch.swap(pendingDestroy_);
        for (NodeHandle h : batch)
            if (Node* n = Resolve(h)) Release(*n);
    }
}

void Scene::LayoutNode(Node& node) {
    if (!node.activeSelf_) return;
    // Loops by index because a Layout may add components or child nodes, which would invalidate
    // iterators. Children added here are laid out in the same pass, after their parent.
    for (size_t i = 0; i < node.components_.size(); ++i)
        if (!node.components_[i]->IsRemoved()) node.components_[i]->Layout();
    for (size_t i = 0; i < node.children_.size(); ++i) LayoutNode(*node.children_[i]);
}

void Scene::ApplyLayout() { LayoutNode(*root_); }

void Scene::Update(float dt) {
    ApplyLayout();
    // A stable order fixed before anything runs: nodes made during the
    // update wait for the next frame, destroyed ones are skipped.
    std::vector<NodeHandle> order;
    order.reserve(liveCount_);
    std::vector<Node*> stack{root_};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeSelf_) continue;
        if (!n->components_.empty()) order.push_back(n->Handle());
        // Pushed in reverse so that they pop first to last, giving parents before children and
        // siblings in order.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    for (NodeHandle h : order) {
        Node* n = Resolve(h);
        // Checked again because an earlier component in this pass may have destroyed or
        // deactivated the node.
        if (!n || n->destroying_ || !n->ActiveInHierarchy()) continue;
        // Fixing the count makes components added during the update wait for the next frame.
        const size_t count = n->components_.size();
        for (size_t i = 0; i < count && i < n->components_.size(); ++i)
            if (!n->components_[i]->IsRemoved()) n->components_[i]->Update(dt);
    }
    FlushDestroyed();
}

void Scene::Draw(Node& node, const Affine& parentToCanvas, Vec2 parentSize, Vec2 parentPivot, float alpha,
                 Render::DrawList& list) {
    if (!node.activeSelf_) return;
    Vec2 size;
    // The parent's size and pivot are passed down, which gives the same matrix as LocalMatrix
    // without walking up the tree for each node.
    const Affine toCanvas = parentToCanvas * node.LocalMatrixIn(parentSize, parentPivot, size);
    if (const OpacityGroup* g = node.Opacity()) alpha *= g->alpha;
    if (alpha <= 0) return;
    DrawContext ctx{list, toCanvas, Rect{-node.pivot_.x * size.x, -node.pivot_.y * size.y, size.x, size.y}, alpha,
                    *this};
    // A node's own components come before its children, so children appear on top. Neither list
    // may change while drawing walks it.
    for (const auto& c : node.components_)
        if (!c->IsRemoved()) c->Draw(ctx);
    if (node.children_.empty()) return;
    const bool clip = node.Clip() != nullptr;
    if (clip) {
        Vec2 corners[4];
        ctx.Corners(ctx.rect, corners);
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& p : corners) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // The clip is an upright box in canvas space around the four corners. It covers the
        // children, not the node's own components, and must be popped after them.
        list.PushClip({x0, y0, x1 - x0, y1 - y0});
    }
    for (Node* child : node.children_) Draw(*child, toCanvas, size, node.pivot_, alpha, list);
    if (clip) list.PopClip();
}

void Scene::BuildDrawList(Render::DrawList& list) {
    ApplyLayout();
    Draw(*root_, CanvasFromWorld(), canvas_, {0, 0}, 1, list);
}

// With all set, the search goes on after a hit and out is filled front to back; otherwise it stops
// at the first. A group that does not block raycasts hides its whole subtree from the search.
// Without a clip, children reaching outside their parent can still be hit.
bool Scene::HitNode(Node& node, Vec2 world, bool all, std::vector<Node*>& out) const {
    if (!node.activeSelf_ || node.destroying_) return false;
    if (const OpacityGroup* g = node.Opacity(); g && !g->blocksRaycasts) return false;
    const bool inside = node.ContainsWorldPoint(world);
    if (node.Clip() && !inside) return false;
    for (auto it = node.children_.rbegin(); it != node.children_.rend(); ++it)
        if (HitNode(**it, world, all, out) && !all) return true;
    if (!inside) return false;
    for (const auto& c : node.components_)
        if (!c->IsRemoved() && c->IsRaycastTarget()) {
            out.push_back(&node);
            return true;
        }
    return false;
}

Node* Scene::HitTest(Vec2 world) const {
    std::vector<Node*> out;
    HitNode(*root_, world, false, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Scene::HitTestAll(Vec2 world) const {
    std::vector<Node*> out;
    HitNode(*root_, world, true, out);
    return out;
}

}  // namespace Tovalen::Engine
