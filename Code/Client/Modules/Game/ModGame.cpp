/*
 * Takes a level from its table row to a board, through restarts and props to its win, and saves
 * the whole state as one object. StartGame builds TubeInfos from the row ChooseLevelRow returns,
 * after the 3D schedule has had its turn. A board that is not empty means a level in progress,
 * which StartGame leaves alone, so RestartGame and OnGameWin empty it first. Restarts repeat the
 * level through the saved curtain choice and ShuffledTubes, which a new level clears. Other
 * modules are reached through Client::Inst and Links(), and either may have nothing to offer.
 */
#include "Client/Modules/Game/ModGame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/SavedValue.h"
#include "Client/Table/LevelRowCheck.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameRandom.h"
#include "Client/Modules/Level/ModLevel.h"
#include "Tovalen/Plugin/Util/Utility.h"
#include "Util/HtmlColor.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JArrayPtr;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

// Slots of an empty cup when no special level sets another capacity.
constexpr int32_t kTubeSlots = 4;
constexpr int32_t kLastColorId = 12;  // the level shuffle wraps here

void Log(const std::string& line) { Client::Log("[ModGame] " + line); }
void LogError(const std::string& line) { Client::LogError("[ModGame] " + line); }

ModLevel* Level() { return Client::Inst ? Client::Inst->Level : nullptr; }
int32_t NowLevel() { return Level() ? Level()->NowLevel : 1; }
int32_t UnlockedLevel() { return Level() ? Level()->UnlockedLevel : 1; }

// The configuration module, or its shipped values while there is no client.
const ModConfig& Config() {
    // A function-local static, so the returned reference stays valid after the call.
    static const ModConfig shipped;
    return Client::Inst && Client::Inst->Config ? *Client::Inst->Config : shipped;
}

// An unset link counts as a no.
bool Ask(const std::function<bool()>& fn) { return fn && fn(); }

void SendEvent(EventEnum kind) {
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(kind, {});
}

int32_t ItemCount(ItemEnum item) {
    // No client, no bag and no entry all count as none owned. SpendOne relies on this: a count
    // above 0 proves that Client::Inst and its Bag exist, so it uses them without a test.
    const BagItemInfo* owned = Client::Inst && Client::Inst->Bag ? Client::Inst->Bag->GetItem(item) : nullptr;
    return owned ? owned->Amount() : 0;
}

// Spends one prop, checked first so that a shortfall opens the buy window
// rather than the bag's toast.
bool SpendOne(ItemEnum item) { return ItemCount(item) > 0 && Client::Inst->Bag->CostItem(item, 1, false, "Main"); }

void OpenBuyProp(ItemEnum item) {
    if (Links().OpenBuyProp) Links().OpenBuyProp(ToInt(item));
}

// The saved board holds only what the rules can act on: capacities the cups
// exist for and colour ids of the palette (0 is an empty slot).
bool IsSoundTube(const TubeInfo& tube) {
    const int32_t capacity = tube.Capacity();
    if (capacity != 3 && capacity != 4 && capacity != 6 && capacity != 8) return false;
    return std::all_of(tube.ColorIds.begin(), tube.ColorIds.end(),
                       [](int id) { return id >= 0 && id <= kLastColorId; });
}

// What the board can lay out: the row's tubes and the added one.
constexpr std::size_t kMaxBoardTubes = LevelRowLimits::MaxTubes + 1;

template <class Fn>
void MapColors(std::vector<TubeInfo>& tubes, Fn&& map) {
    // Curtain targets go through the same map as the layers. If the layers alone changed, a
    // curtain would wait for a colour that now has another id. Slot value 0 means empty and must
    // stay 0.
    for (auto& tube : tubes) {
        for (int& id : tube.ColorIds) {
            if (id != 0) id = map(id);
        }
        if (tube.CurtainTarget > 0) tube.CurtainTarget = map(tube.CurtainTarget);
    }
}

}  // namespace

ModGame::ModGame()
    : IModBase("ModGame"), ShuffledTubes(JArray::New()), random_(Plugin::Util::Utility::NewShuffleSeed()) {}

// --- stages and the saved object ---------------------------------------------

void ModGame::InitData(Callback onDone) {
    BottleColorDatas.clear();
    CurtainLevelDatas.clear();
    if (const auto& tables = Links().Tables) {
        for (auto& row : tables->All<BottleColorData>()) BottleColorDatas[row.Id] = std::move(row);
        for (auto& row : tables->All<CurtainLevelData>()) {
            // A refused row is dropped at load, so neither the schedule nor PickCurtainRow can
            // choose it.
            if (IsPlayableLevelRow(ToLevelData(row), CurtainLevelData::TableName, ToName()))
                CurtainLevelDatas.push_back(std::move(row));
        }
    }
    IModBase::InitData(std::move(onDone));
}

void ModGame::ResetInfo() {
    TubeInfos.clear();
    GameActions.clear();
    OperationNumber = 0;
    CurrentOperationNumber = 0;
    RefreshCount = 0;
    ShuffledTubes = JArray::New();
    Rainbow = 0;
    LastRainbowLevel = 0;
    IsSpecial = false;
    IsPet = false;
    UseRefreshTimes = 0;
    UseUndoTimes = 0;
    AddBottleTimes = 0;
    WinStreak = 0;
    WinStreakRecord = 0;
    HasShowWinStreakTip = false;
    HasShowCurtainUnlock = false;
    // -1 makes the schedule draw a gap first, while 0 would start a run at the next level it is
    // asked about.
    CurtainNormalRemain = -1;
    CurtainContinuousRemain = 0;
    CurrentCurtainLevelId = 0;
    CurrentCurtainConfigPrefix.clear();
    RecentCurtainLevelIds.clear();
    RecentCurtainConfigPrefixes.clear();
    Auto3DThemeLevel = 0;
    Auto3DThemeCurrentLevel = false;
    Auto3DThemeNormalRemain = -1;
    Auto3DThemeContinuousRemain = 0;
    IModBase::ResetInfo();
}

