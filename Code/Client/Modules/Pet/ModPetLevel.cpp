/*
 * Runs the pet levels: it deals a board from a table row, counts wins as portions in a bottle, and
 * puts the dog to sleep once the bottle is full. InitData must fill PetLevelDatas before a level
 * can be dealt, and InitInfo then restores the saved progress and its wake-up timer. An empty
 * TubeInfos means that no board is in play, and only then does StartGame deal one. Winning,
 * restarting and the daily refresh all work by clearing it. The wake-up timer is tracked in
 * scheduled_, separately from WakeUpTime.
 */
#include "Client/Modules/Pet/ModPetLevel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Game/GameRandom.h"
#include "Client/SavedValue.h"
#include "Client/Table/LevelRowCheck.h"
#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

constexpr int32_t kTubeSlots = 4;
constexpr int32_t kLastColorId = 12;
// The largest table row plus the one extra bottle that StartGame may append.
constexpr std::size_t kMaxBoardTubes = LevelRowLimits::MaxTubes + 1;
constexpr int32_t kRemoveAdsWindow = 1008;
constexpr const char* kTimerKey = "PetWakeUp";

void Log(const std::string& line) { Client::Log("[ModPetLevel] " + line); }
void LogWarning(const std::string& line) { Client::LogWarning("[ModPetLevel] " + line); }
void LogError(const std::string& line) { Client::LogError("[ModPetLevel] " + line); }

// Falls back to a default-built configuration, so callers need no null check when there is no
// client.
const ModConfig& Config() {
    static const ModConfig shipped;
    return Client::Inst && Client::Inst->Config ? *Client::Inst->Config : shipped;
}

int32_t UnlockedLevel() { return Client::Inst && Client::Inst->Level ? Client::Inst->Level->UnlockedLevel : 1; }
int32_t NowLevel() { return Client::Inst && Client::Inst->Level ? Client::Inst->Level->NowLevel : 1; }

void SendEvent(EventEnum kind) {
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(kind, {});
}

// Copies a pet row into the ordinary level type, so that InitData can put it through
// IsPlayableLevelRow.
LevelData AsLevelData(const PetLevelData& row) {
    LevelData data;
    data.Id = row.Id;
    data.Level = row.Level;
    data.LevelInfo = row.LevelInfo;
    data.Difficulty = row.Difficulty;
    data.StepNumber = row.StepNumber;
    return data;
}

// A saved pet board is resumed only when the rules can act on it: pet cups
// hold 4, colour ids are of the palette, and the board fits the layout.
bool IsSoundBoard(const std::vector<TubeInfo>& tubes) {
    if (tubes.size() > kMaxBoardTubes) return false;
    return std::all_of(tubes.begin(), tubes.end(), [](const TubeInfo& t) {
        // Id 0 has to pass, because StartGame fills the slots of an empty tube with zeros.
        return t.Capacity() == kTubeSlots && std::all_of(t.ColorIds.begin(), t.ColorIds.end(), [](int id) {
                   return id >= 0 && id <= kLastColorId;
               });
    });
}

}  // namespace

ModPetLevel::ModPetLevel()
    : IModBase("ModPetLevel"),
      Now([] { return Plugin::Util::DeviceClock::NowUnixSeconds(); }),
      random_(Plugin::Util::Utility::NewShuffleSeed()) {}

// The timer's action holds this, so it must not outlive the module.
ModPetLevel::~ModPetLevel() { CancelWakeUp(); }

// --- derived values -------------------------------------------------------------

int64_t ModPetLevel::RemainWakeUpTime() const { return std::max<int64_t>(0, WakeUpTime - Now()); }

bool ModPetLevel::IsShow() const { return UnlockedLevel() >= Config().show_pet_level; }

bool ModPetLevel::IsUnlock() const { return UnlockedLevel() >= Config().unlock_pet_level; }

