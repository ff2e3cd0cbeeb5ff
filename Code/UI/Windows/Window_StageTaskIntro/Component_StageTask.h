#pragma once
// The daily challenge panel of the level-complete windows. One shared panel
// moves from host to host: each time it is shown it starts from the
// progress shown last time, fills to the current progress, takes a reached
// goal's reward (the award window shows it) and moves on to the next task.
// A tap opens the challenge overview; at the day's end it offers more
// challenges behind a rewarded video.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "Tovalen/Engine/UI/UIWindow.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

struct Props_Component_StageTask {
    bool actStageContent = true;
    bool actStageNetNotReachable = false;
    bool actStageDesc = true;
    std::string txtStageDesc;
    bool actStageFinished = false;
    float sliStageProgress = 0;
    std::string txtStageProgress;
    Engine::Sprite sprStageGoal;
    Engine::Sprite sprStageReward;
    std::string txtStageReward;

    static void Describe(Engine::PropsSchema<Props_Component_StageTask>& s);
};

class Component_StageTask {
public:
    static constexpr const char* kLayout = "Windows/Component_StageTask";
    static constexpr const char* kHostPath = "Content/StageTaskPos";
    static constexpr double kFill = 0.5;  // seconds of a bar fill
    static constexpr float kRewardCoin = 84, kRewardProp = 106;

    // Places the panel under the host's node (kept at its local placement)
    // and opens it; nothing until the challenge is past its unlock level.
    static void Show(Engine::UIWindow& host, const std::string& nodePath = kHostPath);
    // Closes the panel if it exists.
    static void Hide();
    static bool IsShow();
    // The entry sequence is still running (filling, claiming, waiting for
    // the award window).
    static bool IsBusy();
    static Component_StageTask* Instance();

    void BtnStageTask();
    void BtnStageReset();
    const Props_Component_StageTask& Props() const { return view_.props; }
    Engine::Node* Root() const { return view_.ViewRoot(); }

    // Runs the queued steps; called every frame by the panel's node.
    void Tick(float dt);

private:
    Component_StageTask() = default;
    bool Build(Engine::UIManager& ui, Engine::Node& parent);
    void Open();
    void Close();
    void SetUp();
    void Refresh(bool animate);
    void RefreshNetwork();
    void StartEntry();
    void Claim();
    void Progress(float value);
    void Block(bool on);

    using Step = std::function<bool(float dt)>;
    void Then(Step step) { steps_.push_back(std::move(step)); }
    void Wait(double seconds);
    void WaitUntil(std::function<bool()> cond);
    void Do(std::function<void()> fn);
    void Fill(float to);

    Engine::UIView<Props_Component_StageTask> view_;
    OverlaySlot slot_;
    bool isOpen = false;
    bool firstOpen_ = true;
    float netTimer_ = 0;
    std::deque<Step> steps_;
    static std::unique_ptr<Component_StageTask> mStageTask;
};

}  // namespace Tovalen::GameUI
