#pragma once
// The frame-rate display: a small label in a corner of the screen showing
// the frames per second measured over the last half second of real time.

#include <optional>
#include <string>

#include "Tovalen/Engine/Core/Time.h"
#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class Text;
}

namespace Tovalen::GameClient {

// Frames over a window of unscaled seconds: a new whole rate each time the
// window fills. Apart from the label so it can be checked without a scene.
class FrameRateMeter {
public:
    explicit FrameRateMeter(double window = 0.5) : window_(window) {}
    // One frame of `unscaledDelta` seconds; the rate when the window filled.
    std::optional<int> Tick(double unscaledDelta);

private:
    double window_;
    double elapsed_ = 0;
    int frames_ = 0;
};

// Reads the app's unscaled frame time, so a game paused by a time scale of 0
// still shows how fast frames come. The Time must outlive the component.
class FpsDisplay : public Engine::Component {
public:
    FpsDisplay(Engine::Node& node, const Engine::Time& time);

    void Update(float dt) override;
    const std::string& Shown() const;

    // Adds a node named "FPS" under parent: top-left corner, small white text.
    static FpsDisplay& Create(Engine::Scene& scene, Engine::Node* parent, const Engine::Time& time);

private:
    const Engine::Time& time_;
    Engine::Text& text_;
    FrameRateMeter meter_;
};

}  // namespace Tovalen::GameClient
