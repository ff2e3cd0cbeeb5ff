#include "Client/Modules/System/FpsDisplay.h"

#include <cmath>

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"

namespace Tovalen::GameClient {

std::optional<int> FrameRateMeter::Tick(double unscaledDelta) {
    elapsed_ += unscaledDelta > 0 ? unscaledDelta : 0;
    ++frames_;
    if (elapsed_ < window_) return std::nullopt;
    const int rate = static_cast<int>(std::lround(frames_ / elapsed_));
    elapsed_ = 0;
    frames_ = 0;
    return rate;
}

FpsDisplay::FpsDisplay(Engine::Node& node, const Engine::Time& time)
    : Component(node), time_(time), text_(*node.GetComponent<Engine::Text>()) {}

void FpsDisplay::Update(float /*dt*/) {
    if (auto rate = meter_.Tick(time_.UnscaledDeltaTime())) text_.SetText(std::to_string(*rate) + " FPS");
}

const std::string& FpsDisplay::Shown() const { return text_.GetText(); }

FpsDisplay& FpsDisplay::Create(Engine::Scene& scene, Engine::Node* parent, const Engine::Time& time) {
    Engine::Node& node = scene.CreateNode("FPS", parent);
    node.SetAnchors({0, 1}, {0, 1});
    node.SetPivot({0, 1});
    node.SetSize({220, 48});
    node.SetAnchoredPosition({12, -12});
    Engine::Text& text = node.AddComponent<Engine::Text>();
    text.SetFontSize(30);
    text.hAlign = Engine::HAlign::Left;
    text.color = {1, 1, 1, 0.85f};
    text.SetText("-- FPS");
    node.SetAsLastSibling();  // drawn over the client's other children
    return node.AddComponent<FpsDisplay>(time);
}

}  // namespace Tovalen::GameClient
