/*
 * Keeps the task table and builds one live task for each row marked to show, restoring and saving
 * its counts. InitData must fill the table before InitInfo runs, because InitInfo makes tasks only
 * from the rows it finds there. ToJson writes the same keys that InitInfo reads, so the two must
 * change together.
 */
#include "Client/Modules/Task/ModTask.h"

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

ModTask::~ModTask() { Clear(); }

void ModTask::Clear() {
    // Listening stops before the tasks are freed, since each checker's listener captures a raw
    // pointer to it.
    for (auto& [id, task] : TaskInfos) task->DisableCheck();
    TaskInfos.clear();
}

const TaskData* ModTask::GetTaskData(int32_t taskId) const {
    auto it = TaskDatas.find(taskId);
    return it == TaskDatas.end() ? nullptr : &it->second;
}

TaskInfo* ModTask::GetTask(int32_t taskId) {
    auto it = TaskInfos.find(taskId);
    return it == TaskInfos.end() ? nullptr : it->second.get();
}

bool ModTask::CanGetReward() const {
    for (const auto& [id, task] : TaskInfos)
        if (task->CanGetReward() && task->HasUnclaimed()) return true;
    return false;
}

void ModTask::InitData(Callback onDone) {
    TaskDatas.clear();
    if (const auto& tables = Links().Tables) {
        // A later row with the same Id replaces the earlier one.
        for (auto& row : tables->All<TaskData>()) TaskDatas[row.Id] = std::move(row);
    } else {
        Client::LogError("[ModTask] No table access: the task table is empty");
    }
    IModBase::InitData(std::move(onDone));
}

void ModTask::InitInfo(const JObjectPtr& info, Callback onDone) {
    // A repeated InitInfo starts over, so pointers from GetTask do not survive it.
    Clear();
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    for (const auto& [id, row] : TaskDatas) {
        if (!row.IsShow) continue;
        auto task = std::make_unique<TaskInfo>(row);
        task->CreateChecker();
        task->EnableCheck();
        const auto entry = saved->At(std::to_string(id));
        // A task without a saved entry keeps the state it was created with.
        if (entry->IsObject()) {
            const JObjectPtr o = entry->AsObject();
            task->SetProgress(SavedValue::ReadCount(o->At("Progress")));
            task->SetRewardCount(SavedValue::ReadCount(o->At("RewardCount")));
        }
        TaskInfos[id] = std::move(task);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

void ModTask::ResetInfo() {
    Clear();
    IModBase::ResetInfo();
}

JObjectPtr ModTask::ToJson() {
    auto o = JObject::New();
    // Only live tasks are written, so the saved counts of a row no longer shown are not carried
    // over.
    for (const auto& [id, task] : TaskInfos) {
        auto e = JObject::New();
        e->Set("Progress", task->Progress());
        e->Set("RewardCount", task->RewardCount());
        o->Set(std::to_string(id), e);
    }
    return o;
}

}  // namespace Tovalen::GameClient
