#pragma once
// The scene tree: owns every node, runs the per-frame update of animating
// components, builds the frame's draw list in draw order and routes pointer
// input to widgets.
//
// World space is the canvas (1080x1920 units by default) with y up and the
// origin at the bottom-left; the root node covers it exactly. Canvas space
// (draw list, pointer input) is the same area with y down from the top-left.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Tovalen/Engine/Render/DrawList.h"
#include "Tovalen/Engine/Render/Renderer.h"
#include "Tovalen/Engine/Render/TextRasterizer.h"
#include "Tovalen/Engine/Scene/InputRouter.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/TextCache.h"

namespace Tovalen::Engine {

// Backends the scene draws through; either may be null (tests, headless
// logic runs): then text and sprites that need them draw nothing.
struct SceneServices {
    Render::IRenderer* renderer = nullptr;
    Render::ITextRasterizer* text = nullptr;
};

struct SceneDef {
    float canvasWidth = 1080;
    float canvasHeight = 1920;
    SceneServices services;
};

class Scene {
public:
    explicit Scene(const SceneDef& def = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() const { return *root_; }
    Vec2 CanvasSize() const { return canvas_; }
    // A window of a new shape: the root grows with the canvas and anchored
    // nodes follow its edges at the next layout.
    void SetCanvasSize(Vec2 size) { canvas_ = size; }
    const SceneServices& Services() const { return services_; }
    void SetServices(const SceneServices& services) { services_ = services; }

    // A new active node, last child of parent (the root when null).
    Node& CreateNode(std::string name, Node* parent = nullptr);
    Node* Resolve(NodeHandle handle) const;  // null for none or stale
    bool IsAlive(NodeHandle handle) const { return Resolve(handle) != nullptr; }
    Node* Find(std::string_view path) const { return root_->Find(path); }

    // Deferred: the node is marked now (no more taps) and removed with its
    // subtree by FlushDestroyed, which Update calls at its end. Destroying
    // the root is refused.
    void Destroy(Node& node);
    void FlushDestroyed();  // also deletes removed components
    void QueueComponentRemoval(Node& node) { pendingComponents_.push_back(node.Handle()); }
    size_t NodeCount() const { return liveCount_; }

    // Layout groups, then Update(dt) of every active component in draw order
    // (a stable order), then the deferred removals.
    void Update(float dt);
    // Applies layout groups and scroll lists without animating.
    void ApplyLayout();
    // Appends this frame's geometry: active nodes in draw order, opacity
    // groups multiplied in, clip masks pushed around their children.
    void BuildDrawList(Render::DrawList& list);

    InputRouter& Input() { return *input_; }
    TextCache& Texts() { return texts_; }

    Vec2 WorldToCanvas(Vec2 world) const { return {world.x, canvas_.y - world.y}; }
    Vec2 CanvasToWorld(Vec2 canvas) const { return {canvas.x, canvas_.y - canvas.y}; }
    // Affine from world to canvas (the y flip).
    Affine CanvasFromWorld() const { return {1, 0, 0, -1, 0, canvas_.y}; }

    // Topmost node under a world point that takes taps, honouring active
    // flags, clip masks and opacity groups that do not block raycasts.
    Node* HitTest(Vec2 world) const;
    // Every such node under the point, topmost first.
    std::vector<Node*> HitTestAll(Vec2 world) const;

private:
    struct Slot {
        std::unique_ptr<Node> node;
        uint32_t generation = 1;
    };
    void Draw(Node& node, const Affine& parentToCanvas, Vec2 parentSize, Vec2 parentPivot, float alpha,
              Render::DrawList& list);
    void UpdateNode(Node& node, float dt);
    void LayoutNode(Node& node);
    // Collects hits topmost first; stops after the first when `all` is false.
    bool HitNode(Node& node, Vec2 world, bool all, std::vector<Node*>& out) const;
    void Release(Node& node);

    Vec2 canvas_;
    SceneServices services_;
    TextCache texts_;  // before the nodes: labels release into it as they go
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<NodeHandle> pendingDestroy_;
    std::vector<NodeHandle> pendingComponents_;  // nodes with removed components
    size_t liveCount_ = 0;
    Node* root_ = nullptr;
    std::unique_ptr<InputRouter> input_;
};

}  // namespace Tovalen::Engine
