/*
 * Builds tiered achievements from table rows, measures them against counters kept by other modules
 * and pays out the tiers' rewards. InitData loads the rows and InitInfo joins each tier to its
 * achievement and restores its claim count, so InitData has to come first. AchieveInfo::Progress
 * reads the live counter, the tier's Progress turns it into a fraction, and CanGetReward and the
 * sorted list build on that fraction. GetReward raises RewardedTimes, which ToJson writes under
 * the keys InitInfo reads.
 */
#include "Client/Modules/Achieve/ModAchieve.h"

#include <algorithm>
#include <set>

#include "Client/Client.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Task/TaskInfo.h"
#include "Client/SavedValue.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

bool IsSkin(int32_t item) {
    // Integer division drops the last three digits, so an item id of 7012 gives 7000, and that is
    // compared with the skin types.
    const int32_t type = item / 1000 * 1000;
    return type == ToInt(ItemType::WallPaper) || type == ToInt(ItemType::BallTheme) ||
           type == ToInt(ItemType::BottleTheme);
}

// A bag entry whose amount is zero does not count as owned. Without a client or a bag nothing is
// owned, so RewardPair keeps the first pair.
bool Owns(int32_t item) {
    if (!Client::Inst || !Client::Inst->Bag) return false;
    const BagItemInfo* held = Client::Inst->Bag->GetItem(static_cast<ItemEnum>(item));
    return held != nullptr && held->Amount() > 0;
}

}  // namespace

// ---- one achievement ----

int32_t AchieveInfo::Progress() const {
    const Client* c = Client::Inst;
    if (!c) return 0;
    switch (Type()) {
        // The highest unlocked level is not counted as won: UnlockedLevel 12 gives 11 wins, and 0
        // or 1 gives 0.
        case AchieveType::WinLevel: return c->Level ? std::max(0, c->Level->UnlockedLevel - 1) : 0;
        case AchieveType::StarTournamentRank: {
            const auto& top = ModAchieve::Tournament().TopTimes;
            return top ? std::max(0, top()) : 0;
        }
        case AchieveType::UseRefresh: return c->Game ? c->Game->UseRefreshTimes : 0;
        case AchieveType::UseUndo: return c->Game ? c->Game->UseUndoTimes : 0;
        case AchieveType::AddBottle: return c->Game ? c->Game->AddBottleTimes : 0;
        case AchieveType::WinStreak: return c->Game ? c->Game->WinStreak : 0;
    }
    // Type() is a plain cast of the row's id, so a row whose id matches no case lands here; with
    // zero progress its tiers are not reached.
    return 0;
}

bool AchieveInfo::IsUnlocked() const {
    const Client* c = Client::Inst;
    if (Type() == AchieveType::WinStreak) return c && c->Game && c->Game->IsWinStreakUnlock();
    if (Type() == AchieveType::StarTournamentRank) {
        if (const auto& unlock = ModAchieve::Tournament().IsUnlock) return unlock();
        return c && c->Level && c->Config && c->Level->UnlockedLevel >= c->Config->unlock_star_tournament;
    }
    return true;
}

// With targets 10, 50 and 100 and a progress of 50, the tier of 100 is returned, since a target
// equal to the progress counts as reached. Tiers are taken in table order and not sorted here, so
// the table has to list them by rising target. The pointer is owned by LevelInfos and dies when
// InitInfo or ResetInfo clears the achievements.
AchieveLevelInfo* AchieveInfo::LevelInfo() const {
    if (LevelInfos.empty()) return nullptr;
    const int32_t progress = Progress();
    for (const auto& tier : LevelInfos)
        if (tier->Data.Target > progress) return tier.get();
    return LevelInfos.back().get();
}

bool AchieveInfo::CanGetReward() const {
    return std::any_of(LevelInfos.begin(), LevelInfos.end(), [](const auto& t) { return t->CanGetReward(); });
}

// ---- one tier ----

bool AchieveLevelInfo::IsFinish() const { return !Owner->Data.IsLoop && RewardedTimes > 0; }

