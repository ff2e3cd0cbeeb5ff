#pragma once
// The pet dog: a small skeleton of rounded parts (body, tail, legs, a head
// with ears, eyes, brows, muzzle and tongue, a bowl, sleep marks) built
// under the node, posed by clips. A clip is a pose function of its phase;
// one looping tween of the engine drives the phase, so the dog moves on the
// same clock as every other animation and stops with its node.
//
// Clips: "casual" (tail wags, blinks), "sad" (ears and head droop, slow
// tail), "sleep" (eyes shut, breathing, floating Zs), "eat" (laps at the bowl),
// "hungry" (looks up and begs, tongue out).

#include <array>
#include <string>
#include <string_view>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {
class TweenManager;
}

namespace Tovalen::Game {

class PetController final : public Engine::Component {
public:
    static constexpr std::array<std::string_view, 5> Clips{"casual", "sad", "sleep", "eat", "hungry"};

    // Builds the dog under the node, fitted to its size; plays aniName from
    // startTime when one is set.
    PetController(Engine::Node& node, Engine::TweenManager& tweens, std::string aniName = {}, float startTime = 0);
    ~PetController() override;

    std::string aniName;  // clip to start with
    float startTime = 0;  // seconds into a clip where "sad" (and the first clip) starts

    // Loops the clip; an unknown name is logged and leaves the dog as it is.
    // Playing the clip that plays keeps its place.
    bool Play(const std::string& name);
    const std::string& Current() const { return current_; }
    // The pose of the current clip at a phase 0..1 (also what the tween calls).
    void Pose(float phase);

private:
    Engine::TweenManager& tweens_;
    Engine::Tween loop_;
    std::string current_;
    Engine::NodeHandle root_;
    void Build();
    Engine::Node* Part(std::string_view path) const;
};

}  // namespace Tovalen::Game
