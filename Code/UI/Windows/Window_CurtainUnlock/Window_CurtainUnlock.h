#pragma once
// The introduction of curtain levels, shown once on the first level with a
// curtain: a picture of a finished tube opening a curtain of its colour, and
// the win effect behind it. A tap anywhere closes it.

#include <string>

#include "Tovalen/Engine/Scene/Node.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

class Window_CurtainUnlock final : public GameWindow<Engine::NoProps> {
public:
    explicit Window_CurtainUnlock(std::string assetPath) : GameWindow(std::move(assetPath)) {}

    void BtnClose();
    // The win effect is playing behind the picture.
    bool HasEffect() const;

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnClose() override;

private:
    Engine::NodeHandle effect_;
    void DropEffect();
};

}  // namespace Tovalen::GameUI