void ModGame::ReadTubes(const JArray& json, std::vector<TubeInfo>& tubes) const {
    tubes.clear();
    for (const auto& entry : json) {
        // Entries that are not objects are skipped, so the result can be shorter than the array.
        if (auto object = entry->GetObject()) tubes.emplace_back(*object);
    }
}

JArrayPtr ModGame::WriteTubes(const std::vector<TubeInfo>& tubes) const {
    auto json = JArray::New();
    for (const auto& tube : tubes) json->Add(tube.ToJson());
    return json;
}

void ModGame::InitInfo(const JObjectPtr& info, Callback onDone) {
    using namespace SavedValue;
    // IsPet is not in the saved object, so this reset is what makes it false after a load.
    ResetInfo();
    auto save = info ? info->At(ToName())->OptObject() : JObject::New();
    const auto tubes = save->At("Tubes")->OptArray();
    if (static_cast<std::size_t>(tubes->Count()) > kMaxBoardTubes) {
        LogError("saved board has " + std::to_string(tubes->Count()) + " tubes; the level starts afresh");
    } else {
        ReadTubes(*tubes, TubeInfos);
    }
    if (!std::all_of(TubeInfos.begin(), TubeInfos.end(), IsSoundTube)) {
        LogError("saved board has a damaged tube; the level starts afresh");
        // The whole board goes, not just the bad tube: recorded actions name tubes by index, and
        // removing one would shift the rest. The empty board makes StartGame build the level
        // again.
        TubeInfos.clear();
    }
    // The newest actions that undo can act on: one that names a tube the
    // board lacks, or moves nothing, could not be undone.
    const auto boardTubes = static_cast<int>(TubeInfos.size());
    GameActions = ReadTail(*save->At("Actions")->OptArray(), MaxActions,
                           [&](const Plugin::Json::JToken& entry) -> std::optional<GameAction> {
                               auto array = entry.GetArray();
                               if (!array) return std::nullopt;
                               GameAction action = GameAction::FromJson(*array);
                               if (action.From >= 0 && action.From < boardTubes && action.To >= 0 &&
                                   action.To < boardTubes && action.Num > 0)
                                   return action;
                               return std::nullopt;
                           });
    Rainbow = ReadInt(save->At("Rainbow"), 0, 0, kLastColorId);
    LastRainbowLevel = ReadCount(save->At("LastRainbowLevel"));
    // Moves left may run below zero; half the int32 range each keeps the
    // pours of a win (budget minus moves left) exact.
    OperationNumber = ReadInt(save->At("OperationNumber"), 0, 0, IntMax / 2);
    // At the limits, 1073741823 minus -1073741823 is 2147483646, which still fits an int32.
    CurrentOperationNumber = ReadInt(save->At("CurrentOperationNumber"), 0, -(IntMax / 2), IntMax / 2);
    RefreshCount = ReadCount(save->At("RefreshCount"));
    auto shuffled = JArray::New();
    if (const auto list = save->At("ShuffledTubes")->OptArray(); static_cast<std::size_t>(list->Count()) <= kMaxBoardTubes) {
        for (const auto& entry : *list) {
            // Unsound tubes are left out one by one. If none remain, StartGame finds an empty
            // layout and draws a new one.
            if (auto object = entry->GetObject(); object && IsSoundTube(TubeInfo(*object))) shuffled->Add(object);
        }
    } else {
        LogError("saved layout has " + std::to_string(list->Count()) + " tubes; a new one is drawn");
    }
    ShuffledTubes = shuffled;
    IsSpecial = ReadBool(save->At("IsSpecial"), false);
    UseRefreshTimes = ReadCount(save->At("UseRefreshTimes"));
    UseUndoTimes = ReadCount(save->At("UseUndoTimes"));
    AddBottleTimes = ReadCount(save->At("AddBottleTimes"));
    WinStreak = ReadCount(save->At("WinStreak"));
    WinStreakRecord = ReadCount(save->At("WinStreakRecord"));
    HasShowWinStreakTip = ReadBool(save->At("HasShowWinStreakTip"), false);
    HasShowCurtainUnlock = ReadBool(save->At("HasShowCurtainUnlock"), false);
    // The schedules count down from their draws (curtains: 4..8 ordinary
    // levels, runs of 1..3; 3D: 0..4 and runs of 4..6), -1 meaning not drawn.
    CurtainNormalRemain = ReadInt(save->At("CurtainNormalRemain"), -1, -1, 8);
    // The first level of a run is played on the draw itself, so a run of 3 leaves at most 2 here
    // and a 3D run of 6 leaves at most 5.
    CurtainContinuousRemain = ReadInt(save->At("CurtainContinuousRemain"), 0, 0, 2);
    CurrentCurtainLevelId = ReadCount(save->At("CurrentCurtainLevelId"));
    CurrentCurtainConfigPrefix = save->At("CurrentCurtainConfigPrefix")->GetString().value_or("");
    Auto3DThemeLevel = ReadCount(save->At("Auto3DThemeLevel"));
    Auto3DThemeCurrentLevel = ReadBool(save->At("Auto3DThemeCurrentLevel"), false);
    Auto3DThemeNormalRemain = ReadInt(save->At("Auto3DThemeNormalRemain"), -1, -1, 4);
    Auto3DThemeContinuousRemain = ReadInt(save->At("Auto3DThemeContinuousRemain"), 0, 0, 5);
    RecentCurtainLevelIds = ReadTail(*save->At("RecentCurtainLevelIds")->OptArray(), CurtainSameLevelGap,
                                     [](const Plugin::Json::JToken& id) { return ReadId(id); });
    RecentCurtainConfigPrefixes = ReadTail(*save->At("RecentCurtainConfigPrefixes")->OptArray(), CurtainSamePrefixGap,
                                           [](const Plugin::Json::JToken& prefix) { return prefix.GetString(); });
    IModBase::InitInfo(info, std::move(onDone));
}

