#pragma once
// The pet mode's introduction. Page 1 is a short hint shown when the screen
// opens (the hungry dog, gone after 4 s, then the tutorial hand points at
// the pet button); page 2, from the pet button, explains the mode and feeds
// the dog: it enters the pet mode.

#include <cstdint>

#include "Tovalen/Engine/Scene/NodeHandle.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_PetIntro : Engine::UIMessage {
    int32_t Index = 1;  // 1: the short hint, 2: the page with the feed button
};

struct Props_Window_PetIntro {
    bool actContent1 = false;
    bool actContent2 = false;

    static void Describe(Engine::PropsSchema<Props_Window_PetIntro>& s);
};

class Window_PetIntro final : public GameWindow<Props_Window_PetIntro> {
public:
    static constexpr double kHintSeconds = 4;
    explicit Window_PetIntro(std::string assetPath);

    void BtnClick();
    void BtnFeed();
    int32_t Index() const { return index_; }

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    int32_t index_ = 1;
    void AddDogs();
};

}  // namespace Tovalen::GameUI
