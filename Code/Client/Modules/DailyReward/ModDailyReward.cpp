/*
 * Keeps the state of a repeating gift calendar in three saved fields: today's day, whether its
 * gift was claimed and whether the window was shown. InitData loads the table rows and InitInfo
 * builds the calendar from them before it reads the saved fields, so InitData has to run first.
 * GetReward is the one place that grants a gift, and GetDoubleReward reaches it through the
 * callback of a video. The day moves on in OnDailyRefresh, which InitInfo registers on the event
 * bus.
 */
#include "Client/Modules/DailyReward/ModDailyReward.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

// Stored callbacks look the module up here when they run, so they get null instead of an old
// pointer once Client::Inst is null.
ModDailyReward* Daily() { return Client::Inst ? Client::Inst->DailyReward : nullptr; }

std::string PairsText(const std::vector<int32_t>& pairs) {
    auto a = JArray::New();
    for (int32_t v : pairs) a->Add(v);
    return a->ToString();
}

}  // namespace

// ---- one day ----

std::string DailyRewardInfo::Name() const {
    return Plugin::Util::Format(Plugin::Util::Utility::Kit_Local("DAY {0}"), Data.Id);
}

std::vector<RewardItemInfo> DailyRewardInfo::Build(int32_t factor) const {
    // Item and amount alternate, so an odd length leaves an item without its amount. The whole day
    // then yields nothing, as no pair can be relied on.
    if (Data.Rewards.size() % 2 != 0) {
        Client::LogError("[ModDailyReward] Reward Item is Error: " + PairsText(Data.Rewards));
        return {};
    }
    std::vector<int32_t> pairs = Data.Rewards;
    // Amounts sit at the odd indexes: {7, 5, 9, 3} with factor 2 becomes {7, 10, 9, 6}.
    for (std::size_t i = 1; i < pairs.size(); i += 2) {
        // A huge amount doubles to the largest one, never to a negative.
        const int64_t v = static_cast<int64_t>(pairs[i]) * factor;
        // The 64-bit product keeps 1,500,000,000 * 2 exact until the clamp makes it 2,147,483,647.
        // A negative amount becomes 0, with factor 1 as well.
        pairs[i] = static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
    }
    return RewardItemInfo::FromPairs(pairs, "DailyRewardData day " + std::to_string(Data.Id));
}

const std::vector<RewardItemInfo>& DailyRewardInfo::Rewards() {
    // An empty result is kept like a full one, so a malformed day is built and logged once for
    // this list, not at each call.
    if (!rewards_) rewards_ = Build(1);
    return *rewards_;
}

const std::vector<RewardItemInfo>& DailyRewardInfo::DoubleRewards() {
    if (!doubleRewards_) doubleRewards_ = Build(2);
    return *doubleRewards_;
}

// Stays true after the claim; HasGetReward tells whether today's gift is already gone.
bool DailyRewardInfo::CanGetReward() const { return Data.Id == owner_->CurrentIndex; }

bool DailyRewardInfo::HasGetReward() const {
    // On day 3, days 1 and 2 are true and day 3 turns true with its claim. After the wrap to day 1
    // no day is below today's, so the whole calendar reads as unclaimed again.
    return Data.Id < owner_->CurrentIndex || (Data.Id == owner_->CurrentIndex && owner_->IsTodayGet);
}

// ---- the module ----

ModDailyReward::ModDailyReward() : IModBase("ModDailyReward") {}

bool ModDailyReward::IsUnlock() const {
    // An empty calendar counts as locked, so IsDue cannot ask for a window without days.
    if (DailyRewardInfos.empty()) return false;
    if (Client::Inst == nullptr || Client::Inst->Level == nullptr || Client::Inst->Config == nullptr) return false;
    return Client::Inst->Level->UnlockedLevel >= Client::Inst->Config->unlock_dailyreward;
}

bool ModDailyReward::IsDue() const {
    if (!IsUnlock() || HasDailyShow) return false;
    // IsUnlock has already tested Client::Inst, so only Player needs a test here.
    return Client::Inst->Player != nullptr && Client::Inst->Player->IsNetReached();
}

int32_t ModDailyReward::NextReward() const {
    // With days 1 to 7, day 3 gives 4 and day 7 gives 1, because 8 is not in the map. An empty
    // calendar also gives 1.
    return DailyRewardInfos.count(CurrentIndex + 1) ? CurrentIndex + 1 : 1;
}