JObjectPtr ModGame::ToJson() {
    auto json = JObject::New();
    // InitInfo reads each of these keys back with its own range or default, so a new field needs a
    // line in both methods and one in ResetInfo.
    json->Set("Tubes", WriteTubes(TubeInfos));
    json->Set("Rainbow", Rainbow);
    json->Set("LastRainbowLevel", LastRainbowLevel);
    auto actions = JArray::New();
    for (const auto& action : GameActions) actions->Add(action.ToJson());
    json->Set("Actions", actions);
    json->Set("OperationNumber", OperationNumber);
    json->Set("CurrentOperationNumber", CurrentOperationNumber);
    json->Set("RefreshCount", RefreshCount);
    json->Set("ShuffledTubes", ShuffledTubes->CopyArray());
    json->Set("IsSpecial", IsSpecial);
    json->Set("UseRefreshTimes", UseRefreshTimes);
    json->Set("UseUndoTimes", UseUndoTimes);
    json->Set("AddBottleTimes", AddBottleTimes);
    json->Set("WinStreak", WinStreak);
    json->Set("WinStreakRecord", WinStreakRecord);
    json->Set("HasShowWinStreakTip", HasShowWinStreakTip);
    json->Set("HasShowCurtainUnlock", HasShowCurtainUnlock);
    json->Set("CurtainNormalRemain", CurtainNormalRemain);
    json->Set("CurtainContinuousRemain", CurtainContinuousRemain);
    json->Set("CurrentCurtainLevelId", CurrentCurtainLevelId);
    json->Set("CurrentCurtainConfigPrefix", CurrentCurtainConfigPrefix);
    json->Set("Auto3DThemeLevel", Auto3DThemeLevel);
    json->Set("Auto3DThemeCurrentLevel", Auto3DThemeCurrentLevel);
    json->Set("Auto3DThemeNormalRemain", Auto3DThemeNormalRemain);
    json->Set("Auto3DThemeContinuousRemain", Auto3DThemeContinuousRemain);
    auto ids = JArray::New();
    ids->AddRange(RecentCurtainLevelIds);
    json->Set("RecentCurtainLevelIds", ids);
    auto prefixes = JArray::New();
    prefixes->AddRange(RecentCurtainConfigPrefixes);
    json->Set("RecentCurtainConfigPrefixes", prefixes);
    return json;
}

// --- derived values -----------------------------------------------------------

bool ModGame::IsWinStreakUnlock() const { return UnlockedLevel() >= Config().unlock_win_streak; }

// Level 10 is the first that can be 3D.
bool ModGame::IsAuto3DThemeEligibleLevel() const { return !IsSpecial && !IsPet && NowLevel() > 9; }

// The stored decision may come from an earlier level, so eligibility is asked again at the time of
// use.
bool ModGame::UseAuto3DThemeForCurrentLevel() const { return Auto3DThemeCurrentLevel && IsAuto3DThemeEligibleLevel(); }

bool ModGame::HasCurtainTubeInCurrentLevel() const {
    return !IsPet && !IsSpecial &&
           std::any_of(TubeInfos.begin(), TubeInfos.end(), [](const TubeInfo& t) { return t.CurtainTarget > 0; });
}

int32_t ModGame::RandomRange(int32_t min, int32_t max) { return RandomInRange(random_, min, max); }

// --- schedules ---------------------------------------------------------------

