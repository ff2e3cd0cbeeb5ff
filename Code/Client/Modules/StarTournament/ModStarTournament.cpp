/*
 * Runs a repeating star contest between the player and simulated rivals. The local weekday and
 * hour give a tournament's start and length; wins add to MyStar, and a ranking first lets the
 * rivals play the minutes since the last one. After the end, GetReward ranks the player, works out
 * the prize, resets for the next tournament and only then grants. InitData has to fill the tables
 * before InitInfo, which draws rivals and prizes from them. A network time of 0 means unknown and
 * holds back starts, stars and simulation, and PaidStartTime keeps one tournament from paying
 * twice.
 */
#include "Client/Modules/StarTournament/ModStarTournament.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Client/Client.h"
#include "Client/Modules/Shop/ModShop.h"
#include "Client/Modules/Bag/RewardGrant.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/SavedValue.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;
using Plugin::Util::DeviceClock;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kSixPm = 64800;

ModStarTournament* Tournament() { return Client::Inst ? Client::Inst->StarTournament : nullptr; }

// C++ division rounds toward zero, which would put instants before 1970 on the wrong day. Here -1
// / 86400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Local midnight of the local day of a Unix instant, as a Unix instant, and
// the weekday (Monday 1 .. Sunday 7).
std::pair<int64_t, int32_t> LocalDay(int64_t unix) {
    const auto& zone = DeviceClock::Zone();
    const int64_t wall = unix + zone.OffsetAtUtc(unix);
    const int64_t day = FloorDiv(wall, kDay);
    const int64_t midnightWall = day * kDay;
    // 1970-01-01 was a Thursday.
    const auto weekday = static_cast<int32_t>(((day % 7) + 7 + 3) % 7 + 1);
    // The offset is looked up again for midnight, because a daylight saving change later that day
    // makes it differ from the offset at the given instant. For the weekday, day 0 gives (0 + 7 +
    // 3) % 7 + 1 = 4, Thursday; the added 7 keeps negative days in range.
    return {midnightWall - zone.OffsetAtLocal(midnightWall), weekday};
}

}  // namespace

ModStarTournament::ModStarTournament() : IModBase("ModStarTournament") {}

// ---- randomness ----

double ModStarTournament::Uniform() { return static_cast<double>(Random() >> 11) * 0x1.0p-53; }

// Draws from lo up to, but not including, hiExclusive. An empty range returns lo without a draw,
// so callers that index a list must check first that it isn't empty. The span is computed in 64
// bits, since the distance between two int32_t values can overflow 32.
int32_t ModStarTournament::Between(int32_t lo, int32_t hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    return static_cast<int32_t>(lo + static_cast<int64_t>(Plugin::Util::Utility::UniformBelow(Random, span)));
}

int32_t ModStarTournament::RandomPlayerId() { return Between(GeneratedNameBase, GeneratedNameEnd); }

// ---- state ----

bool ModStarTournament::IsUnlock() const {
    if (Client::Inst == nullptr || Client::Inst->Level == nullptr || Client::Inst->Config == nullptr) return false;
    return Client::Inst->Level->UnlockedLevel >= Client::Inst->Config->unlock_star_tournament;
}

int64_t ModStarTournament::Timestamp() const {
    return Client::Inst && Client::Inst->System ? Client::Inst->System->Timestamp : 0;
}

int64_t ModStarTournament::CountDown() const {
    const int64_t now = Timestamp();
    if (now == 0 || StartTime == 0) return 0;
    // A clock set before the start shows a tournament that has not begun,
    // not one with more time left than it lasts.
    if (now < StartTime) return 0;
    return std::max<int64_t>(0, StartTime + Duration - now);
}

bool ModStarTournament::InTournament() const { return IsUnlock() && CountDown() > 0; }

// Turns true in the same second in which CountDown reaches 0, so a tournament is never running and
// payable at once. Without stars there is nothing to claim.
bool ModStarTournament::HasReward() const {
    return MyStar > 0 && Timestamp() != 0 && StartTime != 0 && Timestamp() >= StartTime + Duration;
}

