/*
 * Counts bus events towards a goal and turns the count into text, fractions and reward lists.
 * CreateChecker picks a class by name and sets it up; OnEnable then puts the checker on the event
 * bus. The counting classes' OnEvent checks for a connection, passes an amount to Add and ends
 * with the base OnEvent, which saves the task module. Display methods read the virtual
 * TaskProgress, so a class can derive its progress instead of storing it.
 */
#include "Client/Modules/Task/TaskChecker.h"

#include <algorithm>
#include <limits>

#include "Client/Client.h"
#include "Client/SavedValue.h"

namespace Tovalen::GameClient {

namespace {

// The cut to the goal is for display only: progress 7 of goal 5 reads "5/5".
std::string Shown(int32_t progress, int32_t goal) {
    return std::to_string(std::min(progress, goal)) + "/" + std::to_string(goal);
}

float Fraction(int32_t progress, int32_t goal) {
    // A checker has goal 0 until SetTaskGoal runs; this avoids dividing by it.
    if (goal <= 0) return 0.f;
    return static_cast<float>(std::min(progress, goal)) / static_cast<float>(goal);
}

template <class T>
TaskChecker::Factory Make() {
    return [] { return std::unique_ptr<TaskChecker>(std::make_unique<T>()); };
}

}  // namespace

TaskChecker::~TaskChecker() { OnDisable(); }

// With canOverflow on, one task can pay several times: 12 with goal 5 stays 12, and TaskInfo
// counts 12 / 5 = 2 goals reached. With it off, 12 is stored as 5.
void TaskChecker::SetTaskProgress(int32_t value) {
    progress = (!canOverflow && value > goal) ? goal : value;
}

void TaskChecker::SetTaskGoal(int32_t value) {
    if (value <= 0) {
        Client::LogError("[TaskChecker] " + ClassName() + ": goal " + std::to_string(value) +
                         " is not positive; 1 is used");
        value = 1;
    }
    goal = value;
}

std::string TaskChecker::ProgressStr() const { return Shown(TaskProgress(), goal); }
float TaskChecker::ProgressValue() const { return Fraction(TaskProgress(), goal); }
std::string TaskChecker::LastProgressStr() const { return Shown(LastTaskProgress(), goal); }
float TaskChecker::LastProgressValue() const { return Fraction(LastTaskProgress(), goal); }

const std::vector<RewardItemInfo>& TaskChecker::Rewards() {
    if (!rewards_) {
        if (rewardData.empty() || rewardData.size() % 2 != 0) {
            Client::LogError("[TaskChecker] Reward Item is Error: " + ClassName() + " has " +
                             std::to_string(rewardData.size()) + " reward entries");
            // The empty list is cached too, so bad data is logged once and not at every call.
            rewards_.emplace();
        } else {
            rewards_ = RewardItemInfo::FromPairs(rewardData, "TaskChecker " + ClassName());
        }
    }
    return *rewards_;
}

void TaskChecker::SetRewardData(std::vector<int32_t> value) {
    rewardData = std::move(value);
    // The next Rewards() builds from the new pairs; references it returned earlier become invalid.
    rewards_.reset();
}

void TaskChecker::SetLastDeltaProgress(int32_t value) {
    if (!canOverflow && static_cast<int64_t>(progress) + value > goal) value = goal - progress;
    lastDeltaProgress = value;
}

void TaskChecker::OnEvent(EventEnum, const EventArgs&) {
    if (Client::Inst && Client::Inst->Task) Client::Inst->Task->SaveInfo(true);
}

void TaskChecker::OnEnable() {
    if (!Client::Inst || !Client::Inst->Event) return;
    for (EventEnum kind : EventEnums()) {
        const Listener l = Listener::Of(this, "TaskChecker", [this](EventEnum k, const EventArgs& a) { OnEvent(k, a); });
        // Listeners match by owner and key, so removing first keeps a second OnEnable from
        // registering twice and counting each event double.
        Client::Inst->Event->RemoveEvent(kind, l);
        Client::Inst->Event->AddEvent(kind, l);
    }
    enabled_ = true;
}

void TaskChecker::OnDisable() {
    if (!enabled_) return;
    enabled_ = false;
    if (!Client::Inst || !Client::Inst->Event) return;
    // The empty callable is enough, because only the owner and key identify the listener.
    for (EventEnum kind : EventEnums()) Client::Inst->Event->RemoveEvent(kind, Listener::Of(this, "TaskChecker", {}));
}

bool TaskChecker::Online() {
    return Client::Inst != nullptr && Client::Inst->Player != nullptr && Client::Inst->Player->IsNetReached();
}

void TaskChecker::Add(int32_t amount) {
    if (amount < 0) {
        Client::LogWarning("[TaskChecker] " + ClassName() + ": a negative count " + std::to_string(amount) +
                           " is ignored");
        return;
    }
    // With goal 5, overflow on and progress 3, Add(4) gives progress 7 and a delta of 4;
    // LastTaskProgress() is then 3, so a view can go from "3/5" to "5/5".
    const int32_t before = TaskProgress();
    SetTaskProgress(SavedValue::SaturatingAdd(before, amount));
    SetLastDeltaProgress(TaskProgress() - before);
}

std::map<std::string, TaskChecker::Factory>& TaskChecker::checkerMap() {
    static std::map<std::string, Factory> map;
    return map;
}

const std::map<std::string, TaskChecker::Factory>& TaskChecker::classMap() {
    static const std::map<std::string, Factory> map{
        {"Tovalen.GameClient.CollectStarChecker", Make<CollectStarChecker>()},
        {"Tovalen.GameClient.CollectWaterChecker", Make<CollectWaterChecker>()},
        {"Tovalen.GameClient.CompleteBottleChecker", Make<CompleteBottleChecker>()},
        {"Tovalen.GameClient.TaskRewardedChecker", Make<TaskRewardedChecker>()},
        {"Tovalen.GameClient.UseUndoChecker", Make<UseUndoChecker>()},
        {"Tovalen.GameClient.WinLevelChecker", Make<WinLevelChecker>()},
    };
    return map;
}

// An exact name in checkerMap wins; otherwise "WinLevel" becomes
// "Tovalen.GameClient.WinLevelChecker" and is looked up in classMap. Restore saved progress only
// after this returns: a new checker has goal 0 and overflow off, so SetTaskProgress(7) would store
// 0.
std::unique_ptr<TaskChecker> TaskChecker::CreateChecker(const std::string& checkerName, const std::string& paramStr,
                                                        int32_t goal, std::vector<int32_t> rewardData,
                                                        bool canOverflow) {
    std::unique_ptr<TaskChecker> checker;
    if (auto it = checkerMap().find(checkerName); it != checkerMap().end()) {
        checker = it->second();
    } else if (!checkerName.empty()) {
        if (auto c = classMap().find("Tovalen.GameClient." + checkerName + "Checker"); c != classMap().end())
            checker = c->second();
    }
    if (!checker) {
        Client::LogWarning("TaskChecker " + checkerName + " not found!");
        return nullptr;
    }
    checker->SetTaskGoal(goal);
    checker->SetRewardData(std::move(rewardData));
    checker->canOverflow = canOverflow;
    checker->SetTaskParam(paramStr);
    return checker;
}

// ---- the counting checkers ----

namespace {

// The first argument as a count; none (logged) when it is missing or not an integer.
std::optional<int32_t> FirstCount(const EventArgs& args, const char* who) {
    if (!args.empty()) {
        // An int32 passes unchanged, so -3 reaches Add, which warns and ignores it; an int64 is
        // clamped, so -3 becomes 0 and 3000000000 becomes 2147483647.
        if (const auto* v = std::get_if<int32_t>(&args.front())) return *v;
        if (const auto* v = std::get_if<int64_t>(&args.front()))
            return static_cast<int32_t>(std::clamp<int64_t>(*v, 0, std::numeric_limits<int32_t>::max()));
    }
    Client::LogWarning(std::string("[TaskChecker] ") + who + ": the event carries no count; ignored");
    return std::nullopt;
}

}  // namespace

// The online test comes first, so an offline event neither counts, warns nor saves. The base call
// comes last, so that the save includes the new count.
#define TOVALEN_COUNT_BY_ARGUMENT(cls)                                  \
    void cls::OnEvent(EventEnum eventType, const EventArgs& args) {     \
        if (!Online()) return;                                          \
        const auto n = FirstCount(args, #cls);                          \
        if (!n) return;                                                 \
        Add(*n);                                                        \
        TaskChecker::OnEvent(eventType, args);                          \
    }
// One event is one step, whatever arguments it carries.
#define TOVALEN_COUNT_ONE(cls)                                          \
    void cls::OnEvent(EventEnum eventType, const EventArgs& args) {     \
        if (!Online()) return;                                          \
        Add(1);                                                         \
        TaskChecker::OnEvent(eventType, args);                          \
    }
TOVALEN_COUNT_BY_ARGUMENT(CollectStarChecker)
TOVALEN_COUNT_BY_ARGUMENT(CollectWaterChecker)
TOVALEN_COUNT_ONE(CompleteBottleChecker)
TOVALEN_COUNT_ONE(UseUndoChecker)
TOVALEN_COUNT_ONE(WinLevelChecker)
#undef TOVALEN_COUNT_BY_ARGUMENT
#undef TOVALEN_COUNT_ONE

int32_t TaskRewardedChecker::TaskProgress() const {
    // Read afresh at each call, so a value given to SetTaskProgress is stored but does not show
    // here; without StageTask the progress is 0.
    return Client::Inst && Client::Inst->StageTask ? Client::Inst->StageTask->RewardCount : 0;
}

}  // namespace Tovalen::GameClient