void ModGame::ResolveAuto3DTheme() {
    // Decides once for each level number. Levels 10 to Auto3DThemeFirstEndLevel are all 3D; after
    // them, gaps of 0 to 4 ordinary levels alternate with runs of 4 to 6 3D levels.
    const int32_t level = NowLevel();
    if (!IsAuto3DThemeEligibleLevel()) {
        // Only the flag changes. The counters and the decided level stay, so a special or pet
        // level uses up no turn of the schedule.
        Auto3DThemeCurrentLevel = false;
        return;
    }
    if (level == Auto3DThemeLevel) return;  // restarts and resumes keep the decision
    if (level <= Auto3DThemeFirstEndLevel) {
        // The introduction: every level from the first 3D level to the last.
        Auto3DThemeCurrentLevel = true;
        Auto3DThemeLevel = level;
        // The last introduction level draws the gap that follows it. With a gap of 2, the next two
        // levels are ordinary and the third starts a run.
        if (level == Auto3DThemeFirstEndLevel && Auto3DThemeNormalRemain < 0) {
            Auto3DThemeNormalRemain = RandomRange(0, 4);
            Auto3DThemeContinuousRemain = 0;
        }
        return;
    }
    // Past the introduction with no decision recorded, the schedule begins with a fresh gap.
    if (Auto3DThemeLevel <= 0) {
        Auto3DThemeNormalRemain = RandomRange(0, 4);
        Auto3DThemeContinuousRemain = 0;
    } else if (Auto3DThemeContinuousRemain > 0) {
        Auto3DThemeCurrentLevel = true;
        // The last level of a run draws the next gap. A gap of 0 lets the next run follow at once.
        if (--Auto3DThemeContinuousRemain == 0) Auto3DThemeNormalRemain = RandomRange(0, 4);
        Auto3DThemeLevel = level;
        return;
    }
    if (Auto3DThemeNormalRemain < 0) Auto3DThemeNormalRemain = RandomRange(0, 4);
    if (Auto3DThemeNormalRemain >= 1) {
        Auto3DThemeCurrentLevel = false;
        --Auto3DThemeNormalRemain;
    } else {
        Auto3DThemeCurrentLevel = true;
        // This level is the first of the run, hence the minus 1: a draw of 5 stores 4, and the
        // next four levels take one each.
        Auto3DThemeContinuousRemain = RandomRange(4, 6) - 1;
    }
    Auto3DThemeLevel = level;
}

// Asking uses up one level of the current run or gap, so ChooseLevelRow asks at most once for a
// new level and does not ask on a restart.
bool ModGame::CurtainScheduleSaysYes() {
    if (CurtainLevelDatas.empty()) return false;
    if (CurtainContinuousRemain > 0) {
        --CurtainContinuousRemain;
        return true;
    }
    if (CurtainNormalRemain < 0) CurtainNormalRemain = RandomRange(4, 8);
    if (CurtainNormalRemain >= 1) {
        --CurtainNormalRemain;
        return false;
    }
    // A draw of 2 stores 1, which makes this level and the next one curtain levels. The gap drawn
    // below waits until the run is used up, because the run counter is tested first.
    CurtainContinuousRemain = RandomRange(1, 3) - 1;
    CurtainNormalRemain = RandomRange(4, 8);
    return true;
}

std::string ModGame::ConfigPrefix(const std::string& configPath) {
    if (configPath.empty()) return "";
    const auto first = configPath.find('_');
    if (first == std::string::npos) return configPath;
    const auto second = configPath.find('_', first + 1);
    // "a_b_c" gives "a_b". With a single underscore second is npos, and substr then returns the
    // whole path.
    return configPath.substr(0, second);
}

std::optional<CurtainLevelData> ModGame::PickCurtainRow(int32_t difficulty) {
    std::vector<const CurtainLevelData*> candidates;
    for (const auto& row : CurtainLevelDatas) {
        // A difficulty below 1 accepts every row.
        if (difficulty < 1 || row.Difficulty == difficulty) candidates.push_back(&row);
    }
    if (candidates.empty()) return std::nullopt;
    auto recentId = [&](const CurtainLevelData* row) {
        return std::find(RecentCurtainLevelIds.begin(), RecentCurtainLevelIds.end(), row->Id) !=
               RecentCurtainLevelIds.end();
    };
    auto recentPrefix = [&](const CurtainLevelData* row) {
        const std::string prefix = ConfigPrefix(row->ConfigPath);
        // An empty prefix does not count as recent, otherwise all rows without a path would block
        // each other.
        return !prefix.empty() && std::find(RecentCurtainConfigPrefixes.begin(), RecentCurtainConfigPrefixes.end(),
                                            prefix) != RecentCurtainConfigPrefixes.end();
    };
    // The demands are loosened in steps: first neither the id nor the prefix may be recent, then
    // only the id counts, then any candidate will do. A small table can therefore repeat a row but
    // does not run out of choices.
    std::vector<const CurtainLevelData*> pool;
    for (auto* row : candidates) {
        if (!recentId(row) && !recentPrefix(row)) pool.push_back(row);
    }
    if (pool.empty()) {
        for (auto* row : candidates) {
            if (!recentId(row)) pool.push_back(row);
        }
    }
    if (pool.empty()) pool = candidates;
    // Both ends of the draw are included, hence size - 1. The pointers lead into
    // CurtainLevelDatas, and the result is a copy of the row.
    return *pool[static_cast<std::size_t>(RandomRange(0, static_cast<int32_t>(pool.size()) - 1))];
}

void ModGame::RecordCurtainRow(const CurtainLevelData& row) {
    // New entries go to the back and the surplus leaves from the front, so each list holds the
    // newest choices that PickCurtainRow should avoid.
    RecentCurtainLevelIds.push_back(row.Id);
    if (static_cast<int32_t>(RecentCurtainLevelIds.size()) > CurtainSameLevelGap)
        RecentCurtainLevelIds.erase(RecentCurtainLevelIds.begin(), RecentCurtainLevelIds.end() - CurtainSameLevelGap);
    const std::string prefix = ConfigPrefix(row.ConfigPath);
    if (prefix.empty()) return;
    RecentCurtainConfigPrefixes.push_back(prefix);
    if (static_cast<int32_t>(RecentCurtainConfigPrefixes.size()) > CurtainSamePrefixGap)
        RecentCurtainConfigPrefixes.erase(RecentCurtainConfigPrefixes.begin(),
                                          RecentCurtainConfigPrefixes.end() - CurtainSamePrefixGap);
}

