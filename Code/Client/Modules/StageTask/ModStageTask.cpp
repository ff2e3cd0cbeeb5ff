/*
 * Runs the daily challenge as a chain of tasks: first the fixed sequence of table rows, then
 * cycles of pool tasks that each close with a bonus task. RewardCount, the rewards claimed in the
 * current day, drives it: RefreshTask reads it to choose a task and GetTaskReward raises it. After
 * a full sequence or cycle the chain waits for ResetTask or a new day. InitData must load the rows
 * and count the sequence before InitInfo restores the saved task or creates one.
 */
#include "Client/Modules/StageTask/ModStageTask.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "Client/Client.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Game/GameRandom.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

ModStageTask* Stage() { return Client::Inst ? Client::Inst->StageTask : nullptr; }

std::string Join(const std::vector<int32_t>& values) {
    std::string out;
    // The comma goes before each value but the first, so {3, 4, 5} gives "3,4,5", the form Split
    // reads back.
    for (int32_t v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// "3,4,x,5" -> 3, 4, 5: a damaged entry is dropped (logged), the rest kept.
std::vector<int32_t> Split(const std::string& text, const char* what) {
    std::vector<int32_t> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.empty()) continue;
        try {
            // used tells how much of the part was converted: "12x" gives 12 with 2 of 3 characters
            // used and is dropped, as are negative numbers and values above IntMax. stoll throws
            // when there is no number or it is too large, and the catch leads to the same warning.
            std::size_t used = 0;
            const long long v = std::stoll(part, &used);
            if (used == part.size() && v >= 0 && v <= SavedValue::IntMax) {
                out.push_back(static_cast<int32_t>(v));
                continue;
            }
        } catch (...) {
        }
        Client::LogWarning(std::string("[ModStageTask] saved ") + what + ": \"" + part + "\" is not an id; dropped");
    }
    return out;
}

int32_t Level() { return Client::Inst && Client::Inst->Level ? Client::Inst->Level->UnlockedLevel : 0; }

}  // namespace

ModStageTask::ModStageTask() : IModBase("ModStageTask"), RandomTaskIds(JArray::New()) {}

ModStageTask::~ModStageTask() {
    // The check is switched off before its task is destroyed, as CreateTask, InitInfo and
    // ResetInfo also do.
    if (TaskInfo) TaskInfo->DisableCheck();
}

bool ModStageTask::IsUnlock() const {
    if (!Client::Inst || !Client::Inst->Level || !Client::Inst->Config) return false;
    return Client::Inst->Level->UnlockedLevel >= Client::Inst->Config->unlock_stage_task;
}

bool ModStageTask::CanGetTaskReward() const {
    // A progress value of 1 or more counts as reached. The RewardCount asked here is the task's
    // own, not the module's daily one, and above 0 it means this task has been paid.
    return TaskInfo && TaskInfo->ProgressValue() >= 1 && TaskInfo->RewardCount() <= 0;
}

bool ModStageTask::IsFinished() const {
    // With TaskCount 5 this holds at 5, 10 and so on, until ResetTask sets IsReset. RewardCount 0
    // is excluded because 0 % 5 is 0 too, and TaskCount is tested before the modulo to avoid
    // dividing by zero.
    return RewardCount > 0 && TaskCount > 0 && RewardCount % TaskCount == 0 && !IsReset;
}

int64_t ModStageTask::CountDown() const {
    if (!Client::Inst || !Client::Inst->System || !Client::Inst->System->IsNetReached()) return 0;
    using Plugin::Util::Utility;
    // The added 1 keeps the result at 1 on the stamp of 23:59:59 itself, and max stops it from
    // going below 0 afterwards. An unreached network gives 0 as well.
    return std::max<int64_t>(0, Utility::Stamp_Today_23_59_59() - Utility::Stamp_NowDateTime() + 1);
}

std::string ModStageTask::GoalSpriteName() const {
    if (!TaskInfo || !TaskInfo->Checker) return "Task_WinLevel";
    // A class name such as "CollectWaterChecker" loses its ending and gives "Task_CollectWater".
    // TaskRewardedChecker and a task without a checker share the "Task_WinLevel" sprite.
    std::string name = TaskInfo->Checker->ClassName();
    if (name == "TaskRewardedChecker") return "Task_WinLevel";
    if (const auto at = name.rfind("Checker"); at != std::string::npos) name.resize(at);
    return "Task_" + name;
}

bool ModStageTask::IsIntroDue() const {
    // IsUnlock is false without a client, so the next line can use Client::Inst untested.
    if (!IsUnlock() || ShowIntro || !TaskInfo) return false;
    return Client::Inst->System != nullptr && Client::Inst->System->IsNetReached();
}