std::string ModPetLevel::HungryTip() {
    static const char* const lines[] = {"Could you pour me some milk?", "My tummy's growling!"};
    return Plugin::Util::Utility::Kit_Local(lines[RandomInRange(random_, 0, 1)]);
}

// --- stages and the saved object ---------------------------------------------------

void ModPetLevel::PreLoad(Callback onDone) { IModBase::PreLoad(std::move(onDone)); }

void ModPetLevel::InitData(Callback onDone) {
    PetLevelDatas.clear();
    if (const auto& tables = GameClient::Links().Tables) {
        for (auto& row : tables->All<PetLevelData>()) {
            // Refused rows leave gaps in the ids; GetLevelData draws another row when it meets
            // one.
            if (IsPlayableLevelRow(AsLevelData(row), PetLevelData::TableName, ToName()))
                PetLevelDatas[row.Id] = std::move(row);
        }
    } else {
        LogError("no table access: there are no pet levels");
    }
    IModBase::InitData(std::move(onDone));
}

void ModPetLevel::ResetInfo() {
    CancelWakeUp();
    TubeInfos.clear();
    GameActions.clear();
    LevelIndex = 1;
    LevelProgress = 0;
    WakeUpTime = 0;
    IsFirstEnter = true;
    LevelData.reset();
    IModBase::ResetInfo();
}

void ModPetLevel::InitInfo(const JObjectPtr& info, Callback onDone) {
    using namespace SavedValue;
    // GameActions and the chosen row are not in the save, so they must be cleared here rather than
    // carried over from an earlier player state.
    ResetInfo();
    const JObjectPtr save = info ? info->At(ToName())->OptObject() : JObject::New();
    const auto tubes = save->At("Tubes")->OptArray();
    std::vector<TubeInfo> board;
    if (static_cast<std::size_t>(tubes->Count()) <= kMaxBoardTubes)
        for (const auto& entry : *tubes)
            if (auto object = entry->GetObject()) board.emplace_back(*object);
    // Entries that are not objects were skipped above, so a shorter board shows a damaged save: 6
    // saved tubes with 5 readable ones are dropped whole, not resumed with a tube missing. A list
    // above the limit was never read and fails the same comparison.
    if (tubes->Count() > 0 && (board.size() != static_cast<std::size_t>(tubes->Count()) || !IsSoundBoard(board))) {
        LogError("saved pet level cannot be resumed; a fresh pet level is dealt");
        board.clear();
    }
    TubeInfos = std::move(board);
    LevelIndex = ReadInt(save->At("LevelIndex"), 1, 1, IntMax);
    // OnGameWin turns a full bottle into 0 before saving, so Portions - 1 is the highest progress
    // a save can hold.
    LevelProgress = ReadInt(save->At("LevelProgress"), 0, 0, Portions - 1);
    WakeUpTime = ReadLong(save->At("WakeUpTime"), 0, 0, std::numeric_limits<int64_t>::max());
    IsFirstEnter = ReadBool(save->At("IsFirstEnter"), true);
    // Comes after all fields are read, because it may save the module, and a save made earlier
    // would write defaults over fields not yet restored.
    CheckClock();
    ScheduleWakeUp();
    if (Client::Inst && Client::Inst->Event) {
        const Listener daily = Listener::Member(this, &ModPetLevel::OnDailyRefresh);
        // Removing first keeps a single registration when InitInfo runs more than once.
        Client::Inst->Event->RemoveEvent(EventEnum::DailyRefresh, daily);
        Client::Inst->Event->AddEvent(EventEnum::DailyRefresh, daily);
    }
    IModBase::InitInfo(info, std::move(onDone));
}

JObjectPtr ModPetLevel::ToJson() {
    auto json = JObject::New();
    auto tubes = JArray::New();
    for (const auto& tube : TubeInfos) tubes->Add(tube.ToJson());
    json->Set("Tubes", tubes);
    json->Set("LevelIndex", LevelIndex);
    json->Set("LevelProgress", LevelProgress);
    json->Set("WakeUpTime", WakeUpTime);
    json->Set("IsFirstEnter", IsFirstEnter);
    return json;
}

