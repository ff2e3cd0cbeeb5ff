#pragma once
// One achievement tier in the settings list: badge (grey until the first
// claim), title, description, progress, the times a repeating one was
// claimed, a red point while it can be claimed, and its next reward. A tap
// claims it.

#include <cstdint>
#include <functional>
#include <string>

#include "Tovalen/Engine/Render/Types.h"
#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIWindow.h"

namespace Tovalen::GameClient {
class AchieveLevelInfo;
}

namespace Tovalen::GameUI {

struct Props_Component_Achieve {
    Engine::Color colBK{0.16f, 0.14f, 0.32f, 1};
    Engine::Sprite sprIcon;
    bool actTitle = true;
    std::string txtTitle;
    std::string txtDesc;
    bool actProgress = true;
    float progress = 0;
    std::string txtProgress;
    bool actTimes = false;
    std::string txtTimes;
    bool actRedPoint = false;
    Engine::Sprite sprReward;
    std::string txtReward;

    static void Describe(Engine::PropsSchema<Props_Component_Achieve>& s);
};

class Component_Achieve {
public:
    static constexpr const char* kLayout = "Windows/Component_Achieve";
    static constexpr float kHeight = 150;

    // Builds a cell under parent; Root() is null when the layout did not build.
    Component_Achieve(Engine::Node& parent, std::function<void()> onClaimed);
    void Open(GameClient::AchieveLevelInfo& info);
    // Shows the tier's current state again.
    void Refresh();
    void BtnClick();
    Engine::Node* Root() const { return view_.ViewRoot(); }
    const Props_Component_Achieve& Props() const { return view_.props; }
    int32_t TierId() const;

private:
    Engine::UIView<Props_Component_Achieve> view_;
    GameClient::AchieveLevelInfo* info_ = nullptr;
    std::function<void()> onClaimed_;
};

}  // namespace Tovalen::GameUI