void ModGame::ClearCurtainChoice() {
    CurrentCurtainLevelId = 0;
    CurrentCurtainConfigPrefix.clear();
}

std::optional<LevelData> ModGame::ChooseLevelRow(bool isRestart) {
    const int32_t level = NowLevel();
    std::optional<LevelData> row = Level() ? Level()->GetLevel(level) : std::nullopt;
    // Below this level no curtain is drawn, and an old choice is cleared so that StartGame treats
    // the level as an ordinary one.
    if (level < CurtainRandomStartLevel) {
        ClearCurtainChoice();
        return row;
    }
    if (isRestart) {
        // A restart must bring back the same level, so the chosen row is found by its id and the
        // schedule is left untouched.
        if (CurrentCurtainLevelId >= 1) {
            for (const auto& curtain : CurtainLevelDatas) {
                if (curtain.Id == CurrentCurtainLevelId) return ToLevelData(curtain);
            }
            // The row left the table: the ordinary level, and the saved curtain
            // layout must not stand in for it.
            Client::LogWarning("[ModGame] curtain level " + std::to_string(CurrentCurtainLevelId) + " is gone; level " +
                               std::to_string(level) + " plays its own row");
            ClearCurtainChoice();
            ShuffledTubes = JArray::New();
        }
        return row;
    }
    const int32_t maxLevel = ModLevel::MaxLevel;
    // Past the last ladder level a curtain row must match the difficulty of the row it replaces;
    // up to that level, or without a row, 0 allows any.
    const int32_t difficulty = row && level > maxLevel ? row->Difficulty : 0;
    // Tested before the schedule, because asking the schedule uses up a step. Without a suitable
    // row the current run or gap waits unchanged.
    const bool suitable = std::any_of(CurtainLevelDatas.begin(), CurtainLevelDatas.end(), [&](const auto& c) {
        return difficulty <= 0 || c.Difficulty == difficulty;
    });
    if (suitable && CurtainScheduleSaysYes()) {
        if (auto picked = PickCurtainRow(difficulty)) {
            CurrentCurtainLevelId = picked->Id;
            CurrentCurtainConfigPrefix = ConfigPrefix(picked->ConfigPath);
            RecordCurtainRow(*picked);
            return ToLevelData(*picked);
        }
    }
    // An id left over from an earlier curtain level would make StartGame and a later restart take
    // this ordinary level for a curtain level.
    ClearCurtainChoice();
    return row;
}

// --- board edits of a level start ------------------------------------------------

void ModGame::LevelShuffle(std::vector<TubeInfo>& tubes) {
    Plugin::Util::Utility::Shuffle(tubes);
    // Each id moves up by one and 12 becomes 1, so 3 turns into 4. The map is one to one on the
    // palette, so two colours cannot merge and the puzzle stays the same in new colours.
    MapColors(tubes, [](int id) { return id >= kLastColorId ? 1 : id + 1; });
}

void ModGame::CurtainColorShuffle(std::vector<TubeInfo>& tubes) {
    std::vector<int> ids;
    auto collect = [&](int id) {
        // Lists each colour once, curtain targets included, so a target is mapped even when its
        // colour is in no tube.
        if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const auto& tube : tubes) {
        for (int id : tube.ColorIds) collect(id);
        collect(tube.CurtainTarget);
    }
    std::vector<int> shuffled = ids;
    // Permutes only the colours in use: if 3, 7, 9 become 9, 3, 7, each 3 turns into 9 and no new
    // colour appears. The tubes keep their order.
    Plugin::Util::Utility::Shuffle(shuffled);
    MapColors(tubes, [&](int id) {
        const auto at = std::find(ids.begin(), ids.end(), id);
        return at == ids.end() ? id : shuffled[static_cast<std::size_t>(at - ids.begin())];
    });
}

void ModGame::HiddenBottomDraw(std::vector<TubeInfo>& tubes) {
    std::vector<TubeInfo*> hidden;
    for (auto& tube : tubes) {
        if (!tube.IsHide || tube.IsAdd) continue;
        tube.ShowBottomOnHide = false;
        // All layers but one start hidden, 3 of 4 for example. The tubes drawn below hide one
        // fewer, 2 of 4, as their bottom shows.
        tube.hideCount = std::max(0, tube.Capacity() - 1);
        hidden.push_back(&tube);
    }
    if (hidden.empty()) return;
    // Shuffles pointers, so the tubes themselves keep their places on the board.
    Plugin::Util::Utility::Shuffle(hidden);
    const auto count = static_cast<int32_t>(hidden.size());
    // More than half of the tubes show their bottom: 5 tubes give 3 to 5, 2 tubes give both, and a
    // single tube is always drawn.
    const int32_t shown = RandomRange(count / 2 + 1, count);
    for (int32_t i = 0; i < shown; ++i) {
        TubeInfo& tube = *hidden[static_cast<std::size_t>(i)];
        tube.ShowBottomOnHide = true;
        tube.hideCount = std::max(0, tube.Capacity() - 2);
    }
}

// --- level start, restart, win ------------------------------------------------

namespace {

// Every tube line of the row reads (the board build below refuses the row otherwise).
bool TubeLinesRead(const LevelData& row) {
    // Needed for the ParseTubeEntry call only; the colours are dropped. Empty lines stand for
    // empty cups and are passed over.
    std::vector<int> colors;
    for (const std::string& entry : row.LevelInfo)
        if (!entry.empty() && !ParseTubeEntry(entry, colors)) return false;
    return true;
}

}  // namespace

