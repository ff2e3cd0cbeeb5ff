#pragma once
// The task table and the standing tasks (rows marked IsShow), each with its
// checker listening from start-up. The daily challenge makes its own tasks
// from the same table.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Client/IModBase.h"
#include "Client/Modules/Task/TaskInfo.h"
#include "Client/Table/TaskData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModTask : public IModBase {
public:
    ModTask() : IModBase("ModTask") {}
    ~ModTask() override;

    std::map<int32_t, TaskData> TaskDatas;
    std::map<int32_t, std::unique_ptr<TaskInfo>> TaskInfos;

    const TaskData* GetTaskData(int32_t taskId) const;
    TaskInfo* GetTask(int32_t taskId);
    TaskInfo* operator[](int32_t taskId) { return GetTask(taskId); }
    // Some standing task has a goal reached and not claimed.
    bool CanGetReward() const;

    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModTask"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    // Every standing task stops listening and goes.
    void Clear();
};

}  // namespace Tovalen::GameClient
