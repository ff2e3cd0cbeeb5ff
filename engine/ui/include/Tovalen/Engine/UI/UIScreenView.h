#pragma once
// A screen view: a whole screen of the game that owns some windows. Leaving
// it closes the windows it owns that are still shown.

#include <cstdint>
#include <vector>

namespace Tovalen::Engine {

class Node;
class UIManager;

class UIScreenView {
public:
    UIScreenView(int32_t id, std::vector<int32_t> ownedWindows) : id_(id), owned_(std::move(ownedWindows)) {}
    virtual ~UIScreenView() = default;
    UIScreenView(const UIScreenView&) = delete;
    UIScreenView& operator=(const UIScreenView&) = delete;

    int32_t Id() const { return id_; }
    const std::vector<int32_t>& OwnedWindows() const { return owned_; }
    UIManager& Manager() const { return *manager_; }

    // Entered and left by the framework; the backdrop node (under every
    // layer) is the screen view's own to fill.
    virtual void OnEnter(Node& /*backdrop*/) {}
    virtual void OnLeave() {}

private:
    friend class UIManager;
    int32_t id_;
    std::vector<int32_t> owned_;
    UIManager* manager_ = nullptr;
};

}  // namespace Tovalen::Engine