// ---- timetable ----

int64_t ModStarTournament::StartTimeAt(int64_t now) {
    // Gives the latest 18:00 start on Sunday, Tuesday or Thursday. The offsets count back from
    // today's local midnight: 21600 s is 6 hours (yesterday 18:00), 108000 s is 30 hours (two days
    // ago) and 194400 s is 54 hours (three days ago). On a start day the comparison is strict, so
    // the second of 18:00:00 itself still belongs to the earlier tournament.
    if (now == 0) return 0;
    const auto [m, d] = LocalDay(now);
    const int64_t sixPm = m + kSixPm;
    switch (d) {
        case 1: return m - 21600;                             // Sunday 18:00
        case 2: return now > sixPm ? sixPm : m - 108000;      // Sunday 18:00
        case 3: return m - 21600;                             // Tuesday 18:00
        case 4: return now > sixPm ? sixPm : m - 108000;      // Tuesday 18:00
        case 5: return m - 21600;                             // Thursday 18:00
        case 6: return m - 108000;                            // Thursday 18:00
        case 7: return now > sixPm ? sixPm : m - 194400;      // Thursday 18:00
        default: return 0;
    }
}

int64_t ModStarTournament::GetStartTime() const { return StartTimeAt(Timestamp()); }

// Thursday's tournament runs three days to Sunday, the others two, so each ends where the next one
// starts. The result must stay in step with the weekdays in StartTimeAt.
int64_t ModStarTournament::GetDuration(int64_t startTime) {
    if (startTime == 0) return 0;
    // The start is 18:00 of its day; its weekday decides.
    return LocalDay(startTime).second == 4 ? ThreeDays : TwoDays;
}

void ModStarTournament::RefreshStartTime() {
    const int64_t now = GetStartTime();
    if (now == 0) return;  // no network time: the tournament waits
    // The first start ever only fills in the timetable and the top prizes. The rivals were already
    // read or drawn by InitInfo before it registered for the network event.
    if (StartTime == 0) {
        StartTime = now;
        Duration = GetDuration(StartTime);
        SetTopReward();
        // Published only: the timetable gives the same start again.
        SaveInfo(false);
        return;
    }
    // Stars not yet claimed hold the old tournament in place even when a newer one is due, because
    // a reset here would wipe the prize. GetReward does the reset in that case.
    if (MyStar <= 0 && StartTime != now) ResetTournament();
}

// Clears what belongs to one tournament and draws new rivals and top prizes. PaidStartTime,
// TopTimes and the nickname outlive it; GetReward relies on PaidStartTime surviving this call.
void ModStarTournament::ResetTournament() {
    StartTime = GetStartTime();
    Duration = GetDuration(StartTime);
    MyStar = 0;
    GetStar = 0;
    HasShow = false;
    CalcRankingStartTime = 0;
    LastCalcRankingTime = 0;
    ResetPlayers();
    SetTopReward();
    Client::Log("[ModStarTournament] new tournament from " + std::to_string(StartTime) + " for " +
                std::to_string(Duration) + " s");
    SaveInfo(false);
}

void ModStarTournament::ResetPlayers() {
    PlayerInfos.clear();
    if (PlayerDatas.empty()) return;  // said at the data stage
    for (int32_t i = 0; i < RobotCount; ++i) {
        StarTournamentRankingInfo rival;
        // Drawn with replacement, so two rivals can share a profile.
        rival.Data = PlayerDatas[static_cast<std::size_t>(Between(0, static_cast<int32_t>(PlayerDatas.size())))];
        // One rival in five gets a generated number, and all of them do when there are no
        // nicknames. The others store an index into NicknameDatas; NameOf tells the two apart by
        // GeneratedNameBase.
        const bool generated = Uniform() < 0.2 || NicknameDatas.empty();
        rival.PlayerId = generated ? RandomPlayerId() : Between(0, static_cast<int32_t>(NicknameDatas.size()));
        PlayerInfos.push_back(std::move(rival));
    }
}

