/*
 * Collects the stars of won levels in a saved chest and pays it out when opened. A win comes in
 * through the AddStar link, which PreLoad installs and which looks the module up again on each
 * call. GetReward picks the prize, updates the counters, grants the prize through the bag, shows
 * the award window if asked and sends an event. The counters have to be published before the bag
 * writes.
 */
#include "Client/Modules/StarReward/ModStarReward.h"

#include <algorithm>
#include <array>
#include <random>

#include "Client/Client.h"
#include "Client/SavedValue.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

ModStarReward* Chest() { return Client::Inst ? Client::Inst->StarReward : nullptr; }

constexpr std::array<ItemEnum, 3> kProps = {ItemEnum::Hint, ItemEnum::Undo, ItemEnum::Faucet};

}  // namespace

ModStarReward::ModStarReward() : IModBase("ModStarReward") {}

bool ModStarReward::IsUnlock() const {
    if (Client::Inst == nullptr || Client::Inst->Level == nullptr || Client::Inst->Config == nullptr) return false;
    return Client::Inst->Level->UnlockedLevel >= Client::Inst->Config->unlock_star_progress;
}

void ModStarReward::AddStar(int32_t star) {
    if (!IsUnlock()) return;
    if (Client::Inst->System == nullptr || !Client::Inst->System->IsNetReached()) return;
    GetStar = star;
    // The sum saturates instead of overflowing, and the lower bound of 0 catches a negative
    // argument. 18 stars and a win of 5 give 23.
    StarCount = std::max(0, SavedValue::SaturatingAdd(StarCount, star));
    // Published only: the level module writes the document right after a win.
    SaveInfo(false);
}

std::pair<int32_t, int32_t> ModStarReward::GetReward(bool showGet) {
    std::pair<int32_t, int32_t> reward{ToInt(ItemEnum::Coin), RewardCoin};
    // Asked before RewardCount rises below: counts 0, 1 and 2 pay coins and count 3 pays a prop,
    // so the fourth opening is the first with one. Raising the count first would bring the prop
    // one opening earlier.
    if (IsProp()) {
        std::mt19937_64 engine{std::random_device{}()};
        reward = {ToInt(kProps[Plugin::Util::Utility::UniformBelow(engine, kProps.size())]), 1};
    }
    RewardCount = SavedValue::SaturatingAdd(RewardCount, 1);
    // A chest at 23 keeps 3 stars for the next one; a chest opened below 20 stops at 0.
    StarCount = std::max(0, StarCount - RewardStar);
    // Published before the grant, so the bag's immediate write carries the
    // emptied chest: a crash after it cannot pay the same chest twice.
    SaveInfo(false);
    if (Client::Inst && Client::Inst->Bag) {
        Client::Inst->Bag->AddRewards({RewardItemInfo(static_cast<ItemEnum>(reward.first), reward.second)}, "StarBox");
    }
    if (showGet) {
        const auto& links = Links();
        if (links.OpenWindow) {
            auto msg = JObject::New();
            auto items = JArray::New();
            auto pair = JArray::New();
            pair->Add(reward.first);
            pair->Add(reward.second);
            items->Add(pair);
            msg->Set("ItemInfos", items);
            msg->Set("AnimIndex", reward.first == ToInt(ItemEnum::Coin) ? CoinAnimIndex : PropAnimIndex);
            links.OpenWindow(AwardShowWindow, msg);
        }
    }
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::GetStarReward);
    return reward;
}

void ModStarReward::PreLoad(Callback onDone) {
    // The level and game modules' star links, where nobody set them yet.
    GameLinks& links = Links();
    // A link that is already set is kept, so another handler can be installed before this stage.
    if (!links.AddStar) {
        links.AddStar = [](int32_t stars) {
            if (Chest() != nullptr) Chest()->AddStar(stars);
        };
    }
    if (!links.StarChestCanOpen) links.StarChestCanOpen = [] { return Chest() != nullptr && Chest()->CanGetReward(); };
    IModBase::PreLoad(std::move(onDone));
}

void ModStarReward::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    // A damaged save never leaves a negative chest.
    StarCount = SavedValue::ReadCount(saved->At("StarCount"));
    RewardCount = SavedValue::ReadCount(saved->At("RewardCount"));
    // Not saved: after a load there is no fresh win to animate.
    GetStar = 0;
    IModBase::InitInfo(info, std::move(onDone));
}

JObjectPtr ModStarReward::ToJson() {
    auto o = JObject::New();
    o->Set("StarCount", StarCount);
    o->Set("RewardCount", RewardCount);
    return o;
}

}  // namespace Tovalen::GameClient
