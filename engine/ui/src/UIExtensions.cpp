/*
 * Plays the pop animations of windows, items and buttons as chains of scale tweens, and finds the
 * nodes under a window pixel. The Do functions describe their steps and hand them to Start, which
 * stops the node's running tweens, sets the first scale and passes the steps to RunChain, at once
 * or after a delay. Callbacks travel along the chain from tween to tween.
 */
#include "Tovalen/Engine/UI/UIExtensions.h"

#include <memory>
#include <utility>

#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/UI/UIManager.h"

namespace Tovalen::Engine::UIExtensions {

namespace {

// One step of a chain: scale to `to` over `seconds`, then `next`.
struct Step {
    float to;
    double seconds;
    bool unscaled = true;
    bool callbackAtStart = false;  // the caller's cb runs as this step starts
};

// Runs one step and calls itself with index + 1 when that step's tween completes; past the last
// step it calls done. The node is held by handle because it may be destroyed between steps.
void RunChain(UIManager& ui, NodeHandle node, std::vector<Step> steps, size_t index, Callback cb, Callback done) {
    if (index >= steps.size()) {
        if (done) done();
        return;
    }
    // A copy, since steps is moved into the completion callback below.
    const Step step = steps[index];
    if (step.callbackAtStart && cb) cb();
    Tween t = DoScale(ui.Tweens(), ui.GetScene(), node, step.to, step.seconds);
    if (step.unscaled) t.SetUnscaledTime();
    UIManager* self = &ui;
    t.OnComplete([self, node, steps = std::move(steps), index, cb = std::move(cb), done = std::move(done)]() mutable {
        RunChain(*self, node, std::move(steps), index + 1, std::move(cb), std::move(done));
    });
}

void Start(UIManager& ui, Node& transform, float from, std::vector<Step> steps, Callback cb, Callback done,
           double delay) {
    // Stops any earlier chain first, or two chains would write the same scale.
    KillNodeTweens(ui.Tweens(), transform.Handle());
    const NodeHandle node = transform.Handle();
    if (delay <= 0) {
        transform.SetLocalScale({from, from});
        RunChain(ui, node, std::move(steps), 0, std::move(cb), std::move(done));
        return;
    }
    // The delay is a tween on the node too, so a later animation stops it.
    transform.SetLocalScale({from, from});
    // The node waits at the starting scale, so an item with from 0 stays invisible until its delay
    // ends.
    UIManager* self = &ui;
    ui.Tweens()
        .Empty(delay, NodeTarget(ui.GetScene(), node))
        .SetUnscaledTime()
        .OnComplete([self, node, steps = std::move(steps), cb = std::move(cb), done = std::move(done)]() mutable {
            RunChain(*self, node, std::move(steps), 0, std::move(cb), std::move(done));
        });
}

}  // namespace

// Grows past full size and settles in 0.35 s overall; cb runs at 0.15 s, when the first overshoot
// ends, not when the chain does.
void DoWindowOpen(UIManager& ui, Node& transform, Callback cb) {
    Start(ui, transform, 0,
          {{1.15f, 0.15}, {1.0f, 0.1, true, true}, {1.01f, 0.05}, {1.0f, 0.05, false}}, std::move(cb), {}, 0);
}

// Starts from the current scale, so closing a half-opened window does not jump. The blocker also
// gets a time limit of its own, for a chain that is cut short. It is hidden before cb, so cb may
// show it again.
void DoWindowClose(UIManager& ui, Node& transform, Callback cb) {
    ui.Blocker().Show(kCloseBlockLimit);
    UIManager* self = &ui;
    Start(ui, transform, transform.LocalScale().x, {{1.15f, 0.1}, {0.0f, 0.1}}, {},
          [self, cb = std::move(cb)] {
              self->Blocker().Hide();
              if (cb) cb();
          },
          0);
}

// With scale 1 and duration 0.4 the item reaches 1.2 at 0.2 s, where cb runs, and 1 at 0.4 s, all
// counted after delay.
void DoItemShow(UIManager& ui, Node& transform, Callback cb, float scale, double duration, double delay) {
    Start(ui, transform, 0, {{1.2f * scale, duration / 2}, {scale, duration / 2, true, true}}, std::move(cb), {},
          delay);
}

// The step times add up to duration: 0.6 gives 0.2, 0.2, 0.1 and 0.1 s, with cb after the first.
void DoButtonShow(UIManager& ui, Node& transform, Callback cb, float scale, double duration, double delay) {
    Start(ui, transform, 0,
          {{1.15f * scale, duration / 3},
           {scale, duration / 3, true, true},
           {1.01f * scale, duration / 6},
           {scale, duration / 6, false}},
          std::move(cb), {}, delay);
}

// Here cb is the chain's done callback, so it runs once the scale has reached 0, unlike in the
// show animations.
void DoButtonHide(UIManager& ui, Node& transform, Callback cb, float scale, double duration, double delay) {
    Start(ui, transform, 1, {{1.15f * scale, duration / 2}, {0.0f, duration / 2}}, {}, std::move(cb), delay);
}

std::vector<Node*> Raycaster(UIManager& ui, Vec2 pixels) {
    Scene& scene = ui.GetScene();
    const Vec2 canvas = scene.Input().Mapping().WindowToCanvas(pixels);
    return scene.HitTestAll(scene.CanvasToWorld(canvas));
}

int RaycasterCount(UIManager& ui, Vec2 pixels) { return static_cast<int>(Raycaster(ui, pixels).size()); }

}  // namespace Tovalen::Engine::UIExtensions
