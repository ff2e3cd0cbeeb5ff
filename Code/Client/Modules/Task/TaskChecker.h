#pragma once
// A checker counts one game event on the event bus towards a goal. It
// counts only from EnableCheck to DisableCheck, and only while the device
// is online: an event that arrives offline is ignored. Checkers are made by
// name ("WinLevel" -> WinLevelChecker).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Table/TaskData.h"

namespace Tovalen::GameClient {

class TaskChecker {
public:
    virtual ~TaskChecker();

    TaskData Data;  // not set by the framework
    bool canOverflow = false;
    std::string Param;
    int32_t progress = 0;
    int32_t goal = 0;
    int32_t lastDeltaProgress = 0;
    int32_t RewardCount = 0;  // how many goals' worth were claimed; 0: not yet
    std::vector<int32_t> rewardData;

    virtual int32_t TaskProgress() const { return progress; }
    virtual void SetTaskProgress(int32_t value);
    virtual int32_t TaskGoal() const { return goal; }
    // A goal of 0 or below would make the task done (or never done) by a
    // division; it is refused (logged) and 1 is used.
    virtual void SetTaskGoal(int32_t value);
    virtual int32_t NeedProgress() const { return goal - TaskProgress(); }
    virtual std::string ProgressStr() const;
    virtual float ProgressValue() const;
    virtual int32_t LastTaskProgress() const { return TaskProgress() - lastDeltaProgress; }
    virtual std::string LastProgressStr() const;
    virtual float LastProgressValue() const;
    // The reward pairs as a list, built once; none (logged) for a malformed list.
    virtual const std::vector<RewardItemInfo>& Rewards();
    virtual void SetTaskParam(const std::string& paramStr) { Param = paramStr; }
    // Saves the task module.
    virtual void OnEvent(EventEnum eventType, const EventArgs& args);
    virtual void OnEnable();
    virtual void OnDisable();
    virtual std::vector<EventEnum> EventEnums() const { return {}; }
    // The window that helps to progress: the gameplay screen.
    virtual int32_t ShowWindow() const { return 1001; }

    int32_t LastDeltaProgress() const { return lastDeltaProgress; }
    void SetLastDeltaProgress(int32_t value);
    const std::vector<int32_t>& RewardData() const { return rewardData; }
    void SetRewardData(std::vector<int32_t> value);
    bool IsEnabled() const { return enabled_; }
    // The class name, e.g. "WinLevelChecker".
    virtual std::string ClassName() const = 0;

    using Factory = std::function<std::unique_ptr<TaskChecker>()>;
    // Factories by checker name that take precedence over the built-in
    // classes (tests, later checkers).
    static std::map<std::string, Factory>& checkerMap();
    // The built-in classes by full name ("Tovalen.GameClient.WinLevelChecker").
    static const std::map<std::string, Factory>& classMap();
    // None (logged "TaskChecker <name> not found!") for an unknown name.
    static std::unique_ptr<TaskChecker> CreateChecker(const std::string& checkerName, const std::string& paramStr,
                                                      int32_t goal, std::vector<int32_t> rewardData,
                                                      bool canOverflow);

protected:
    static bool Online();
    // progress + amount through the setter, saturating; a negative amount is ignored.
    void Add(int32_t amount);

private:
    std::optional<std::vector<RewardItemInfo>> rewards_;
    bool enabled_ = false;
};

#define TOVALEN_COUNTING_CHECKER(cls, kind)                                      \
    class cls final : public TaskChecker {                                       \
    public:                                                                      \
        std::vector<EventEnum> EventEnums() const override { return {kind}; }    \
        void OnEvent(EventEnum eventType, const EventArgs& args) override;       \
        std::string ClassName() const override { return #cls; }                  \
    };

TOVALEN_COUNTING_CHECKER(CollectStarChecker, EventEnum::CollectStar)
TOVALEN_COUNTING_CHECKER(CollectWaterChecker, EventEnum::CollectWater)
TOVALEN_COUNTING_CHECKER(CompleteBottleChecker, EventEnum::CompleteBottle)
TOVALEN_COUNTING_CHECKER(UseUndoChecker, EventEnum::UseUndo)
TOVALEN_COUNTING_CHECKER(WinLevelChecker, EventEnum::GameWin)
#undef TOVALEN_COUNTING_CHECKER

// Counts nothing: its progress is the number of daily-challenge tasks
// claimed today.
class TaskRewardedChecker final : public TaskChecker {
public:
    int32_t TaskProgress() const override;
    std::vector<EventEnum> EventEnums() const override { return {EventEnum::TaskRewarded}; }
    std::string ClassName() const override { return "TaskRewardedChecker"; }
};

}  // namespace Tovalen::GameClient