// ---- stars and ranking ----

void ModStarTournament::WinStar(int32_t star) {
    const int64_t now = Timestamp();
    if (!InTournament() || now == 0 || star <= 0) return;
    // PaidStartTime is the start of the last tournament paid. GetReward refuses that one and any
    // earlier one, so stars collected there could never be claimed.
    if (StartTime <= PaidStartTime) {
        Client::LogWarning("[ModStarTournament] the clock is back in a tournament already paid: the stars stay out");
        return;
    }
    // The first win of a tournament dates the simulation 300 s back, so a ranking opened right
    // afterwards already gives the rivals 5 minutes of play, unless an earlier ranking was made
    // more recently than that.
    if (CalcRankingStartTime == 0) CalcRankingStartTime = now - 300;
    GetStar = star;
    MyStar = SavedValue::SaturatingAdd(MyStar, star);
    // Published only: the level module writes the document right after a win.
    SaveInfo(false);
}

// Catches the rivals up, minute by minute, from the last ranking to now. The stars are added for
// good, so this is not a pure query: calling it again within the same minute plays nothing more.
void ModStarTournament::SimulateRivals() {
    const int64_t now = Timestamp();
    if (now == 0) return;
    const int64_t total = Duration / 60;
    const int64_t base = std::max(CalcRankingStartTime, LastCalcRankingTime);
    // The lower bound covers a clock set back, where the difference is negative. The upper bound
    // is the tournament's length in minutes, 2880 for two days, which also limits the loop after a
    // long absence.
    const int64_t n = std::clamp<int64_t>((now - base) / 60, 0, total);
    const bool curve = ActivationDatas.size() >= 144;
    if (!curve && n > 0)
        Client::LogError("[ModStarTournament] DailyActivationData has " + std::to_string(ActivationDatas.size()) +
                         " rows, not 144: the rivals rest");
    for (StarTournamentRankingInfo& rival : PlayerInfos) {
        const int32_t initiative = rival.Data ? rival.Data->Initiative : 0;
        const int32_t winning = rival.Data ? rival.Data->Winning : 0;
        for (int64_t k = 0; curve && k < n; ++k) {
            // The curve has 144 rows of ten minutes, and 1080 minutes is 18:00, the starting hour.
            // k = 0 reads row 108 and k = 360 wraps round to row 0, so the index stays within 0 to
            // 143.
            const auto slot = static_cast<std::size_t>(((k + 1080) % 1440) / 10);
            // A minute scores only if four draws in a row succeed: the activation of the slot, a
            // one in ten chance, the rival's initiative and its winning. With activation 0.5 and
            // both other values at 50, that is 0.5 * 0.1 * 0.51 * 0.51, about 1.3 percent a
            // minute.
            if (!(Uniform() < ActivationDatas[slot].Activation)) continue;
            if (Between(0, 10) != 0) continue;
            // The draw is 0 to 99 and only a larger one fails, so an initiative of 50 passes 51
            // times in 100 and 0 still passes once.
            if (Between(0, 100) > initiative) continue;
            if (Between(0, 100) > winning) continue;
            // The upper bound is exclusive: a won minute brings 1 to 3 stars.
            rival.Star = SavedValue::SaturatingAdd(rival.Star, Between(1, 4));
        }
        // After a ranking no rival stands at 0, even when the curve is missing and nobody has
        // played.
        rival.Star = std::max(rival.Star, 1);
    }
    // Never backwards: a clock set back must not replay minutes already played.
    LastCalcRankingTime = std::max(LastCalcRankingTime, now);
}