// --- the sleep ------------------------------------------------------------------------

void ModPetLevel::CheckClock() {
    const int64_t now = Now();
    // Exactly SleepSeconds ahead is still valid, since that is what OnGameWin sets.
    if (WakeUpTime - now <= SleepSeconds) return;
    LogWarning("wake-up time " + std::to_string(WakeUpTime) + " is " + std::to_string(WakeUpTime - now) +
               " s ahead, more than a sleep lasts (clock set back or damaged save): the dog wakes in four hours");
    WakeUpTime = now + SleepSeconds;
    ScheduleWakeUp();
    SaveInfo(true);
}

void ModPetLevel::ScheduleWakeUp() {
    // Keeps at most one timer pending, however often this is called.
    CancelWakeUp();
    if (Now() >= WakeUpTime) return;  // a wake-up in the past: the dog is simply awake
    if (!Client::Inst || !Client::Inst->System) return;
    scheduled_ = WakeUpTime;
    Client::Inst->System->AddTimer(scheduled_, TimerAction::Of(this, kTimerKey, [this] { OnWakeUp(); }));
}

void ModPetLevel::CancelWakeUp() {
    if (scheduled_ == 0) return;
    // Removal goes by scheduled_, not WakeUpTime: OnGameWin and CheckClock have already changed
    // WakeUpTime by the time they get here through ScheduleWakeUp.
    if (Client::Inst && Client::Inst->System)
        Client::Inst->System->RemoveTimer(scheduled_, TimerAction::Of(this, kTimerKey, {}));
    scheduled_ = 0;
}

void ModPetLevel::OnWakeUp() {
    // The timer has already fired, so there is none left for CancelWakeUp to remove.
    scheduled_ = 0;
    // The timer fires at its second; a sleep moved later meanwhile is not over.
    if (!IsWakeUp()) return ScheduleWakeUp();
    Log("the dog woke up");
    if (Links.RefreshGameScreen) Links.RefreshGameScreen(true);
    if (Links.ShowPetTip) Links.ShowPetTip(HungryTip(), 10);
    if (Links.PlayVoice) Links.PlayVoice("Audio/Dog_Hungry");
}

void ModPetLevel::OnDailyRefresh(EventEnum, const EventArgs&) {
    // LevelIndex and WakeUpTime are kept: a new day neither moves the player back in the levels
    // nor wakes the dog.
    LevelProgress = 0;
    TubeInfos.clear();
    GameActions.clear();
    LevelData.reset();
    Log("new day: the bottle is empty and the pet level in progress is dropped");
    SaveInfo(true);
    // A pet board on screen must not stay empty.
    if (Client::Inst && Client::Inst->Game && Client::Inst->Game->IsPet) {
        // TubeInfos was cleared above, so this deals a new board; the scene is rebuilt from it
        // afterwards.
        StartGame(false, 0);
        if (Links.SceneRestartGame) Links.SceneRestartGame();
        if (Links.RefreshGameScreen) Links.RefreshGameScreen(true);
    }
}

// --- levels ---------------------------------------------------------------------------

int32_t ModPetLevel::RandomRow() {
    // 0 stands for no row at all, which GetLevelData reports as an error.
    if (PetLevelDatas.empty()) return 0;
    auto it = PetLevelDatas.begin();
    // Draws a position rather than an id, so gaps in the ids do not matter.
    std::advance(it, RandomInRange(random_, 0, static_cast<int32_t>(PetLevelDatas.size()) - 1));
    return it->first;
}