float AchieveLevelInfo::Progress() const {
    const int64_t progress = Owner->Progress();
    // A repeating tier subtracts the rounds already paid. With target 20, progress 50 and one
    // claim this is (50 - 20) / 20 = 1.5, so it can be claimed; after that claim it is 0.5. The
    // product is taken in 64 bits so that many rounds cannot overflow.
    if (Owner->Data.IsLoop)
        return static_cast<float>(progress - static_cast<int64_t>(RewardedTimes) * Target()) /
               static_cast<float>(Target());
    // A claimed one-time tier drops to 0, which also moves it behind tiers in progress in
    // SortedAchieveInfos.
    if (RewardedTimes > 0) return 0.f;
    // The record alone can complete a streak tier, so it stays claimable when the current streak
    // has fallen below the target.
    if (Owner->Type() == AchieveType::WinStreak && Client::Inst && Client::Inst->Game &&
        Client::Inst->Game->WinStreakRecord >= Data.Target)
        return 1.f;
    return static_cast<float>(progress) / static_cast<float>(Target());
}

std::string AchieveLevelInfo::ProgressStr() const {
    int64_t shown = Owner->Progress();
    if (Owner->Data.IsLoop)
        shown -= static_cast<int64_t>(RewardedTimes) * Target();
    else if (Owner->Type() == AchieveType::WinStreak && Client::Inst && Client::Inst->Game &&
             Client::Inst->Game->WinStreakRecord >= Data.Target)
        shown = Data.Target;
    return Plugin::Util::Format("{0}/{1}", std::to_string(shown), std::to_string(Data.Target));
}

// One claim pays one round: a repeating tier that is several rounds ahead stays claimable until
// the fraction falls below 1.
bool AchieveLevelInfo::CanGetReward() const { return !IsFinish() && Progress() >= 1; }

std::string AchieveLevelInfo::Title() const {
    return Data.Title.empty() ? std::string() : Plugin::Util::Utility::Kit_Local(Data.Title);
}

std::string AchieveLevelInfo::Desc() const {
    return Plugin::Util::Format(Plugin::Util::Utility::Kit_Local(Owner->Data.Desc), std::to_string(Data.Target));
}

std::vector<int32_t> AchieveLevelInfo::RewardPair() const {
    const auto& r = Data.Reward;
    if (r.size() < 2) return {};
    // Needs a second pair to fall back on. A row of [skin, 1, item, 50] pays the skin first and,
    // once that skin is in the bag, 50 of the item; with fewer than four numbers the first pair is
    // paid even if owned.
    if (r.size() >= 4 && IsSkin(r[0]) && Owns(r[0])) return {r[2], r[3]};
    return {r[0], r[1]};
}

std::vector<RewardItemInfo> AchieveLevelInfo::Reward() const {
    const std::vector<int32_t> pair = RewardPair();
    if (pair.empty()) {
        Client::LogError("[ModAchieve] tier " + std::to_string(Data.Id) + ": Reward Item is Error");
        return {};
    }
    return RewardItemInfo::FromPairs(pair, "AchieveLevelData " + std::to_string(Data.Id));
}

bool AchieveLevelInfo::GetReward() {
    if (!CanGetReward()) {
        Client::LogWarning("[ModAchieve] tier " + std::to_string(Data.Id) + " has nothing to claim");
        return false;
    }
    // Counted first: whatever the grant does, the tier cannot pay twice.
    RewardedTimes = SavedValue::SaturatingAdd(RewardedTimes, 1);
    // Resolved before the bag is changed. Asked again after a skin was granted, RewardPair would
    // find it owned and return the alternative, so ShowAward has to use this same list.
    const std::vector<RewardItemInfo> reward = Reward();
    if (Client::Inst && Client::Inst->Bag && !reward.empty()) Client::Inst->Bag->AddRewards(reward, ModAchieve::FromPath);
    if (Client::Inst && Client::Inst->Achieve) Client::Inst->Achieve->SaveInfo(true);
    const int32_t level = Client::Inst && Client::Inst->Level ? Client::Inst->Level->UnlockedLevel : 0;
    LogEvent::Achieve_Reward.Report({"achieve_id", Owner->Data.Id, "tier_id", Data.Id, "times", RewardedTimes,
                                     "u_level", level});
    Client::Log("[ModAchieve] tier " + std::to_string(Data.Id) + " claimed");
    ShowAward(reward, 0, {});
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::GetAchieveReward, {});
    return true;
}

// ---- the module ----

ModAchieve::TournamentLinks& ModAchieve::Tournament() {
    // Built on first use and kept for the whole run, so links set here outlast a client and are
    // shared by each one.
    static TournamentLinks links;
    return links;
}

bool ModAchieve::CanGetReward() const {
    return std::any_of(AchieveInfos.begin(), AchieveInfos.end(),
                       [](const auto& a) { return a->IsUnlocked() && a->CanGetReward(); });
}