// Works on a copy, so the player's own entry and the ranks never get into PlayerInfos or the save.
// The call still moves the simulation on and publishes the new stars, which makes it more than a
// getter.
std::vector<StarTournamentRankingInfo> ModStarTournament::GetRankingList(int32_t& myRank) {
    SimulateRivals();
    std::vector<StarTournamentRankingInfo> list = PlayerInfos;
    StarTournamentRankingInfo me;
    me.IsMe = true;
    me.Star = MyStar;
    list.push_back(me);
    // On equal stars the player goes before the rivals, and the stable sort keeps tied rivals in
    // their stored order, so the list doesn't jump between two openings.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.Star != b.Star) return a.Star > b.Star;
        return a.IsMe && !b.IsMe;
    });
    myRank = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Ranks are plain positions: with 12, 12 and 9 stars the two leaders are 1 and 2, not both
        // 1.
        list[i].Rank = static_cast<int32_t>(i + 1);
        if (list[i].IsMe) myRank = list[i].Rank;
    }
    SaveInfo(false);
    return list;
}

// Costs a full ranking with its simulation and publishing; the list is thrown away.
int32_t ModStarTournament::RankOfMe() {
    int32_t rank = 0;
    GetRankingList(rank);
    return rank;
}

// ---- prizes ----

std::optional<int32_t> ModStarTournament::PickSkin(ItemType type) {
    std::vector<int32_t> offers;
    if (SkinOffers) {
        offers = SkinOffers(type);
    } else if (Client::Inst && Client::Inst->Shop) {
        // The skins the shop sells, in its order.
        for (ShopItemInfo* good : Client::Inst->Shop->GetItems(type))
            if (const std::vector<RewardItemInfo>* payload = good->Payload(); payload && !payload->empty())
                offers.push_back(static_cast<int32_t>(payload->front().GetItemEnum()));
    }
    // An installed SkinOffers has the last word: when it returns nothing, the catalogue is not
    // tried and the table prize applies.
    if (offers.empty() && !SkinOffers && Client::Inst && Client::Inst->Bag) {
        // A shop that sells none of this kind (no shop table): every skin of the catalogue.
        for (const BagItemInfo* item : Client::Inst->Bag->GetItems(type))
            offers.push_back(static_cast<int32_t>(item->GetItemEnum()));
    }
    // Skins the player already holds drop out, so a top prize is something new. With none left the
    // result is empty, and SetTopReward takes the table's prize.
    std::vector<int32_t> open;
    for (int32_t id : offers) {
        const BagItemInfo* held = Client::Inst && Client::Inst->Bag ? Client::Inst->Bag->GetItem(static_cast<ItemEnum>(id)) : nullptr;
        if (held == nullptr || held->Amount() <= 0) open.push_back(id);
    }
    if (open.empty()) return std::nullopt;
    return open[static_cast<std::size_t>(Between(0, static_cast<int32_t>(open.size())))];
}

// Builds a flat list of item and amount pairs, slot 0 for rank 1 up to slot 2 for rank 3. Every
// path pushes two numbers, so the size is always 6, which GetRewardData and InitInfo both check.
void ModStarTournament::SetTopReward() {
    TopRewards.clear();
    const ItemType kinds[3] = {ItemType::BallTheme, ItemType::WallPaper, ItemType::BottleTheme};
    for (int slot = 0; slot < 3; ++slot) {
        if (const auto skin = PickSkin(kinds[slot])) {
            TopRewards.push_back(*skin);
            TopRewards.push_back(1);
            continue;
        }
        // The fallback takes row 0, 1 or 2 by position, not by its Min and Max, so the first three
        // rows have to be those of ranks 1 to 3.
        const auto row = static_cast<std::size_t>(slot);
        if (row < RewardDatas.size() && RewardDatas[row].Rewards.size() >= 2) {
            TopRewards.push_back(RewardDatas[row].Rewards[0]);
            TopRewards.push_back(RewardDatas[row].Rewards[1]);
        } else {
            // Said at the data stage: the rank then falls to the table.
            TopRewards.push_back(0);
            TopRewards.push_back(0);
        }
    }
}