DailyRewardInfo* ModDailyReward::Today() {
    auto it = DailyRewardInfos.find(CurrentIndex);
    return it == DailyRewardInfos.end() ? nullptr : &it->second;
}

void ModDailyReward::GetReward(bool isDouble, std::function<void(bool)> onNext) {
    auto report = [&onNext](bool granted) {
        if (onNext) onNext(granted);
    };
    if (IsTodayGet) {
        Client::LogWarning("[ModDailyReward] day " + std::to_string(CurrentIndex) +
                           " was already claimed today: the claim is refused");
        return report(false);
    }
    DailyRewardInfo* today = Today();
    if (today == nullptr) {
        Client::LogError("[ModDailyReward] no day " + std::to_string(CurrentIndex) +
                         " in the calendar: nothing to claim");
        return report(false);
    }
    // Set before the grant, so a claim made from inside AddRewards or onNext is refused by the
    // check at the top.
    IsTodayGet = true;
    // Published before the grant, so the bag's write carries the claim too:
    // a crash after it cannot pay the same day twice.
    SaveInfo(false);
    // A copy, because the list belongs to the calendar entry and is still read after onNext has
    // run; a calendar rebuilt in between would destroy the original.
    const std::vector<RewardItemInfo> rewards = isDouble ? today->DoubleRewards() : today->Rewards();
    if (rewards.empty()) {
        // A broken day still counts as claimed, or the calendar would be
        // stuck on it for good.
        Client::LogError("[ModDailyReward] day " + std::to_string(CurrentIndex) + " has no valid gift: nothing granted");
        SaveInfo(true);
        return report(false);
    }
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddRewards(rewards, FromPath);
    SaveInfo(true);
    Client::Log("[ModDailyReward] day " + std::to_string(CurrentIndex) + (isDouble ? " claimed doubled" : " claimed"));
    report(true);
    if (const auto& open = Links().OpenWindow) {
        // The message holds {"ItemInfos": [[item, amount], ...]}, with the amounts already doubled
        // for a doubled claim.
        auto items = JArray::New();
        for (const RewardItemInfo& r : rewards) {
            auto pair = JArray::New();
            pair->Add(static_cast<int32_t>(r.GetItemEnum()));
            pair->Add(r.Amount());
            items->Add(pair);
        }
        auto msg = JObject::New();
        msg->Set("ItemInfos", items);
        open(AwardShowWindow, msg);
    }
}

void ModDailyReward::GetDoubleReward(std::function<void(bool)> onNext) {
    if (IsTodayGet) {
        // No advert for a gift that is already gone.
        Client::LogWarning("[ModDailyReward] day " + std::to_string(CurrentIndex) +
                           " was already claimed today: no doubled claim, no video");
        if (onNext) onNext(false);
        return;
    }
    // Holds onNext by value, since the video may end after GetDoubleReward has returned.
    auto finished = [onNext](bool watched) {
        ModDailyReward* self = Daily();
        if (!watched) {
            Client::LogWarning("[ModDailyReward] the DailyReward video did not finish: no doubled gift, today's stays");
            if (onNext) onNext(false);
            return;
        }
        if (self == nullptr) {
            if (onNext) onNext(false);
            return;
        }
        // GetReward tests IsTodayGet again, so a plain claim made while the video ran leads to
        // onNext(false) and not to a second gift.
        self->GetReward(true, onNext);
    };
    // The hook wins over the advertising module. With neither there, the claim ends as an
    // unwatched video and today's gift stays.
    if (ShowVideo) return ShowVideo(VideoPlacement, finished);
    if (Client::Inst == nullptr || Client::Inst->Ad == nullptr) return finished(false);
    Client::Inst->Ad->ShowVideoOnce(VideoPlacement, finished);
}

void ModDailyReward::SetDailyShow() {
    if (HasDailyShow) return;
    HasDailyShow = true;
    SaveInfo(true);
}

void ModDailyReward::PreLoad(Callback onDone) {
    GameLinks& links = Links();
    // Only an unset link is filled, so one installed earlier stays in force.
    if (!links.DailyRewardDue) links.DailyRewardDue = [] { return Daily() != nullptr && Daily()->IsDue(); };
    IModBase::PreLoad(std::move(onDone));
}