bool ModGame::StartGame(bool isRestart, int32_t addCount) {
    const auto& links = Links();
    // Comes before the test for a level in progress, so a resumed level is counted as well.
    if (links.AddPlayGameCount) links.AddPlayGameCount();
    if (!TubeInfos.empty()) return true;  // a level in progress resumes untouched

    std::optional<SpecialLevelData> special;
    if (IsSpecial) {
        if (links.SpecialLevelRow) special = links.SpecialLevelRow();
        // A special level without a playable row would leave the board empty
        // for good, at every start and restart: the ladder goes on instead.
        if (!special || !TubeLinesRead(*special)) {
            LogError("special level cannot be played: ladder level " + std::to_string(NowLevel()) + " starts");
            if (links.DropSpecialLevel) links.DropSpecialLevel();
            IsSpecial = false;
            special.reset();
        }
    }

    // Must follow the special-level check: dropping the special level clears IsSpecial, which
    // eligibility depends on.
    ResolveAuto3DTheme();

    std::optional<LevelData> row;
    if (IsSpecial) {
        row = *special;
    } else {
        row = ChooseLevelRow(isRestart);
    }
    const int32_t level = NowLevel();
    if (!row) {
        LogError("no level row for " + std::string(IsSpecial ? "special level" : "level ") +
                 (IsSpecial ? "" : std::to_string(level)));
        return false;
    }

    const bool hide = !IsSpecial && Level() && Level()->IsHideLevel();
    // From level 21 on, part of the hidden tubes may show their bottom layer.
    const bool showBottom = hide && level > 20;

    // The board is built in this local list and moved to TubeInfos near the end, so a refused row
    // leaves TubeInfos empty and the next StartGame tries again.
    std::vector<TubeInfo> tubes;
    std::vector<int> colors;
    int32_t emptyCount = 0;
    for (std::size_t i = 0; i < row->LevelInfo.size(); ++i) {
        const std::string& entry = row->LevelInfo[i];
        if (entry.empty()) {
            ++emptyCount;
            continue;
        }
        auto ids = ParseTubeEntry(entry, colors);
        if (!ids) {
            LogError("level " + std::to_string(row->Id) + " refused: tube " + std::to_string(i) + " \"" + entry +
                     "\" is not a tube line");
            return false;
        }
        TubeInfo tube(std::move(*ids), hide);
        // The row counts target colours from 0 with a negative value for no curtain, while tube
        // colours start at 1, so a 2 here becomes colour 3. The index i also counts empty entries,
        // which keeps both lists in step.
        if (!IsSpecial && i < row->CurtainTarget.size() && row->CurtainTarget[i] >= 0)
            tube.SetCurtainTarget(row->CurtainTarget[i] + 1);
        tubes.push_back(std::move(tube));
    }

    if (!IsSpecial) {
        // Curtain levels and levels past the last ladder level are shuffled, so their layout has
        // to be stored for a restart to show the same board. Other ladder levels take theirs
        // straight from the row.
        const bool keepLayout = CurrentCurtainLevelId > 0 || level > ModLevel::MaxLevel;
        if (keepLayout && ShuffledTubes->Count() > 0) {
            // Replaces the tubes read from the row. Reading the row was still needed for the count
            // of empty cups and for the colours.
            ReadTubes(*ShuffledTubes, tubes);
        } else if (keepLayout) {
            if (CurrentCurtainLevelId > 0) {
                CurtainColorShuffle(tubes);
            } else {
                LevelShuffle(tubes);
                if (showBottom) HiddenBottomDraw(tubes);
            }
            ShuffledTubes = WriteTubes(tubes);
        } else if (showBottom) {
            // Not stored in ShuffledTubes, so each build of such a level draws the visible bottoms
            // again.
            HiddenBottomDraw(tubes);
        }
    }

    // Special cups: the k-th empty entry takes EmptyColor[k] slots, the added
    // tube the smallest of them.
    const std::vector<int32_t> noCapacities;
    const auto& capacities = special ? special->EmptyColor : noCapacities;
    if (special && capacities.empty()) LogError("special level " + std::to_string(row->Id) + " lists no EmptyColor");
    for (int32_t k = 0; k < emptyCount; ++k) {
        // With EmptyColor {3, 6} and three empty entries, the cups get 3, 6 and the standard 4
        // slots. The added tube would then get 3.
        const int32_t slots =
            static_cast<std::size_t>(k) < capacities.size() ? capacities[static_cast<std::size_t>(k)] : kTubeSlots;
        tubes.emplace_back(std::vector<int>(static_cast<std::size_t>(std::max(0, slots)), 0), false);
    }
    if (level > ConstDefine::ADD_BOTTLE_LEVEL) {
        const int32_t slots =
            capacities.empty() ? kTubeSlots : *std::min_element(capacities.begin(), capacities.end());
        TubeInfo added(std::vector<int>(static_cast<std::size_t>(std::max(0, slots)), 0), false);
        // The added tube has to stay last, because RestartGame reads its AddCount from the back of
        // the list.
        added.IsAdd = true;
        // Slots opened before a restart carry over, limited to what this tube can hold.
        added.AddCount = std::clamp(addCount, 0, added.Capacity());
        tubes.push_back(std::move(added));
    }

    if (!isRestart) {
        // A row with StepNumber 20 gives 32 to 35 moves. A restart skips this draw, and
        // RestartGame has already refilled the moves from the old budget.
        OperationNumber = CurrentOperationNumber = row->StepNumber + RandomRange(12, 15);
        // Drawn from the level's own colours before any shuffle.
        if (Ask(links.IsWaterTask) && !colors.empty() && level - LastRainbowLevel >= RandomRange(3, 4)) {
            Rainbow = colors[static_cast<std::size_t>(RandomRange(0, static_cast<int32_t>(colors.size()) - 1))];
            LastRainbowLevel = UnlockedLevel();
        }
    }
    TubeInfos = std::move(tubes);

    if (Client::Inst && Client::Inst->Vask)
        Client::Inst->Vask->ReportLeaderboard(std::string(ConstDefine::LeaderboardID), std::to_string(level));
    const int32_t number = IsSpecial && links.SpecialLevelNumber ? links.SpecialLevelNumber() : level;
    (IsSpecial ? LogEvent::Special_Start : LogEvent::Level_Start)
        .Report({"u_level", number, "start_type", isRestart ? "Restart" : "New"});
    Log("level " + std::to_string(level) + " started (row " + std::to_string(row->Id) + ")");
    SaveInfo(true);
    return true;
}