std::vector<RewardItemInfo> ModStarTournament::GetRewardData(int32_t rank) const {
    // Rank 2 reads positions 2 and 3. The skin was drawn when the tournament began, so ownership
    // is checked again: a player who has got it since then receives the table row instead of a
    // duplicate.
    if (rank >= 1 && rank <= 3 && TopRewards.size() == 6) {
        const int32_t item = TopRewards[static_cast<std::size_t>(2 * rank - 2)];
        const int32_t amount = TopRewards[static_cast<std::size_t>(2 * rank - 1)];
        const BagItemInfo* held = Client::Inst && Client::Inst->Bag ? Client::Inst->Bag->GetItem(static_cast<ItemEnum>(item)) : nullptr;
        if (item != 0 && amount > 0 && (held == nullptr || held->Amount() <= 0)) {
            auto top = RewardItemInfo::FromPairs(std::vector<int32_t>{item, amount}, "the tournament's top prize");
            if (!top.empty()) return top;
        }
    }
    // Both limits are inclusive, and the first row that covers the rank wins. A rank outside all
    // rows gives an empty prize.
    for (const TournamentRewardData& row : RewardDatas) {
        if (row.Min <= rank && rank <= row.Max)
            return RewardItemInfo::FromPairs(row.Rewards, "TournamentRewardData row " + std::to_string(row.Id));
    }
    return {};
}

// Claims an ended tournament and returns true once it is settled, even if the table held no prize
// for the rank. The order of the steps matters: rank and prize are read from state that the reset
// below wipes.
bool ModStarTournament::GetReward() {
    if (MyStar <= 0 || !HasReward()) return false;
    if (StartTime <= PaidStartTime) {
        // Only a clock moved back can bring a paid tournament round again.
        Client::LogWarning("[ModStarTournament] the tournament from " + std::to_string(StartTime) +
                           " was already paid: no second prize");
        // Drops the stars, which would otherwise keep the paid tournament in place and block the
        // next one.
        ResetTournament();
        return false;
    }
    const int32_t rank = RankOfMe();
    const std::vector<RewardItemInfo> prize = GetRewardData(rank);
    // Kept for the log line, since the reset sets MyStar to 0.
    const int32_t stars = MyStar;
    // Set before the reset, whose SaveInfo then publishes the paid mark together with the cleared
    // stars.
    PaidStartTime = StartTime;
    if (rank >= 1 && rank <= 3) TopTimes = SavedValue::SaturatingAdd(TopTimes, 1);
    // The reset is published before the grant, so the bag's write carries
    // it: a crash after it cannot pay the same tournament twice.
    ResetTournament();
    SaveInfo(false);
    if (prize.empty()) {
        Client::LogError("[ModStarTournament] no prize for rank " + std::to_string(rank) + " in TournamentRewardData");
    } else if (Client::Inst && Client::Inst->Bag) {
        Client::Inst->Bag->AddRewards(prize, FromPath);
    }
    SaveInfo(true);
    Client::Log("[ModStarTournament] finished at rank " + std::to_string(rank) + " with " + std::to_string(stars) +
                " stars: prize paid");
    if (const auto& open = Links().OpenWindow) {
        auto msg = AwardShowMessage(prize);
        // Ranks 1 to 3 have their own animation; 4 and everything below share index 4.
        msg->Set("AnimIndex", std::min(rank, 4));
        msg->Set("ThenWindow", TipWindow);
        open(AwardShowWindow, msg);
    }
    if (rank >= 1 && rank <= 3 && Client::Inst && Client::Inst->Event)
        Client::Inst->Event->SendEvent(EventEnum::RefreshAchieve, {});
    return true;
}

