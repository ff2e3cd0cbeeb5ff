#pragma once
// Small steps the level-complete and tip windows share: timed steps that die
// with the opening they belong to, fades and pops of parts, the modules they
// read, rewarded adverts that may be missing, and the win effect.

#include <cstdint>
#include <functional>
#include <string>

#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/UI/UIWindow.h"

namespace Tovalen::GameClient {
class Client;
}

namespace Tovalen::GameUI::Flow {

GameClient::Client* ClientInst();

// Timed steps of one opening of a window. Bump() (on close, or when the
// window opens afresh) drops every step still pending, so a step never runs
// into a later opening.
class Steps {
public:
    explicit Steps(Engine::UIWindow& window) : window_(window) {}
    // fn after seconds of real time; 0 still waits for the next frame.
    void After(double seconds, std::function<void()> fn);
    // fn every `interval` seconds until the opening ends; the first at once.
    void Every(double interval, std::function<void()> fn);
    // fn once cond() holds, polled every 0.1 s.
    void When(std::function<bool()> cond, std::function<void()> fn);
    void Bump() { ++epoch_; }
    uint64_t Epoch() const { return epoch_; }

private:
    Engine::UIWindow& window_;
    uint64_t epoch_ = 0;
};

// The node at path under the window's root; null (logged once by the
// caller's binding report otherwise) when the layout lacks it.
Engine::Node* Part(Engine::UIWindow& window, const std::string& path);

// Opacity of a part now, and a fade of it over seconds (ease as given).
void SetAlpha(Engine::UIWindow& window, Engine::Node* node, float alpha);
void FadeTo(Engine::UIWindow& window, Engine::Node* node, float alpha, double seconds, double delay = 0,
            bool linear = false);

// A rewarded advert; started(bool) when it started or failed to, finished(bool)
// when it closed (true: watched to the end). Without the advertising module
// both report false at once, so the caller's failure path runs.
void ShowRewardedAd(const std::string& placement, std::function<void(bool)> started,
                    std::function<void(bool)> finished);

// Whether the network is reachable (the network time is known).
bool NetReachable();
// The player's network check: false and the network tip when offline.
bool CheckNetwork();

// The win effect under anchor; null without an effect manager.
Engine::Node* SpawnWinEffect(Engine::Node& anchor);
void DespawnEffect(Engine::Node* effect);

void PlaySound(std::string_view clip);

// Whether a window is loaded and shown.
bool IsWindowOpen(int32_t id);

}  // namespace Tovalen::GameUI::Flow