const StageTaskData* ModStageTask::Row(int32_t id) const {
    auto it = TaskDatas.find(id);
    return it == TaskDatas.end() ? nullptr : &it->second;
}

void ModStageTask::CreateTask(int32_t taskId) {
    if (TaskInfo) TaskInfo->DisableCheck();
    const TaskData* row = Client::Inst && Client::Inst->Task ? Client::Inst->Task->GetTaskData(taskId) : nullptr;
    if (!row) {
        Client::LogError("[ModStageTask] task " + std::to_string(taskId) +
                         " is not in TaskData: the challenge has no task to count");
        // The empty task keeps the requested id and spares callers a null test on TaskInfo.
        // CreateChecker is not called for it, which is why callers test Checker before they set a
        // goal.
        TaskData empty;
        empty.Id = taskId;
        TaskInfo = std::make_unique<GameClient::TaskInfo>(empty);
        return;
    }
    TaskInfo = std::make_unique<GameClient::TaskInfo>(*row);
    TaskInfo->CreateChecker();
}

void ModStageTask::RefreshTask() {
    // RewardCount picks the branch. With TaskCount 5, counts 0 to 4 take rows 1 to 5 of the
    // sequence, 5 to 8 take a pool row, and 9 takes the bonus task because (9 + 1) % 5 is 0; 10 to
    // 13 are pool rows again. The test for 0 has to come before the modulo.
    if (TaskCount <= 0) {
        Client::LogError("[ModStageTask] StageTaskData has no daily sequence: no challenge today");
        return;
    }
    if (RewardCount < TaskCount) {
        const StageTaskData* row = Row(RewardCount + 1);
        if (!row) return Client::LogError("[ModStageTask] no StageTaskData row " + std::to_string(RewardCount + 1));
        CreateTask(row->TaskId);
        // Only a first run replaces the goal in the sequence; otherwise the checker keeps the one
        // it was created with.
        if (IsFirst && TaskInfo->Checker) TaskInfo->Checker->SetTaskGoal(row->FirstGoal);
    } else if ((RewardCount + 1) % TaskCount != 0) {
        // An empty pool makes GetRandomId return 0; when no row is found for the id, the bonus
        // task fills the place.
        const StageTaskData* row = Row(GetRandomId());
        if (!row) {
            Client::LogError("[ModStageTask] the pool is empty: the cycle goes on with the bonus task");
            CreateTask(TaskCount + BonusTaskBase);
            if (TaskInfo->Checker) TaskInfo->Checker->SetTaskGoal(RewardCount);
        } else {
            CreateTask(row->TaskId);
            if (TaskInfo->Checker) {
                // A pool row brings its own goal and rewards, unlike a sequence row, which
                // replaces the goal on a first run only.
                TaskInfo->Checker->SetTaskGoal(IsFirst ? row->FirstGoal : row->Goal);
                TaskInfo->Checker->SetRewardData(row->Rewards);
            }
        }
    } else {
        // This is a task id passed straight to CreateTask, not the id of a StageTaskData row. The
        // goal grows with the day: after 9 claims it is 9.
        CreateTask(TaskCount + BonusTaskBase);
        if (TaskInfo->Checker) TaskInfo->Checker->SetTaskGoal(RewardCount);
    }
    // The checker is enabled only once its goal is set. TaskInfo is not null here, because each
    // path to this line went through CreateTask.
    EnableChecker();
    TaskProgress = TaskInfo->ProgressValue();
}

void ModStageTask::EnableChecker() {
    if (!IsUnlock() || !TaskInfo) return;
    // Switching off first lets callers repeat this without enabling the same check twice.
    TaskInfo->DisableCheck();
    TaskInfo->EnableCheck();
}

void ModStageTask::GetSuccessorTask() {
    // Pool rows are those with an id above TaskCount, grouped by task. With TaskCount 5, rows 6
    // and 9 that both name task 20 become 20 -> {6, 9}. Ids are appended, so the map must be empty
    // before the call or they would be listed twice.
    for (const auto& [id, row] : TaskDatas)
        if (id > TaskCount) successorTaskInfo[row.TaskId].push_back(id);
}