void ModStarTournament::DoubleWinStar(std::function<void(bool)> onDone) {
    // The video can end long after this call, so the callback looks the module up again instead of
    // capturing this. It also checks GetStar again, because a reset in the meantime sets it to 0
    // and leaves nothing to double.
    auto finished = [onDone](bool watched) {
        ModStarTournament* self = Tournament();
        if (!watched || self == nullptr || self->GetStar <= 0) {
            if (onDone) onDone(false);
            return;
        }
        // MyStar already holds the win once, so it is added one more time. With 12 stars, 4 of
        // them from the last win, MyStar becomes 16 and GetStar 8. Changing GetStar first would
        // add 8 instead.
        self->MyStar = SavedValue::SaturatingAdd(self->MyStar, self->GetStar);
        self->GetStar = SavedValue::SaturatingAdd(self->GetStar, self->GetStar);
        self->SaveInfo(true);
        if (onDone) onDone(true);
    };
    if (ShowVideo) return ShowVideo(VideoPlacement, finished);
    // Without an advertising module the callback still runs, with false, so a waiting caller is
    // not left hanging.
    if (Client::Inst == nullptr || Client::Inst->Ad == nullptr) return finished(false);
    Client::Inst->Ad->ShowVideoOnce(VideoPlacement, finished);
}

// ---- names ----

std::string ModStarTournament::GeneratedName(int32_t playerId) {
    return Plugin::Util::Format("Player_{0}", playerId);
}

std::string ModStarTournament::NameOf(const StarTournamentRankingInfo& info) const {
    if (info.IsMe) return MyNickname;
    // Ids below GeneratedNameBase are nickname indexes. One that lies past the end of the table,
    // for instance after the table has shrunk, gets the generated form instead of reading out of
    // bounds.
    if (info.PlayerId >= 0 && info.PlayerId < GeneratedNameBase &&
        static_cast<std::size_t>(info.PlayerId) < NicknameDatas.size())
        return NicknameDatas[static_cast<std::size_t>(info.PlayerId)].Nickname;
    return GeneratedName(info.PlayerId);
}

// ---- analytics ----

void ModStarTournament::RefreshLogEvent() {
    const bool running = InTournament();
    // Called again and again by the update timer, this acts only when the running state changes.
    // EventLogged is saved, so a restart in the middle of a tournament doesn't report the start a
    // second time.
    if (EventLogged == running) return;
    // Set before RankOfMe, which publishes the module itself.
    EventLogged = running;
    const int32_t rank = RankOfMe();
    const int32_t level = Client::Inst && Client::Inst->Level ? Client::Inst->Level->UnlockedLevel : 0;
    if (running) {
        LogEvent::Activity_Start.Report({"activity_name", std::string("StarTournament"), "u_task", rank,
                                         "activity_time_left", CountDown(), "u_level", level});
    } else {
        LogEvent::Activity_End.Report({"activity_name", std::string("StarTournament"), "u_task", rank,
                                       "collect_count", MyStar, "u_level", level});
    }
    SaveInfo(false);
}

// ---- lifecycle ----

void ModStarTournament::PreLoad(Callback onDone) {
    // Fills only links that are still empty. The lambdas fetch the tournament at each call, so
    // they cope with a client that is gone.
    GameLinks& links = Links();
    if (!links.WinStar) {
        links.WinStar = [](int32_t stars) {
            if (Tournament() != nullptr) Tournament()->WinStar(stars);
        };
    }
    if (!links.TournamentHasStars)
        links.TournamentHasStars = [] { return Tournament() != nullptr && Tournament()->IsUnlock() && Tournament()->MyStar > 0; };
    if (!links.TournamentTipDue) {
        links.TournamentTipDue = [] {
            const ModStarTournament* t = Tournament();
            return t != nullptr && t->InTournament() && !t->HasShow && t->MyStar <= 0 && t->Timestamp() != 0;
        };
    }
    IModBase::PreLoad(std::move(onDone));
}

void ModStarTournament::InitData(Callback onDone) {
    // Emptied first, so a run without table access doesn't keep the rows of an earlier load.
    NicknameDatas.clear();
    PlayerDatas.clear();
    RewardDatas.clear();
    ActivationDatas.clear();
    if (const auto& tables = Links().Tables) {
        NicknameDatas = tables->All<NicknameData>();
        PlayerDatas = tables->All<TournamentPlayerData>();
        RewardDatas = tables->All<TournamentRewardData>();
        ActivationDatas = tables->All<DailyActivationData>();
    } else {
        Client::LogError("[ModStarTournament] No table access: the tournament has no rivals and no prizes");
    }
    if (PlayerDatas.empty()) Client::LogError("[ModStarTournament] TournamentPlayerData is empty: no rivals");
    if (RewardDatas.size() < 3)
        Client::LogError("[ModStarTournament] TournamentRewardData has " + std::to_string(RewardDatas.size()) +
                         " rows; the top prizes need 3");
    IModBase::InitData(std::move(onDone));
}

