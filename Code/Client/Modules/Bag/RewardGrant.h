#pragma once
// What the modules that hand out prizes share: the AwardShow window's
// message for a reward list. For .cpp files only (it includes Client.h).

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

}  // namespace Tovalen::GameClient