int32_t ModStageTask::GetRandomId() {
    if (successorTaskInfo.empty()) GetSuccessorTask();
    if (successorTaskInfo.empty()) return 0;
    // recent limits the comparison to the newest entries of usedTaskId: with {20, 21} used, a
    // recent of 2 leaves out both tasks and a recent of 1 only task 21. skipUsed false takes the
    // whole pool.
    auto pick = [this](bool skipUsed, std::size_t recent) {
        std::vector<int32_t> out;
        const auto from = usedTaskId.size() > recent ? usedTaskId.end() - static_cast<std::ptrdiff_t>(recent)
                                                     : usedTaskId.begin();
        for (const auto& [taskId, rows] : successorTaskInfo)
            if (!skipUsed || std::find(from, usedTaskId.end(), taskId) == usedTaskId.end()) out.push_back(taskId);
        return out;
    };
    // With two or fewer tasks in the pool the last two picks can cover it:
    // then only the very last pick is avoided, and with one task it repeats.
    std::vector<int32_t> candidates = pick(true, 2);
    if (candidates.empty()) candidates = pick(true, 1);
    if (candidates.empty()) candidates = pick(false, 0);
    const int32_t taskId =
        candidates[static_cast<std::size_t>(RandomInRange(Random, 0, static_cast<int32_t>(candidates.size()) - 1))];
    // Only the last two picks are kept, as no pass above looks further back.
    usedTaskId.push_back(taskId);
    if (usedTaskId.size() > 2) usedTaskId.erase(usedTaskId.begin());
    auto& rows = successorTaskInfo[taskId];
    // A task's rows are used up from the front, but the last one stays so that the task never
    // leaves the pool: {6, 9} gives 6 first and then 9 at each later pick.
    const int32_t id = rows.front();
    if (rows.size() > 1) rows.erase(rows.begin());
    return id;
}

void ModStageTask::GetTaskReward(bool showGet) {
    if (!CanGetTaskReward()) {
        // Only a reached, untaken goal pays: a second tap or a storm of
        // events claims nothing more.
        Client::LogWarning("[ModStageTask] no challenge reward to take now");
        return;
    }
    const int32_t taskId = TaskInfo->Data.Id;
    TaskInfo->GetReward({}, showGet, FromPath);
    // Done before TaskRewarded is sent below, so the claimed task's check is already off when that
    // event goes out.
    TaskInfo->DisableCheck();
    // Raised before RefreshTask, which chooses the next task by this count.
    RewardCount = SavedValue::SaturatingAdd(RewardCount, 1);
    LogEvent::Task_Reward.Report({"task_id", taskId, "task_index", RewardCount, "u_level", Level()});
    Client::Log("[ModStageTask] task " + std::to_string(taskId) + " claimed, " + std::to_string(RewardCount) +
                " today");
    if (Client::Inst && Client::Inst->Event) {
        Client::Inst->Event->SendEvent(EventEnum::TaskRewarded, {});
        Client::Inst->Event->SendEvent(EventEnum::ShopRefresh, {});
    }
    // At a multiple of TaskCount no new task is made: the claimed one stays, and IsFinished turns
    // true once IsReset is cleared below. IsReset is needed only from a reset to the next claim.
    // At count 5 it holds IsFinished false, and after the claim 6 % 5 is no longer 0.
    if (TaskCount > 0 && RewardCount % TaskCount != 0) RefreshTask();
    IsReset = false;
    SaveInfo(true);
}

void ModStageTask::ResetTask() {
    // RewardCount is kept, so RefreshTask goes on into the next cycle and not back to row 1.
    IsReset = true;
    LogEvent::Task_Reset.Report({"task_index", RewardCount, "u_level", Level()});
    RefreshTask();
    SaveInfo(true);
}

void ModStageTask::PlayResetVideo(std::function<void(bool)> onDone) {
    auto finished = [onDone](bool watched) {
        // The module is looked up when the video ends and not captured, since it may be gone by
        // then.
        ModStageTask* self = Stage();
        if (!watched || !self) {
            Client::LogWarning("[ModStageTask] the StageReset video did not finish: no new challenges");
            if (onDone) onDone(false);
            return;
        }
        self->ResetTask();
        if (onDone) onDone(true);
    };
    // A ShowVideo function set on the module takes the place of the ad module.
    if (ShowVideo) return ShowVideo(VideoPlacement, finished);
    if (!Client::Inst || !Client::Inst->Ad) return finished(false);
    // Two callbacks share this flag, so finished runs at most once. The first acts on a failure
    // only; a success there leaves the flag unset and waits for the second callback, which passes
    // on the final result.
    auto done = std::make_shared<bool>(false);
    Client::Inst->Ad->ShowVideo(
        VideoPlacement,
        [finished, done](bool ok) {
            if (!ok && !*done) {
                *done = true;
                finished(false);
            }
        },
        [finished, done](bool ok) {
            if (*done) return;
            *done = true;
            finished(ok);
        });
}

