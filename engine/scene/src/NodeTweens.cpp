/*
 * Starts tweens on node properties by wrapping each property in a getter and setter for the tween
 * manager. The node is named by handle throughout: the handle gives the tween its key, lets the
 * manager ask whether the node still lives, and is resolved again at each access. A node that is
 * already gone yields an empty Tween.
 */
#include "Tovalen/Engine/Scene/NodeTweens.h"

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Text.h"

namespace Tovalen::Engine {
namespace {

// The pointer serves as an identity and is not followed here. Starting and killing must both build
// it this way, or a kill would miss its tweens.
const void* KeyOf(NodeHandle node) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(node.value)); }

// A tween of one node property: the getter and setter resolve the handle on
// every call, so they never reach a destroyed node even if asked.
template <class T, class Get, class Set>
Tween NodeTween(TweenManager& tweens, Scene& scene, NodeHandle node, T end, double duration, Get get, Set set) {
    if (!scene.IsAlive(node)) return {};
    // The callbacks outlive this call, so they hold a pointer to the scene, which must outlive the
    // tweens.
    Scene* s = &scene;
    return tweens.To<T>(
        NodeTarget(scene, node),
        [s, node, get]() -> T {
            Node* n = s->Resolve(node);
            return n ? get(*n) : T{};
        },
        [s, node, set](const T& v) {
            if (Node* n = s->Resolve(node)) set(*n, v);
        },
        end, duration);
}

}  // namespace

TweenTarget NodeTarget(const Scene& scene, NodeHandle node) {
    const Scene* s = &scene;
    return TweenTarget{KeyOf(node), [s, node] { return s->IsAlive(node); }};
}

Tween DoMove(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 anchoredPosition, double duration) {
    return NodeTween<Vec2>(
        tweens, scene, node, anchoredPosition, duration, [](Node& n) { return n.AnchoredPosition(); },
        [](Node& n, Vec2 v) { n.SetAnchoredPosition(v); });
}

// The setter converts through the parent's current matrix at each step, so the node follows the
// world path even while its parent moves.
Tween DoMoveWorld(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 worldPosition, double duration) {
    return NodeTween<Vec2>(
        tweens, scene, node, worldPosition, duration, [](Node& n) { return n.WorldPosition(); },
        [](Node& n, Vec2 v) { n.SetWorldPosition(v); });
}

Tween DoScale(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 scale, double duration) {
    return NodeTween<Vec2>(
        tweens, scene, node, scale, duration, [](Node& n) { return n.LocalScale(); },
        [](Node& n, Vec2 v) { n.SetLocalScale(v); });
}

Tween DoScale(TweenManager& tweens, Scene& scene, NodeHandle node, float scale, double duration) {
    return DoScale(tweens, scene, node, Vec2{scale, scale}, duration);
}

Tween DoRotate(TweenManager& tweens, Scene& scene, NodeHandle node, float degrees, double duration) {
    return NodeTween<float>(
        tweens, scene, node, degrees, duration, [](Node& n) { return n.Rotation(); },
        [](Node& n, float v) { n.SetRotation(v); });
}

// Animates the delta added to the anchor span, not the final size. The two are equal when both
// anchors coincide.
Tween DoSize(TweenManager& tweens, Scene& scene, NodeHandle node, Vec2 sizeDelta, double duration) {
    return NodeTween<Vec2>(
        tweens, scene, node, sizeDelta, duration, [](Node& n) { return n.SizeDelta(); },
        [](Node& n, Vec2 v) { n.SetSizeDelta(v); });
}

// Fades the whole subtree, since drawing multiplies a group's alpha into the children. A missing
// group is added here and stays after the tween ends.
Tween DoFade(TweenManager& tweens, Scene& scene, NodeHandle node, float alpha, double duration) {
    Node* n = scene.Resolve(node);
    if (!n) return {};
    if (!n->GetComponent<OpacityGroup>()) n->AddComponent<OpacityGroup>();
    // Looked up on each access, because the group may be removed while the tween runs. The getter
    // then reports 1 and the setter does nothing.
    auto group = [](Node& target) -> OpacityGroup* { return target.GetComponent<OpacityGroup>(); };
    return NodeTween<float>(
        tweens, scene, node, alpha, duration,
        [group](Node& target) {
            OpacityGroup* g = group(target);
            return g ? g->alpha : 1.0f;
        },
        [group](Node& target, float v) {
            if (OpacityGroup* g = group(target)) g->alpha = v;
        });
}

// With both an Image and a Text on the node, the Image is the one tinted. With neither, no tween
// is started.
Tween DoColor(TweenManager& tweens, Scene& scene, NodeHandle node, Color color, double duration) {
    Node* n = scene.Resolve(node);
    if (!n || (!n->GetComponent<Image>() && !n->GetComponent<Text>())) return {};
    // The returned pointer is used at once and not kept, since the component may go between two
    // steps.
    auto colorOf = [](Node& target) -> Color* {
        if (auto* image = target.GetComponent<Image>()) return &image->color;
        if (auto* text = target.GetComponent<Text>()) return &text->color;
        return nullptr;
    };
    return NodeTween<Color>(
        tweens, scene, node, color, duration,
        [colorOf](Node& target) {
            Color* c = colorOf(target);
            return c ? *c : Color{};
        },
        [colorOf](Node& target, const Color& v) {
            if (Color* c = colorOf(target)) *c = v;
        });
}

// The key comes from the handle's value alone, so the node need not be alive.
int KillNodeTweens(TweenManager& tweens, NodeHandle node, bool complete) {
    return tweens.KillTarget(KeyOf(node), complete);
}

}  // namespace Tovalen::Engine
