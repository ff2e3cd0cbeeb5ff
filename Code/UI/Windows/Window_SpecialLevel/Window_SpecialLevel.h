#pragma once
// The special level offer: a popping title, sparkles and rising bubbles, and
// a small picture of the level's cups made of real cups with sorted liquid.
// Play starts the special level, Skip the next ladder level; either way the
// window goes and the next board is dealt.

#include <memory>
#include <string>

#include "Game/BoardContext.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/WindowEnum.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::Engine {
class Node;
}

namespace Tovalen::GameUI {

class Window_SpecialLevel final : public GameWindow<Engine::NoProps> {
public:
    static constexpr const char* CupAsset = "Prefab/SpecialCup/Cup_{0}";
    // The preview's cups are drawn at this size of the board's.
    static constexpr float kPreviewCupScale = 0.4f;
    static constexpr int kTwinkles = 40;

    explicit Window_SpecialLevel(std::string assetPath);

    void BtnPlay();
    void BtnSkip();
    // Rebuilds the preview of the current special level under the cups node.
    void UpdateTubes();

    // The special module's links to the windows (CoinClaim after a win) and
    // the level-complete windows' question whether the offer is due.
    static void InstallLinks();

    Engine::Node* trmContent = nullptr;
    Engine::Node* trmEffect = nullptr;
    Engine::Node* trmCups = nullptr;
    Engine::Node* trmTitle = nullptr;

protected:
    float BackdropAlpha() const override { return 0.0f; }
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    bool closing_ = false;
    // The context the preview's views read. Each cup also holds it (and its
    // own model), so a cup that outlives the window never reads freed memory.
    std::shared_ptr<Game::BoardContext> previewContext_;

    void PlayEffect(bool on);
    void CloseStep();
};

}  // namespace Tovalen::GameUI