void ModStageTask::SetFirstTask() {
    IsFirst = true;
    // The running task gets FirstGoal only while nothing has been claimed. Later tasks of the day
    // take it in RefreshTask, through IsFirst.
    if (RewardCount == 0 && TaskInfo && TaskInfo->Checker)
        if (const StageTaskData* row = Row(1)) TaskInfo->Checker->SetTaskGoal(row->FirstGoal);
}

void ModStageTask::SetShowIntro() {
    // A repeated call returns here and so does not save again.
    if (ShowIntro) return;
    ShowIntro = true;
    SaveInfo(true);
}

void ModStageTask::OnDailyRefresh(EventEnum, const EventArgs&) {
    // The daily state is cleared before RefreshTask reads it: a count of 0 selects row 1, and
    // IsFirst false keeps the ordinary goal. The pool is rebuilt from the table because the picks
    // of the day before used up rows.
    RewardCount = 0;
    IsReset = false;
    IsFirst = false;
    RandomTaskIds = JArray::New();
    usedTaskId.clear();
    successorTaskInfo.clear();
    GetSuccessorTask();
    ShowIntro = false;
    RefreshTask();
    Client::Log("[ModStageTask] new day: the challenge starts again");
    SaveInfo(true);
}

void ModStageTask::PreLoad(Callback onDone) {
    GameLinks& links = Links();
    // Only links that are still empty are filled, so a function installed earlier stays in place.
    if (!links.StageTaskIntroDue) links.StageTaskIntroDue = [] { return Stage() != nullptr && Stage()->IsIntroDue(); };
    if (!links.IsWaterTask)
        links.IsWaterTask = [] {
            const ModStageTask* s = Stage();
            // Holds only until the water task's reward is taken, not for the rest of the day.
            return s && s->IsUnlock() && s->TaskInfo && s->TaskInfo->Data.Checker == "CollectWater" &&
                   s->TaskInfo->RewardCount() <= 0;
        };
    if (!links.StartStageTasks)
        links.StartStageTasks = [] {
            if (ModStageTask* s = Stage()) {
                // The first goal is set before the check is enabled, and the save that follows
                // keeps IsFirst.
                s->SetFirstTask();
                s->EnableChecker();
                s->SaveInfo(true);
            }
        };
    IModBase::PreLoad(std::move(onDone));
}

void ModStageTask::InitData(Callback onDone) {
    TaskDatas.clear();
    TaskCount = 0;
    if (const auto& tables = Links().Tables) {
        for (auto& row : tables->All<StageTaskData>()) TaskDatas[row.Id] = std::move(row);
    } else {
        Client::LogError("[ModStageTask] No table access: no daily challenge");
    }
    // The sequence is rows 1..n of Type 1 without a gap; the pool follows.
    for (const auto& [id, row] : TaskDatas) {
        // This relies on TaskDatas being walked in ascending id order. Type 1 rows 1, 2, 3 and 5
        // give TaskCount 3; the loop then ends, and row 5, being above TaskCount, is grouped with
        // the pool.
        if (row.Type != 1) continue;
        if (id != TaskCount + 1) {
            Client::LogError("[ModStageTask] StageTaskData row " + std::to_string(id) +
                             " of the sequence follows a gap or a pool row; the sequence ends at " +
                             std::to_string(TaskCount));
            break;
        }
        ++TaskCount;
    }
    IModBase::InitData(std::move(onDone));
}

