#pragma once
// A task at run time: its table row and the checker that counts it. A task
// whose checker could not be made (logged) shows 0 of 0 and is never done.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/Modules/Task/TaskChecker.h"

namespace Tovalen::GameClient {

class TaskInfo {
public:
    explicit TaskInfo(TaskData data) : Data(std::move(data)) {}
    virtual ~TaskInfo() = default;

    TaskData Data;
    std::unique_ptr<TaskChecker> Checker;

    int32_t Progress() const { return Checker ? Checker->TaskProgress() : 0; }
    void SetProgress(int32_t value) {
        if (Checker) Checker->SetTaskProgress(value);
    }
    int32_t Goal() const { return Checker ? Checker->TaskGoal() : 0; }
    int32_t NeedProgress() const { return Checker ? Checker->NeedProgress() : 0; }
    std::string ProgressStr() const { return Checker ? Checker->ProgressStr() : "0/0"; }
    int32_t LastProgress() const { return Checker ? Checker->LastTaskProgress() : 0; }
    int32_t LastDeltaProgress() const { return Checker ? Checker->LastDeltaProgress() : 0; }
    std::string LastProgressStr() const { return Checker ? Checker->LastProgressStr() : "0/0"; }
    int32_t RewardCount() const { return Checker ? Checker->RewardCount : 0; }
    void SetRewardCount(int32_t value) {
        if (Checker) Checker->RewardCount = value;
    }
    int32_t TaskType() const { return Data.Type; }
    // The icon module's picture for the row's icon.
    std::optional<Engine::Sprite> Icon() const;
    // Done: the goal is reached.
    bool CanGetReward() const { return ProgressValue() >= 1; }
    bool HasReward() const { return RewardCount() > 0; }
    // Goals reached that were not claimed yet (a task keeps counting past
    // its goal, so one more goal's worth makes it claimable again).
    bool HasUnclaimed() const;

    virtual float ProgressValue() const { return Checker ? Checker->ProgressValue() : 0.f; }
    virtual float LastProgressValue() const { return Checker ? Checker->LastProgressValue() : 0.f; }
    // Checker from the row: its goal and rewards, counting past the goal.
    virtual void CreateChecker();

    void EnableCheck() {
        if (Checker) Checker->OnEnable();
    }
    void DisableCheck() {
        if (Checker) Checker->OnDisable();
    }

    // Claims what was reached and not yet claimed: grants the rewards once
    // (source fromPath), records progress / goal as RewardCount and saves
    // the task module; with showGet the award window shows them first.
    // onDone(false, {}) when there is nothing to claim.
    void GetReward(std::function<void(bool, const std::vector<RewardItemInfo>&)> onDone, bool showGet,
                   const std::string& fromPath);
};

// Opens the award window with the rewards; onClosed when it closed (at once
// without a window framework).
void ShowAward(const std::vector<RewardItemInfo>& rewards, int32_t animIndex, std::function<void()> onClosed);

}  // namespace Tovalen::GameClient