std::optional<PetLevelData> ModPetLevel::GetLevelData() {
    // The choice is kept until the level is won, reset, refused or dropped by a new day. Without
    // this, restarting a level above MaxLevel would draw a different row each time.
    if (LevelData) return LevelData;
    // Up to MaxLevel the index is the row id itself; from MaxLevel + 1 on, any id from 1 to
    // MaxLevel can come up.
    int32_t id = LevelIndex > MaxLevel ? RandomInRange(random_, 1, MaxLevel) : LevelIndex;
    auto it = PetLevelDatas.find(id);
    if (it == PetLevelDatas.end()) {
        const int32_t other = RandomRow();
        if (other == 0) {
            LogError("no playable pet level in PetLevelData");
            return std::nullopt;
        }
        LogWarning("pet level row " + std::to_string(id) + " is missing or not a board; row " + std::to_string(other) +
                   " is played instead");
        it = PetLevelDatas.find(other);
    }
    LevelData = it->second;
    return LevelData;
}

// Deals a board unless one is already in TubeInfos, in which case that board is kept and no start
// is reported or saved. A row with an unreadable tube is taken out of PetLevelDatas and one more
// try is made; the result is false when no row is left or both tries fail.
bool ModPetLevel::StartGame(bool isRestart, int32_t addCount) {
    if (GameClient::Links().AddPlayGameCount) GameClient::Links().AddPlayGameCount();
    bool built = !TubeInfos.empty();
    for (int attempt = 0; !built && attempt < 2; ++attempt) {
        const std::optional<PetLevelData> row = GetLevelData();
        if (!row) break;
        std::vector<TubeInfo> tubes;
        std::vector<int> colors;
        int32_t empty = 0;
        bool ok = true;
        for (std::size_t i = 0; i < row->LevelInfo.size() && ok; ++i) {
            if (row->LevelInfo[i].empty()) {
                ++empty;
                continue;
            }
            auto ids = ParseTubeEntry(row->LevelInfo[i], colors);
            if (!ids) {
                LogError("pet level row " + std::to_string(row->Id) + " refused: tube " + std::to_string(i) +
                         " is not a tube line");
                ok = false;
            } else {
                tubes.emplace_back(std::move(*ids), false);
            }
        }
        if (!ok) {
            // Not played again this run; the next try draws another row.
            PetLevelDatas.erase(row->Id);
            // Otherwise GetLevelData would hand back the refused row on the next try.
            LevelData.reset();
            continue;
        }
        // Empty tubes go behind the filled ones whatever their place in the row: filled, empty,
        // filled becomes filled, filled, empty.
        for (int32_t k = 0; k < empty; ++k) tubes.emplace_back(std::vector<int>(kTubeSlots, 0), false);
        // The extra bottle must stay last, because RestartGame reads its AddCount from
        // TubeInfos.back().
        if (NowLevel() > ConstDefine::ADD_BOTTLE_LEVEL) {
            TubeInfo added(std::vector<int>(kTubeSlots, 0), false);
            added.IsAdd = true;
            added.AddCount = std::clamp(addCount, 0, added.Capacity());
            tubes.push_back(std::move(added));
        }
        // The board is replaced only once the whole row has been read, so a refused row leaves
        // nothing half built.
        TubeInfos = std::move(tubes);
        LogEvent::Pet_Start.Report({"u_level", LevelIndex, "start_type", isRestart ? "Restart" : "New"});
        Log("pet level " + std::to_string(LevelIndex) + " started (row " + std::to_string(row->Id) + ")");
        SaveInfo(true);
        built = true;
    }
    SendEvent(EventEnum::RefreshPetSlider);
    if (!built) LogError("pet level " + std::to_string(LevelIndex) + " could not be dealt");
    return built;
}