bool ModAchieve::AnyClaimable() {
    return Client::Inst && Client::Inst->Achieve && Client::Inst->Achieve->CanGetReward();
}

std::vector<AchieveLevelInfo*> ModAchieve::SortedAchieveInfos() const {
    // The sort keys are read once for each tier, so the comparison works on fixed values instead
    // of asking the live counters again in the middle of the sort.
    struct Entry {
        AchieveLevelInfo* tier;
        bool claimable;
        float progress;
        bool finished;
        int32_t sort;
    };
    std::vector<Entry> entries;
    for (const auto& a : AchieveInfos) {
        if (!a->IsUnlocked()) continue;
        for (const auto& t : a->LevelInfos)
            entries.push_back({t.get(), t->CanGetReward(), t->Progress(), t->IsFinish(), a->Data.Sort});
    }
    // Stable, so tiers that tie on each key keep table order. Target() is at least 1, which keeps
    // progress finite and the comparison consistent.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.claimable != y.claimable) return x.claimable;
        if (x.progress != y.progress) return x.progress > y.progress;
        if (x.finished != y.finished) return !x.finished;
        return x.sort < y.sort;
    });
    std::vector<AchieveLevelInfo*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.tier);
    return out;
}

AchieveLevelInfo* ModAchieve::GetLevelInfo(int32_t tierId) const {
    for (const auto& a : AchieveInfos)
        for (const auto& t : a->LevelInfos)
            if (t->Data.Id == tierId) return t.get();
    return nullptr;
}

void ModAchieve::InitData(Callback onDone) {
    // Cleared first, so a run without tables leaves no rows from an earlier load.
    AchieveDatas.clear();
    AchieveLevelDatas.clear();
    if (const auto& tables = Links().Tables) {
        AchieveDatas = tables->All<AchieveData>();
        AchieveLevelDatas = tables->All<AchieveLevelData>();
    } else {
        Client::LogError("[ModAchieve] No table access: no achievements");
    }
    IModBase::InitData(std::move(onDone));
}

void ModAchieve::InitInfo(const JObjectPtr& info, Callback onDone) {
    // Frees the old tiers, so pointers handed out by GetLevelInfo or SortedAchieveInfos must not
    // be kept across this call.
    AchieveInfos.clear();
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    const JObjectPtr rewarded = saved->At("Rewarded")->OptObject();
    std::set<int32_t> owners;
    for (const AchieveData& row : AchieveDatas) {
        auto a = std::make_unique<AchieveInfo>(row);
        owners.insert(row.Id);
        for (const AchieveLevelData& tier : AchieveLevelDatas) {
            if (tier.AchieveId != row.Id) continue;
            if (tier.Target <= 0)
                Client::LogError("[ModAchieve] tier " + std::to_string(tier.Id) + ": target " +
                                 std::to_string(tier.Target) + " is not positive; 1 is used");
            // The tier keeps a pointer to its owner. That stays valid when a is moved into
            // AchieveInfos below, because the move passes on the unique_ptr and leaves the
            // AchieveInfo where it is.
            auto t = std::make_unique<AchieveLevelInfo>(*a, tier);
            t->RewardedTimes = SavedValue::ReadCount(rewarded->At(std::to_string(tier.Id)));
            a->LevelInfos.push_back(std::move(t));
        }
        AchieveInfos.push_back(std::move(a));
    }
    for (const AchieveLevelData& tier : AchieveLevelDatas)
        if (!owners.count(tier.AchieveId))
            Client::LogError("[ModAchieve] tier " + std::to_string(tier.Id) + " names achievement " +
                             std::to_string(tier.AchieveId) + ", which is not in AchieveData");
    IModBase::InitInfo(info, std::move(onDone));
}

void ModAchieve::ResetInfo() {
    AchieveInfos.clear();
    IModBase::ResetInfo();
}

// Claims are keyed by tier id, and unclaimed tiers are left out. A tier that InitInfo did not
// build is not written, so its old claims are gone from the next save.
JObjectPtr ModAchieve::ToJson() {
    auto rewarded = JObject::New();
    for (const auto& a : AchieveInfos)
        for (const auto& t : a->LevelInfos)
            if (t->RewardedTimes > 0) rewarded->Set(std::to_string(t->Data.Id), t->RewardedTimes);
    auto o = JObject::New();
    o->Set("Rewarded", rewarded);
    return o;
}

}  // namespace Tovalen::GameClient
