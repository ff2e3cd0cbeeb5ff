#pragma once
// The input-blocking layer: while shown, every new press is swallowed (the
// input router's block) and an invisible full-screen node on the top layer
// catches taps. A delayed hide is the safety net for callers that could
// fail to release it.

#include "Tovalen/Engine/Core/Scheduler.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"

namespace Tovalen::Engine {

class Node;
class Scene;
class Scheduler;

class UIBlocker {
public:
    UIBlocker(Scene& scene, Scheduler& scheduler, Node& topLayer);
    ~UIBlocker();
    UIBlocker(const UIBlocker&) = delete;
    UIBlocker& operator=(const UIBlocker&) = delete;

    // delayHide > 0: hides itself after that many seconds of real time.
    // Showing again while shown re-arms (or drops) the delayed hide.
    void Show(double delayHide);
    // Releases input and cancels a pending delayed hide.
    void Hide();
    bool IsShown() const { return shown_; }

    static constexpr const char* kReason = "UIBlock";

private:
    Scene& scene_;
    Scheduler& scheduler_;
    NodeHandle node_;
    TimerHandle timer_;
    bool shown_ = false;
};

}  // namespace Tovalen::Engine