void ModGame::RestartGame(bool isRestart, const std::string& placement, bool showInterAd) {
    int32_t addCount = 0;
    std::vector<bool> wasOpen;
    if (isRestart) {
        // The opened slots and curtains are read before the board is cleared, as nothing else
        // keeps them for the new one.
        if (!TubeInfos.empty()) addCount = TubeInfos.back().AddCount;
        for (const auto& tube : TubeInfos) wasOpen.push_back(tube.CurtainTarget > 0 && tube.IsCurtainOpen);
    }
    // StartGame returns early on a board that is not empty, so without this the old level would
    // just go on.
    TubeInfos.clear();
    GameActions.clear();
    if (!isRestart) {
        // The layout and the curtain choice belong to the level being left. A restart keeps both,
        // and ChooseLevelRow and StartGame then rebuild the same level.
        ShuffledTubes = JArray::New();
        ClearCurtainChoice();
    }
    // Gives a restart its full budget back. For a new level StartGame overwrites both numbers.
    CurrentOperationNumber = OperationNumber;
    StartGame(isRestart, addCount);
    // Matched by index, which holds because a restart rebuilds the tubes in the same order. A tube
    // that has no curtain now is left alone.
    for (std::size_t i = 0; i < TubeInfos.size() && i < wasOpen.size(); ++i) {
        if (wasOpen[i] && TubeInfos[i].CurtainTarget > 0) TubeInfos[i].IsCurtainOpen = true;
    }
    const auto& links = Links();
    if (links.SceneRestartGame) links.SceneRestartGame();
    ShowGameInterAd(placement, showInterAd);
    if (links.SendWindowMessage) links.SendWindowMessage(GameWindowId::Game, "RefreshUI", isRestart);
    SaveInfo(true);
}

void ModGame::NextLevel(bool showInterAd) {
    if (Level()) Level()->NowLevel = Level()->UnlockedLevel;
    // With ADPolicyEnable set this call asks for no interstitial, yet ShowGameInterAd still offers
    // the windows that may be due.
    RestartGame(false, "NextLevel", showInterAd && !Config().ADPolicyEnable);
}

void ModGame::OnGameWin() {
    TubeInfos.clear();
    Rainbow = 0;
    ShuffledTubes = JArray::New();
    // Sent while IsSpecial, WinStreak and the level numbers still describe the level just won, so
    // listeners see the state before the win is counted.
    SendEvent(EventEnum::GameWin);
    if (IsWinStreakUnlock() && !IsPet && !IsSpecial) {
        WinStreak = SavedValue::SaturatingAdd(WinStreak, 1);
        WinStreakRecord = std::max(WinStreakRecord, WinStreak);
    }
    const auto& links = Links();
    if (IsSpecial) {
        if (links.SpecialOnGameWin) links.SpecialOnGameWin();
        // Cleared only after the streak test and the special branch have used it, so a special win
        // neither adds to the streak nor advances the ladder.
        IsSpecial = false;
    } else {
        if (Level()) Level()->OnGameWin();
        if (links.AddSpecialGapLevel) links.AddSpecialGapLevel();
    }
    RefreshCount = 0;
    ClearCurtainChoice();
    SaveInfo(true);
}

// --- undo log and props -------------------------------------------------------

void ModGame::AddAction(const GameAction& action) {
    while (static_cast<int32_t>(GameActions.size()) >= MaxActions) GameActions.erase(GameActions.begin());
    // The newest pour is at the back, where PopAction takes it. At MaxActions the oldest one has
    // left from the front and can no longer be undone.
    GameActions.push_back(action);
}

GameAction ModGame::PopAction() {
    // The log must not be empty: back() on an empty vector is undefined, so the caller has to
    // check first.
    GameAction action = GameActions.back();
    GameActions.pop_back();
    return action;
}

void ModGame::RefreshProp(const std::function<void()>& onDone) {
    // A refresh spends no prop but ends the win streak; the record stays.
    WinStreak = 0;
    RefreshCount = SavedValue::SaturatingAdd(RefreshCount, 1);
    UseRefreshTimes = SavedValue::SaturatingAdd(UseRefreshTimes, 1);
    SendEvent(EventEnum::RefreshAchieve);
    // RestartGame ends with SaveInfo, so the counters changed above need no save of their own.
    RestartGame(true, "RefreshProp", true);
    if (onDone) onDone();
}

