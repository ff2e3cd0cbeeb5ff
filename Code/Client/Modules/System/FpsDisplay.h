#pragma once
// The frame-rate display: "fps <rate> int <render interval>" near the lower
// left corner, red below 30 frames per second and green otherwise. The rate
// is measured every 0.1 s of real time; the last 10 rates give the average.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "Tovalen/Engine/Core/Time.h"
#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class Text;
}

namespace Tovalen::GameClient {

// Frames over a window of unscaled seconds. Apart from the label so it can be
// checked without a scene.
class FrameRateMeter {
public:
    explicit FrameRateMeter(double window = 0.1, std::size_t keep = 10) : window_(window), keep_(keep) {}
    // One frame of `unscaledDelta` seconds; the new Value when the window filled.
    std::optional<float> Tick(double unscaledDelta);
    // Frames per second of the last full window (0 before the first).
    float Value() const { return value_; }
    // The mean of the retained values, each truncated to a whole number;
    // Value while none is retained.
    float AvgValue() const;

private:
    double window_;
    std::size_t keep_;
    double elapsed_ = 0;
    int frames_ = 0;
    float value_ = 0;
    std::deque<float> values_;
};

// Reads the app's unscaled frame time, so a game paused by a time scale of 0
// still shows how fast frames come. The Time must outlive the component.
class FpsDisplay : public Engine::Component {
public:
    FpsDisplay(Engine::Node& node, const Engine::Time& time);

    void Update(float dt) override;
    const std::string& Shown() const;
    float Value() const { return meter_.Value(); }
    float AvgValue() const { return meter_.AvgValue(); }
    // Whether it is drawn: the node's own shown flag.
    bool IsShow() const;
    void SetShow(bool show);

    static constexpr float kSlow = 30;  // below it the label turns red
    // Adds a node named "FPS" under parent, near the lower left corner.
    static FpsDisplay& Create(Engine::Scene& scene, Engine::Node* parent, const Engine::Time& time);

private:
    const Engine::Time& time_;
    Engine::Text& text_;
    FrameRateMeter meter_;
};

}  // namespace Tovalen::GameClient
