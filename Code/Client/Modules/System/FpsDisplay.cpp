/*
 * Measures the app's frame rate in real time and shows it as a coloured label. Create builds the
 * node, its text and the component. Update then feeds the meter one frame at a time, and touches
 * the label only when Tick reports a full window.
 */
#include "Client/Modules/System/FpsDisplay.h"

#include <cmath>
#include <numeric>

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include <fmt/format.h>

namespace Tovalen::GameClient {

// With the default 0.1 s window, frames of 0.016 s fill it at the seventh: 7 / 0.112 s = 62.5.
// Dividing by the time really elapsed, not the window's length, keeps the overshoot out of the
// rate.
std::optional<float> FrameRateMeter::Tick(double unscaledDelta) {
    elapsed_ += unscaledDelta > 0 ? unscaledDelta : 0;
    ++frames_;
    if (elapsed_ < window_) return std::nullopt;
    value_ = static_cast<float>(frames_ / elapsed_);
    elapsed_ = 0;
    frames_ = 0;
    values_.push_back(value_);
    if (values_.size() > keep_) values_.pop_front();
    return value_;
}

float FrameRateMeter::AvgValue() const {
    if (values_.empty()) return value_;
    // Truncation comes before the mean: 59.9 and 60.2 count as 59 and 60 and give 59.5.
    const double sum = std::accumulate(values_.begin(), values_.end(), 0.0,
                                       [](double acc, float v) { return acc + std::trunc(v); });
    return static_cast<float>(sum / static_cast<double>(values_.size()));
}

// The node must already hold a Text, because the lookup's result is dereferenced; Create therefore
// adds it first.
FpsDisplay::FpsDisplay(Engine::Node& node, const Engine::Time& time)
    : Component(node), time_(time), text_(*node.GetComponent<Engine::Text>()) {}

bool FpsDisplay::IsShow() const { return GetNode().ActiveSelf(); }
void FpsDisplay::SetShow(bool show) { GetNode().SetActive(show); }

void FpsDisplay::Update(float /*dt*/) {
    if (!meter_.Tick(time_.UnscaledDeltaTime())) return;
    const float value = meter_.Value();
    text_.SetText(fmt::format("fps {:.2f} int {}", value, time_.RenderFrameInterval()));
    text_.color = value < kSlow ? Engine::Color{1, 0.2f, 0.2f, 1} : Engine::Color{0.2f, 1, 0.3f, 1};
}

const std::string& FpsDisplay::Shown() const { return text_.GetText(); }

FpsDisplay& FpsDisplay::Create(Engine::Scene& scene, Engine::Node* parent, const Engine::Time& time) {
    Engine::Node& node = scene.CreateNode("FPS", parent);
    node.SetAnchors({0, 0}, {0, 0});
    node.SetPivot({0, 0});
    // 16 pixels on a 640-pixel-tall screen, whatever the screen.
    const float fontSize = 16 * scene.CanvasSize().y / 640;
    node.SetSize({fontSize * 12, fontSize * 1.5f});
    node.SetAnchoredPosition({12, 12});
    Engine::Text& text = node.AddComponent<Engine::Text>();
    text.SetFontSize(fontSize);
    text.hAlign = Engine::HAlign::Left;
    text.color = {0.2f, 1, 0.3f, 1};
    text.SetText("fps --");
    node.SetAsLastSibling();  // drawn over the client's other children
    return node.AddComponent<FpsDisplay>(time);
}

}  // namespace Tovalen::GameClient