void ModGame::HintProp(const std::function<void()>& onDone) {
    // onDone runs only once a hint has been spent; otherwise the buy window opens and the caller
    // hears nothing.
    if (!SpendOne(ItemEnum::Hint)) {
        OpenBuyProp(ItemEnum::Hint);
        return;
    }
    if (onDone) onDone();
}

void ModGame::UndoProp(const std::function<void(bool)>& onDone) {
    if (!SpendOne(ItemEnum::Undo)) {
        OpenBuyProp(ItemEnum::Undo);
        return;
    }
    // The pour is not taken back here. The true tells the caller that an undo is paid for, and
    // GameActions is still unchanged.
    if (onDone) onDone(true);
}

void ModGame::AddBottle(TubeInfo& tube) {
    // Tested before the prop is spent, so a board already won or a locked tube costs the player
    // nothing.
    if (Ask(Links().SceneIsOver) || tube.IsCurtainLocked()) return;
    if (!SpendOne(ItemEnum::AddBottle)) {
        OpenBuyProp(ItemEnum::AddBottle);
        return;
    }
    // One prop opens one slot, up to the capacity of the tube.
    tube.AddCount = std::min(tube.AddCount + 1, tube.Capacity());
    AddBottleTimes = SavedValue::SaturatingAdd(AddBottleTimes, 1);
    SendEvent(EventEnum::OnAddBottle);
    SendEvent(EventEnum::RefreshAchieve);
    SaveInfo(true);
}

bool ModGame::OpenCurtains(int32_t colorId) {
    bool opened = false;
    // OpenCurtain stands first so that it runs for every tube. With opened first, the || would
    // skip the remaining tubes after one curtain had opened.
    for (auto& tube : TubeInfos) opened = tube.OpenCurtain(colorId) || opened;
    if (opened) {
        if (Links().SceneCurtainsOpened) Links().SceneCurtainsOpened();
        SaveInfo(true);
    }
    return opened;
}

Color ModGame::GetColor(int32_t themeId, int32_t colorId) const {
    const Color white{1, 1, 1, 1};
    const auto theme = BottleColorDatas.find(themeId);
    if (theme == BottleColorDatas.end()) return white;
    const auto& colors = theme->second.Colors;
    const auto count = static_cast<int32_t>(colors.size());
    std::string_view text;
    // Colour ids start at 1, so id 1 is colors[0]. With 12 colours in the theme, id 13 is the one
    // taken from the wallpaper table, and anything beyond gives white.
    if (colorId >= 1 && colorId <= count) {
        text = colors[static_cast<std::size_t>(colorId - 1)];
    } else if (colorId == count + 1) {
        const int32_t wallpaper = Links().CurrentWallpaper ? Links().CurrentWallpaper() : 1;
        const auto& table = ConstDefine::WallPaperBallColor;
        if (wallpaper < 1 || wallpaper > static_cast<int32_t>(table.size())) return white;
        text = table[static_cast<std::size_t>(wallpaper - 1)];
    } else {
        return white;
    }
    // Text that does not parse as a colour falls back to white as well.
    return ParseHtmlColor(text).value_or(white);
}

void ModGame::ResetProgress() {
    // Forgets the layout, the curtain history and both schedules. Unlike ResetInfo, these lines
    // leave the board, the undo log and the win streak as they are.
    ShuffledTubes = JArray::New();
    ClearCurtainChoice();
    RecentCurtainLevelIds.clear();
    RecentCurtainConfigPrefixes.clear();
    CurtainNormalRemain = -1;
    CurtainContinuousRemain = 0;
    Auto3DThemeLevel = 0;
    Auto3DThemeCurrentLevel = false;
    Auto3DThemeNormalRemain = -1;
    Auto3DThemeContinuousRemain = 0;
    if (Level()) {
        Level()->ResetProgress();
        Level()->SaveInfo(false);
    }
    SaveInfo(true);
}

void ModGame::ShowGameInterAd(const std::string& placement, bool isShow) {
    const auto& links = Links();
    auto open = [&](int32_t window) {
        if (links.OpenWindow) links.OpenWindow(window, JObject::New());
    };
    // The first link that says yes ends the chain, so at most one window or advert follows a level
    // change. isShow matters only for the advert, not for the windows before it.
    if (Ask(links.DailyRewardDue)) return open(GameWindowId::DailyReward);
    if (Ask(links.StageTaskIntroDue)) return open(GameWindowId::StageTaskIntro);
    if (Ask(links.TournamentTipDue)) return open(GameWindowId::StarTournamentTip);
    // Here and for the rating prompt the chain just stops; no window is opened from this method.
    if (Ask(links.StarChestCanOpen)) return;
    if (Ask(links.Praise)) return;
    if (!isShow || !links.CanShowInterAd || !links.CanShowInterAd(placement) || !links.ShowInterAd) return;
    // Runs when the advert has closed, so it captures nothing from this call and reads Links()
    // again.
    links.ShowInterAd(placement, [] {
        const auto& after = Links();
        if (!Ask(after.RemoveAdsOfferDue)) return;
        // Marked as shown before the window opens, so the mark is already set for whatever the
        // window triggers.
        if (after.MarkRemoveAdsOfferShown) after.MarkRemoveAdsOfferShown();
        if (after.OpenWindow) after.OpenWindow(GameWindowId::RemoveAds, JObject::New());
    });
}

}  // namespace Tovalen::GameClient