void ModStageTask::InitInfo(const JObjectPtr& info, Callback onDone) {
    // InitInfo can run on a module that already has a task, whose check must not go on beside the
    // restored one.
    if (TaskInfo) TaskInfo->DisableCheck();
    TaskInfo.reset();
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    RewardCount = SavedValue::ReadCount(saved->At("RewardCount"));
    IsReset = SavedValue::ReadBool(saved->At("IsReset"), false);
    IsFirst = SavedValue::ReadBool(saved->At("IsFirst"), false);
    const auto ids = saved->At("RandomTaskIds");
    RandomTaskIds = ids->IsArray() ? ids->AsArray() : JArray::New();
    const int32_t taskId = SavedValue::ReadInt(saved->At("TaskId"), 0, 0, SavedValue::IntMax);
    // ToJson writes TaskId only for a task with a checker, so 0 means there is nothing to restore
    // and RefreshTask chooses by RewardCount.
    if (taskId != 0 && TaskCount > 0) {
        CreateTask(taskId);
        if (TaskInfo->Checker) {
            TaskChecker& c = *TaskInfo->Checker;
            // CreateTask only knows the TaskData row, while RefreshTask may have set another goal
            // and other rewards from the stage row. Both are therefore read back from the save,
            // and a missing goal falls back to the checker's own.
            c.SetTaskGoal(SavedValue::ReadInt(saved->At("TaskGoal"), c.TaskGoal(), kIntMin, SavedValue::IntMax));
            c.SetTaskProgress(SavedValue::ReadCount(saved->At("TaskProgress")));
            c.SetTaskParam(std::to_string(SavedValue::ReadInt(saved->At("TaskParam"), -1, kIntMin,
                                                              SavedValue::IntMax)));
            const auto reward = saved->At("TaskReward");
            if (reward->IsArray()) {
                std::vector<int32_t> pairs;
                const auto list = reward->AsArray();
                for (int32_t i = 0; i < list->Count(); ++i) pairs.push_back(list->At(i)->OptInt(0));
                c.SetRewardData(std::move(pairs));
            }
            c.RewardCount = SavedValue::ReadCount(saved->At("TaskRewardCount"));
        }
    } else {
        RefreshTask();
    }
    if (TaskInfo) {
        // A task saved as reached but unpaid is claimed at once, with showGet false. GetTaskReward
        // may replace TaskInfo with the next task, so TaskProgress is read only afterwards.
        if (TaskInfo->ProgressValue() >= 1 && TaskInfo->RewardCount() <= 0 && IsUnlock())
            GetTaskReward(false);
        else
            EnableChecker();
        TaskProgress = TaskInfo->ProgressValue();
    }
    usedTaskId = Split(saved->At("UsedTaskId")->OptString(), "UsedTaskId");
    while (usedTaskId.size() > 2) usedTaskId.erase(usedTaskId.begin());
    successorTaskInfo.clear();
    const auto successor = saved->At("SuccessorTask");
    if (successor->IsObject()) {
        const JObjectPtr o = successor->AsObject();
        for (const std::string& key : o->Keys()) {
            const auto id = Split(key, "SuccessorTask key");
            auto rows = Split(o->At(key)->OptString(), "SuccessorTask");
            // A chain naming a row that is not in the pool any more is dropped.
            std::erase_if(rows, [this](int32_t r) { return r <= TaskCount || !Row(r); });
            // The key must hold exactly one task id. A list left empty is not stored, because
            // GetRandomId takes rows.front() without a test.
            if (id.size() == 1 && !rows.empty()) successorTaskInfo[id.front()] = std::move(rows);
        }
    }
    ShowIntro = SavedValue::ReadBool(saved->At("ShowIntro"), false);
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModStageTask::OnDailyRefresh);
        // Removed before it is added, so a repeated InitInfo does not leave two listeners for the
        // same day change.
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

void ModStageTask::ResetInfo() {
    successorTaskInfo.clear();
    if (TaskInfo) TaskInfo->DisableCheck();
    // No new task is created here, so TaskInfo is null until InitInfo or a daily refresh makes
    // one.
    TaskInfo.reset();
    RewardCount = 0;
    IsReset = IsFirst = ShowIntro = false;
    usedTaskId.clear();
    IModBase::ResetInfo();
}

JObjectPtr ModStageTask::ToJson() {
    auto o = JObject::New();
    o->Set("RewardCount", RewardCount);
    o->Set("IsReset", IsReset);
    o->Set("IsFirst", IsFirst);
    o->Set("RandomTaskIds", RandomTaskIds ? RandomTaskIds : JArray::New());
    // A task without a checker is left out, and the next InitInfo then finds TaskId 0 and chooses
    // anew.
    if (TaskInfo && TaskInfo->Checker) {
        const TaskChecker& c = *TaskInfo->Checker;
        o->Set("TaskId", TaskInfo->Data.Id);
        o->Set("TaskGoal", c.TaskGoal());
        o->Set("TaskProgress", c.progress);
        auto reward = JArray::New();
        for (int32_t v : c.RewardData()) reward->Add(v);
        o->Set("TaskReward", reward);
        o->Set("TaskRewardCount", c.RewardCount);
        o->Set("TaskParam", c.Param);
    }
    o->Set("UsedTaskId", Join(usedTaskId));
    auto successor = JObject::New();
    // Keys are task ids as text and values are joined rows, so 20 -> {6, 9} is saved as "20":
    // "6,9". InitInfo reads both sides back with Split.
    for (const auto& [taskId, rows] : successorTaskInfo) successor->Set(std::to_string(taskId), Join(rows));
    o->Set("SuccessorTask", successor);
    o->Set("ShowIntro", ShowIntro);
    return o;
}

}  // namespace Tovalen::GameClient