// Restores the save, replaces what is missing or damaged, then hooks up the timer and the network
// event. The hooks come last, because their handlers work on the restored state.
void ModStarTournament::InitInfo(const JObjectPtr& info, Callback onDone) {
    const JObjectPtr saved = info ? info->At(ToName())->OptObject() : JObject::New();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    MyStar = SavedValue::ReadCount(saved->At("MyStar"));
    MyNickname = saved->At("MyNickname")->IsString() ? saved->At("MyNickname")->OptString("") : "";
    HasChangeNickname = SavedValue::ReadBool(saved->At("HasChangeNickname"), false);
    HasShow = SavedValue::ReadBool(saved->At("HasShow"), false);
    StartTime = SavedValue::ReadLong(saved->At("StartTime"), 0, 0, kMax);
    CalcRankingStartTime = SavedValue::ReadLong(saved->At("CalcRankingStartTime"), 0, 0, std::numeric_limits<int64_t>::max());
    LastCalcRankingTime = SavedValue::ReadLong(saved->At("LastCalcRankingTime"), 0, 0, std::numeric_limits<int64_t>::max());
    PaidStartTime = SavedValue::ReadLong(saved->At("PaidStartTime"), 0, 0, kMax);
    EventLogged = SavedValue::ReadBool(saved->At("EventLogged"), false);
    DoubleStarLevel = SavedValue::ReadCount(saved->At("DoubleStarLevel"));
    TopTimes = SavedValue::ReadCount(saved->At("TopTimes"));
    // Not saved, but derived from the start; a start of 0 gives 0.
    Duration = GetDuration(StartTime);
    GetStar = 0;
    // The generated name goes into the next save, so the player keeps it from then on.
    if (MyNickname.empty()) MyNickname = GeneratedName(RandomPlayerId());

    PlayerInfos.clear();
    const auto ranking = saved->At("RankingInfo");
    if (!ranking->IsArray()) {
        ResetPlayers();
    } else {
        const auto list = ranking->AsArray();
        int32_t replaced = 0;
        // Reads rows of profile, player id and stars, and stops at RobotCount however long the
        // saved list is.
        for (int32_t i = 0; i < list->Count() && static_cast<int32_t>(PlayerInfos.size()) < RobotCount; ++i) {
            const auto row = list->At(i);
            if (!row->IsArray() || row->AsArray()->Count() != 3) {
                ++replaced;
                // A malformed row is dropped rather than repaired, so the field can end up smaller
                // than RobotCount; a new set is drawn only when no row survives.
                continue;
            }
            const auto a = row->AsArray();
            const auto profile = SavedValue::ReadId(*a->At(0));
            const auto playerId = SavedValue::ReadId(*a->At(1));
            StarTournamentRankingInfo rival;
            // The saved number is used as a position in PlayerDatas. If it no longer fits, the
            // rival gets a random profile but keeps its name and stars.
            if (profile && *profile >= 0 && static_cast<std::size_t>(*profile) < PlayerDatas.size()) {
                rival.Data = PlayerDatas[static_cast<std::size_t>(*profile)];
            } else {
                ++replaced;
                if (!PlayerDatas.empty())
                    rival.Data = PlayerDatas[static_cast<std::size_t>(Between(0, static_cast<int32_t>(PlayerDatas.size())))];
            }
            rival.PlayerId = playerId && *playerId >= 0 ? *playerId : RandomPlayerId();
            rival.Star = SavedValue::ReadInt(a->At(2), 0, 0, kMax);
            PlayerInfos.push_back(std::move(rival));
        }
        if (replaced > 0)
            Client::LogWarning("[ModStarTournament] " + std::to_string(replaced) +
                               " saved rivals name no profile of TournamentPlayerData: given another one");
        if (PlayerInfos.empty()) ResetPlayers();
    }
    TopRewards.clear();
    const auto top = saved->At("TopRewards");
    // The saved prizes are kept, so those already shown to the player don't change with a restart.
    // Any other length draws new ones.
    if (top->IsArray() && top->AsArray()->Count() == 6) {
        for (int32_t i = 0; i < 6; ++i) TopRewards.push_back(SavedValue::ReadInt(top->AsArray()->At(i), 0, 0, kMax));
    } else {
        SetTopReward();
    }
    if (Client::Inst && Client::Inst->System) {
        Client::Inst->System->AddUpdateTimer(1, TimerAction::Of(this, "RefreshLogEvent", [this] { RefreshLogEvent(); }));
    }
    if (Client::Inst && Client::Inst->Event) {
        const Listener net = Listener::Member(this, &ModStarTournament::OnNetReached);
        // Removed before it is added, so loading the info again doesn't leave two listeners.
        Client::Inst->Event->RemoveEvent(EventEnum::NetReached, net);
        Client::Inst->Event->AddEvent(EventEnum::NetReached, net);
    }
    // The clock may have its network time before this module loads (the
    // device clock answers at once): the timetable starts from it.
    if (Timestamp() != 0) OnNetReached(EventEnum::NetReached, {});
    IModBase::InitInfo(info, std::move(onDone));
}

