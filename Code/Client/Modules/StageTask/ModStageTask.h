#pragma once
// The daily challenge: one task at a time. Each day starts with the table's
// fixed sequence; once it is claimed through, the stage is finished, and a
// rewarded video starts another cycle of random pool tasks that ends with
// the bonus task. The day the challenge unlocks uses easier goals. All of
// it starts again at the daily refresh. The current task's checker listens
// only while the challenge is unlocked.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Modules/Task/TaskInfo.h"
#include "Client/Table/StageTaskData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModStageTask : public IModBase {
public:
    ModStageTask();
    ~ModStageTask() override;

    static constexpr const char* VideoPlacement = "StageReset";
    static constexpr const char* FromPath = "Task";
    // The bonus task of a cycle is task-table row TaskCount + BonusTaskBase.
    static constexpr int32_t BonusTaskBase = 1000;

    std::map<int32_t, StageTaskData> TaskDatas;
    std::unique_ptr<GameClient::TaskInfo> TaskInfo;  // the current task
    float TaskProgress = 0;                          // the progress value last shown
    int32_t TaskCount = 0;                           // rows of the daily sequence
    int32_t RewardCount = 0;                         // tasks claimed today
    bool IsReset = false;
    Plugin::Json::JArrayPtr RandomTaskIds;
    bool ShowIntro = false;
    bool IsFirst = false;
    std::vector<int32_t> usedTaskId;
    std::map<int32_t, std::vector<int32_t>> successorTaskInfo;

    // The rewarded video of a new cycle; unset: the advertising module.
    // finished(true) only when watched to the end; called once.
    std::function<void(const std::string& placement, std::function<void(bool finished)>)> ShowVideo;
    // The random draws of the pool (tests seed it).
    std::mt19937_64 Random{std::random_device{}()};

    bool IsUnlock() const;
    // A current task whose goal is reached and whose reward is not taken.
    bool CanGetTaskReward() const;
    // Today's sequence or the cycle after a reset is claimed through.
    bool IsFinished() const;
    // Seconds to the end of the local day while the network time is known, else 0.
    int64_t CountDown() const;
    // "Task_" and the checker's name without "Checker" (the bonus uses Task_WinLevel).
    std::string GoalSpriteName() const;
    // The introduction is due: unlocked, not shown today, network time known.
    bool IsIntroDue() const;

    void SetFirstTask();
    void EnableChecker();
    void RefreshTask();
    // A new cycle after the "StageReset" video was watched.
    void ResetTask();
    // The rewarded video, then ResetTask; onDone(true) when a cycle started.
    void PlayResetVideo(std::function<void(bool)> onDone);
    // Claims the current task (source "Task"), moves on to the next one.
    void GetTaskReward(bool showGet);
    void GetSuccessorTask();
    int32_t GetRandomId();
    void SetShowIntro();

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModStageTask"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    void CreateTask(int32_t taskId);
    const StageTaskData* Row(int32_t id) const;
    void OnDailyRefresh(EventEnum, const EventArgs&);
};

}  // namespace Tovalen::GameClient
