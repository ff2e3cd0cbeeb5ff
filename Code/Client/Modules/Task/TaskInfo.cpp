#include "Client/Modules/Task/TaskInfo.h"

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;

std::optional<Engine::Sprite> TaskInfo::Icon() const {
    if (!Client::Inst || !Client::Inst->Icon) return std::nullopt;
    return Client::Inst->Icon->GetIcon(Data.IconId);
}

bool TaskInfo::HasUnclaimed() const {
    const int32_t goal = Goal();
    return goal > 0 && Progress() / goal > RewardCount();
}

void TaskInfo::CreateChecker() {
    Checker = TaskChecker::CreateChecker(Data.Checker, Data.Param, Data.Goal, Data.Rewards, true);
}

void TaskInfo::GetReward(std::function<void(bool, const std::vector<RewardItemInfo>&)> onDone, bool showGet,
                         const std::string& fromPath) {
    // A claim pays once per goal reached: a second tap, or a claim of a
    // task whose reached goals were all claimed, grants nothing.
    if (!Checker || !CanGetReward() || !HasUnclaimed()) {
        if (Checker && CanGetReward())
            Client::LogWarning("[TaskInfo] task " + std::to_string(Data.Id) + " was claimed already");
        if (onDone) onDone(false, {});
        return;
    }
    const std::vector<RewardItemInfo> rewards = Checker->Rewards();
    const int32_t goal = Goal();
    SetRewardCount(goal > 0 ? Progress() / goal : 0);
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddRewards(rewards, fromPath);
    if (Client::Inst && Client::Inst->Task) Client::Inst->Task->SaveInfo(true);
    if (!showGet) {
        if (onDone) onDone(true, rewards);
        return;
    }
    ShowAward(rewards, 5, [onDone, rewards] {
        if (onDone) onDone(true, rewards);
    });
}

void ShowAward(const std::vector<RewardItemInfo>& rewards, int32_t animIndex, std::function<void()> onClosed) {
    const auto& open = Links().OpenWindow;
    if (!open || rewards.empty()) {
        if (onClosed) onClosed();
        return;
    }
    auto items = JArray::New();
    for (const RewardItemInfo& r : rewards) {
        auto pair = JArray::New();
        pair->Add(static_cast<int32_t>(r.GetItemEnum()));
        pair->Add(r.Amount());
        items->Add(pair);
    }
    auto msg = JObject::New();
    msg->Set("ItemInfos", items);
    msg->Set("AnimIndex", animIndex);
    open(1015, msg);
    // The award window reports nothing back on close; the caller's
    // continuation runs now and the views wait for the window themselves.
    if (onClosed) onClosed();
}

}  // namespace Tovalen::GameClient
