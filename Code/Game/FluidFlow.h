#pragma once
// The pour stream between two tubes: one image that grows down from the
// source's lip to the target's liquid surface (the head) and later shrinks
// into the target (the tail). The controller tints it and owns its list.

#include <functional>
#include <map>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class Image;
class TweenManager;
}  // namespace Tovalen::Engine

namespace Tovalen::Game {

class FluidFlow final : public Engine::Component {
public:
    // Stream base length by target capacity; other capacities have none.
    static const std::map<int, float> SPLIT_HEIGHT;

    FluidFlow(Engine::Node& node, Engine::TweenManager& tweens);

    Engine::Image* lineImage = nullptr;
    Engine::Vec2 defaultLineWidth{10, 0};
    float duration = 0;
    std::function<void()> onComplete;
    float height = 0;
    // Removes the stream from the controller's list; set by the controller.
    std::function<void(Engine::Node& streamRoot)> onClear;

    // from/to in the stream parent's space (y up).
    void PlayFluidFlowAni(Engine::Vec2 from, Engine::Vec2 to, float seconds, bool isTail, int split,
                          std::function<void()> done);
    void SetColor(Engine::Color color);
    void Clear();

private:
    void SetPivotKeep(Engine::Vec2 pivot);

    Engine::TweenManager& tweens_;
};

}  // namespace Tovalen::Game