void ModPetLevel::RestartGame(bool isRestart, const std::string& placement, bool showInterAd) {
    // Read before the board is cleared. A restart with AddCount 2 gives the new extra bottle 2
    // again, while a next level starts from 0. On a board without an extra bottle the value comes
    // from an ordinary tube, and StartGame uses it only when it appends one.
    const int32_t addCount = isRestart && !TubeInfos.empty() ? TubeInfos.back().AddCount : 0;
    TubeInfos.clear();
    GameActions.clear();
    StartGame(isRestart, addCount);
    if (Links.SceneRestartGame) Links.SceneRestartGame();
    const auto& links = GameClient::Links();
    if (showInterAd && links.CanShowInterAd && links.CanShowInterAd(placement) && links.ShowInterAd) {
        // The offer to remove ads waits for the ad's callback, and is marked as shown before its
        // window opens. The links are fetched again inside, as they may have been replaced by
        // then.
        links.ShowInterAd(placement, [] {
            const auto& l = GameClient::Links();
            if (l.RemoveAdsOfferDue && l.RemoveAdsOfferDue()) {
                if (l.MarkRemoveAdsOfferShown) l.MarkRemoveAdsOfferShown();
                if (l.OpenWindow) l.OpenWindow(kRemoveAdsWindow, JObject::New());
            }
        });
    }
    if (Links.RefreshGameScreen) Links.RefreshGameScreen(isRestart);
}

void ModPetLevel::NextLevel(bool showInterAd) {
    // With ADPolicyEnable on, WinContinue has already requested the ad for this win, so none is
    // shown here.
    RestartGame(false, "NextLevel", showInterAd && !Config().ADPolicyEnable);
}

void ModPetLevel::RefreshProp(const std::function<void()>& onDone) {
    SendEvent(EventEnum::RefreshAchieve);
    // Counts as a restart, so the same row and the extra bottle's AddCount are kept. onDone
    // follows directly and does not wait for an ad to finish.
    RestartGame(true, "RefreshProp", true);
    if (onDone) onDone();
}

void ModPetLevel::AddAction(const GameAction& action) {
    while (static_cast<int32_t>(GameActions.size()) >= MaxActions) GameActions.erase(GameActions.begin());
    GameActions.push_back(action);
}

GameAction ModPetLevel::PopAction() {
    // The caller must make sure that GameActions is not empty; back() and pop_back() need an
    // element.
    GameAction action = GameActions.back();
    GameActions.pop_back();
    return action;
}

void ModPetLevel::OnGameWin() {
    TubeInfos.clear();
    SendEvent(EventEnum::GameWin);
    // Reported before LevelIndex moves on, so the event names the level that was won.
    LogEvent::Pet_Success.Report({"u_level", LevelIndex});
    Log("pet level " + std::to_string(LevelIndex) + " won");
    // Lets GetLevelData choose the row for the new index instead of returning the one just won.
    LevelData.reset();
    LevelIndex = SavedValue::SaturatingAdd(LevelIndex, 1);
    LevelProgress += 1;
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddItem(ItemEnum::Coin, WinCoin, FromPath);
    // The win that brings progress from Portions - 1 to Portions empties the bottle and starts the
    // sleep in the same step.
    if (LevelProgress >= Portions) {
        LevelProgress = 0;
        WakeUpTime = Now() + SleepSeconds;
        ScheduleWakeUp();
        Log("the bottle is full: the dog sleeps until " + std::to_string(WakeUpTime));
    }
    // Saved before any window opens, so the coins, the progress and the sleep do not depend on the
    // player finishing the claim.
    SaveInfo(true);
    // WinCoin is in the bag by now on either path; the amount the claim returns is only passed on
    // to the win window.
    if (UnlockedLevel() > Config().unlock_mutli_coin && Links.OpenCoinClaim) {
        Links.OpenCoinClaim(WinCoin, [this](int32_t coin) { WinContinue(coin); });
    } else {
        WinContinue(WinCoin);
    }
    SendEvent(EventEnum::RefreshPetSlider);
    if (Links.RefreshGameScreen) Links.RefreshGameScreen(true);
}

void ModPetLevel::WinContinue(int32_t coin) {
    // Under the ad policy the request is made here, after any coin claim and before the win window
    // opens.
    if (Config().ADPolicyEnable && GameClient::Links().RequestInterAd) GameClient::Links().RequestInterAd("GameWin");
    if (Links.OpenPetWin) Links.OpenPetWin(coin);
}

}  // namespace Tovalen::GameClient
