#pragma once
// The daily challenge overview: the time left today, the current task with
// its progress, the points of the day's stage up to its big prize, and
// either the way back to play or, once the stage is done, more challenges
// behind a rewarded video.

#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Sprite.h"
#include "Tovalen/Engine/UI/UIProps.h"
#include "UI/Windows/Flow/FlowKit.h"
#include "UI/Windows/GameWindow.h"

namespace Tovalen::GameUI {

// One point of the stage: done (green with a check), current (yellow) or to come (purple).
struct Item_StageProgress {
    bool actSelf = true;
    Engine::Sprite sprIcon;
    bool actCheck = false;

    static void Describe(Engine::PropsSchema<Item_StageProgress>& s);
    // The point's look for its index in a stage at position `at`.
    void Set(int index, int taskCount, int at, bool finished);
};

struct Props_Window_StageTaskIntro {
    std::string txtStageTime;
    bool actGoal = true;
    Engine::Sprite sprGoal;
    std::string txtGoal;
    std::string txtTip;
    bool actFinished = false;
    float sliStageRewardProgress = 0;
    std::vector<Item_StageProgress> stageProgressRewards;
    std::string txtRewardTip;
    bool actBtnPlay = true;
    bool actBtnReset = false;

    static void Describe(Engine::PropsSchema<Props_Window_StageTaskIntro>& s);
};

class Window_StageTaskIntro final : public GameWindow<Props_Window_StageTaskIntro> {
public:
    static constexpr const char* PointLayout = "Windows/Item_StageProgress";
    static constexpr int kPoints = 8;

    explicit Window_StageTaskIntro(std::string assetPath);

    // The gameplay screen's pop-up queue step: opens the overview when it is
    // due today (unlocked, not shown yet, network time known); true when it
    // opened, and the queue waits while it is open.
    static bool ShowIfDue(Engine::UIManager& ui);

    void BtnPlay();
    void BtnReset();

protected:
    bool HasCloseButton() const override { return false; }
    void OnLoad() override;
    void OnFirstOpen() override;
    void OnOpen(const Engine::UIMessage* message) override;
    void OnClose() override;

private:
    Flow::Steps steps_;
    bool busy_ = false;  // the video is under way
    void Refresh();
    void RefreshTime();
    void PlacePoints(int taskCount);
};

}  // namespace Tovalen::GameUI