void ModStarTournament::OnNetReached(EventEnum, const EventArgs&) {
    RefreshStartTime();
    Duration = GetDuration(StartTime);
}

// Leaves no rivals, prizes or nickname; InitInfo draws them again when the save has none.
void ModStarTournament::ResetInfo() {
    MyStar = 0;
    MyNickname.clear();
    HasChangeNickname = HasShow = EventLogged = false;
    StartTime = Duration = CalcRankingStartTime = LastCalcRankingTime = PaidStartTime = 0;
    GetStar = DoubleStarLevel = TopTimes = 0;
    PlayerInfos.clear();
    TopRewards.clear();
    IModBase::ResetInfo();
}

// Zero, false and empty values are mostly left out, which works because InitInfo reads a missing
// key as that same default. A new field needs a matching line there and in ResetInfo.
JObjectPtr ModStarTournament::ToJson() {
    auto o = JObject::New();
    if (MyStar != 0) o->Set("MyStar", MyStar);
    if (!MyNickname.empty()) o->Set("MyNickname", MyNickname);
    if (HasChangeNickname) o->Set("HasChangeNickname", true);
    if (HasShow) o->Set("HasShow", true);
    if (StartTime != 0) o->Set("StartTime", StartTime);
    if (CalcRankingStartTime != 0) o->Set("CalcRankingStartTime", CalcRankingStartTime);
    if (LastCalcRankingTime != 0) o->Set("LastCalcRankingTime", LastCalcRankingTime);
    if (!PlayerInfos.empty()) {
        auto list = JArray::New();
        for (const StarTournamentRankingInfo& rival : PlayerInfos) {
            auto row = JArray::New();
            // Writes the profile's Id, while InitInfo reads it back as a row position: a rival
            // gets its own profile back only where the two agree.
            row->Add(rival.Data ? rival.Data->Id : 0);
            row->Add(rival.PlayerId);
            row->Add(rival.Star);
            list->Add(row);
        }
        o->Set("RankingInfo", list);
    }
    if (EventLogged) o->Set("EventLogged", true);
    auto top = JArray::New();
    for (int32_t v : TopRewards) top->Add(v);
    o->Set("TopRewards", top);
    o->Set("DoubleStarLevel", DoubleStarLevel);
    if (TopTimes != 0) o->Set("TopTimes", TopTimes);
    if (PaidStartTime != 0) o->Set("PaidStartTime", PaidStartTime);
    return o;
}

}  // namespace Tovalen::GameClient
