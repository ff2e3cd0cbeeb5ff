#pragma once
// What the modules that hand out prizes share: the AwardShow window's
// message for a reward list, and a rewarded video whose outcome is heard
// once. For .cpp files only (it includes Client.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::GameClient {

// {"ItemInfos": [[item, amount], ...]}.
inline Plugin::Json::JObjectPtr AwardShowMessage(const std::vector<RewardItemInfo>& rewards) {
    auto items = Plugin::Json::JArray::New();
    for (const RewardItemInfo& r : rewards) {
        auto pair = Plugin::Json::JArray::New();
        pair->Add(static_cast<int32_t>(r.GetItemEnum()));
        pair->Add(r.Amount());
        items->Add(pair);
    }
    auto msg = Plugin::Json::JObject::New();
    msg->Set("ItemInfos", items);
    return msg;
}

// The advertising module's rewarded video; finished(true) only when watched
// to the end. A video that cannot start reports only its start; the caller
// hears of that as an unfinished video, and of any outcome only once.
inline void ShowRewardVideoOnce(const std::string& placement, std::function<void(bool)> finished) {
    if (Client::Inst == nullptr || Client::Inst->Ad == nullptr) return finished(false);
    auto done = std::make_shared<bool>(false);
    Client::Inst->Ad->ShowVideo(
        placement,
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

}  // namespace Tovalen::GameClient
