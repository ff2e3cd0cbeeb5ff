#pragma once
// The sleeping dog. Page 1 (just fell asleep): the full dog yawns, then
// slides away for page 2 (asleep): the countdown to its waking, updated
// every second, with the lullaby on the voice channel. The window leaves by
// itself when the dog wakes.

#include <cstdint>
#include <string>

#include "Tovalen/Engine/Tween/Tween.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UITypes.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

struct Msg_Window_PetSleep : Engine::UIMessage {
    int32_t Index = 2;  // 1: just fell asleep, 2: already asleep
};

struct Props_Window_PetSleep {
    std::string txtDes;

    static void Describe(Engine::PropsSchema<Props_Window_PetSleep>& s);
};

class Window_PetSleep final : public GameWindow<Props_Window_PetSleep> {
public:
    static constexpr double kPageSeconds = 4;
    explicit Window_PetSleep(std::string assetPath);

    void BtnClick();
    void BtnContinue();
    // The countdown line for a time left (seconds).
    static std::string CountDownText(int64_t remain);
    int32_t Index() const { return index_; }
    bool OnSecondPage() const { return paged_; }

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    int32_t index_ = 2;
    bool paged_ = false;
    bool leaving_ = false;
    Engine::Tween fade_;
    void Tick(bool mayLeave);
    void Page(double slide);
    void StartSleepMusic();
    void StopSleepMusic();
    void AddDogs();
};

}  // namespace Tovalen::GameUI