void ModDailyReward::InitData(Callback onDone) {
    DailyRewardDatas.clear();
    if (const auto& tables = Links().Tables) {
        // Keyed by day, so the map hands BuildCalendar the rows in ascending order; a later row
        // with the same Id replaces the earlier one.
        for (auto& row : tables->All<DailyRewardData>()) DailyRewardDatas[row.Id] = std::move(row);
    } else {
        Client::LogError("[ModDailyReward] No table access: the daily calendar is empty");
    }
    IModBase::InitData(std::move(onDone));
}

void ModDailyReward::BuildCalendar() {
    DailyRewardInfos.clear();
    // Days run 1, 2, 3, ... : a gap would make "the next day" name a gift
    // that is not there, so the calendar ends before it.
    int32_t expect = 1;
    for (const auto& [day, row] : DailyRewardDatas) {
        if (day != expect) {
            Client::LogError("[ModDailyReward] DailyRewardData: day " + std::to_string(expect) +
                             " is missing; the calendar ends at day " + std::to_string(expect - 1) + ", day " +
                             std::to_string(day) + " and later are not used");
            break;
        }
        // Each entry points back to this module and reads CurrentIndex and IsTodayGet through it,
        // so a change of day shows in every entry without a rebuild.
        DailyRewardInfos.emplace(day, DailyRewardInfo(*this, row));
        ++expect;
    }
}

void ModDailyReward::InitInfo(const JObjectPtr& info, Callback onDone) {
    // Has to come before the saved day is checked, because LastDay reads the calendar built here.
    BuildCalendar();
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    CurrentIndex = SavedValue::ReadInt(saved->At("CurrentIndex"), 1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max());
    IsTodayGet = SavedValue::ReadBool(saved->At("IsTodayGet"), false);
    HasDailyShow = SavedValue::ReadBool(saved->At("HasDailyShow"), false);
    if (CurrentIndex <= 0) {
        if (CurrentIndex < 0 || IsTodayGet)
            Client::LogWarning("[ModDailyReward] saved day " + std::to_string(CurrentIndex) + ": starting again at day 1");
        // Day 0 drops the claim, so day 1 can be claimed today; a negative day keeps the saved
        // flag.
        if (CurrentIndex == 0 && IsTodayGet) IsTodayGet = false;
        CurrentIndex = 1;
    } else if (const int32_t last = LastDay(); last > 0 && CurrentIndex > last) {
        // The calendar got shorter. A claim made today stands: the day
        // becomes the last one, so tomorrow is day 1 and nothing is paid twice.
        Client::LogWarning("[ModDailyReward] saved day " + std::to_string(CurrentIndex) + " is past the last day " +
                           std::to_string(last) + (IsTodayGet ? ": tomorrow starts at day 1" : ": back to day 1"));
        // With 7 days and a saved day 9, a claimed day becomes 7 and an unclaimed one becomes 1.
        // An empty calendar has last day 0 and keeps the saved day.
        CurrentIndex = IsTodayGet ? last : 1;
    }
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModDailyReward::OnDailyRefresh);
        // Removed first so that a second InitInfo does not make the handler run twice. The match
        // works on owner and method, so this newly made listener finds the earlier one.
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

void ModDailyReward::ResetInfo() {
    CurrentIndex = 1;
    IsTodayGet = false;
    HasDailyShow = false;
    IModBase::ResetInfo();
}

void ModDailyReward::OnDailyRefresh(EventEnum, const EventArgs&) {
    // Cleared with or without a claim, so IsDue can ask for the window again on the new day.
    HasDailyShow = false;
    if (IsTodayGet) {
        IsTodayGet = false;
        CurrentIndex = NextReward();
    }
    Client::Log("[ModDailyReward] new day: today is day " + std::to_string(CurrentIndex));
    SaveInfo(true);
}

JObjectPtr ModDailyReward::ToJson() {
    auto o = JObject::New();
    // InitInfo reads these same keys; a key renamed on one side alone would load as its default.
    o->Set("CurrentIndex", CurrentIndex);
    o->Set("IsTodayGet", IsTodayGet);
    o->Set("HasDailyShow", HasDailyShow);
    return o;
}

}  // namespace Tovalen::GameClient
