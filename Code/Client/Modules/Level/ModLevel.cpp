/*
 * Tracks how far the player has come, decides which level row a level number plays, and settles a
 * win. Up to MaxLevel the number is the row key; beyond it, rows come from a dealt package of
 * five, whose clean wins move the grade that sets the next package's difficulty. InitEnd needs the
 * difficulties from InitData and the save from InitInfo before it calls RefreshFollowLevels.
 * OnGameWin drives the loop: it reads the finished level, advances the counters, lets
 * RefreshFollowLevels deal or insert levels, saves, and leaves the result window to LevelComplete.
 */
#include "Client/Modules/Level/ModLevel.h"

#include <algorithm>
#include <string>

#include "Audio/AudioClipPath.h"
#include "Audio/AudioManager.h"
#include "Client/Client.h"
#include "Client/ConstDefine.h"
#include "Client/SavedValue.h"
#include "Client/Table/LevelRowCheck.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Analytics/LogEvent.h"
#include "Client/Modules/Game/GameRandom.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::GameClient {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

namespace {

void Log(const std::string& line) { Client::Log("[ModLevel] " + line); }
void LogError(const std::string& line) { Client::LogError("[ModLevel] " + line); }

const ModConfig& Config() {
    // The static default gives the returned reference something lasting to point at while there is
    // no client or configuration.
    static const ModConfig shipped;
    return Client::Inst && Client::Inst->Config ? *Client::Inst->Config : shipped;
}

LevelGrade ReadGrade(int32_t value) {
    return value >= 0 && value <= 3 ? static_cast<LevelGrade>(value) : LevelGrade::None;
}

// Unknown grades deal as Easy: the gentlest table is the safe guess.
LevelGrade DealGrade(LevelGrade grade) { return grade == LevelGrade::None ? LevelGrade::Easy : grade; }

}  // namespace

// --- package ----------------------------------------------------------------

const std::map<LevelGrade, std::array<int32_t, 10>> LevelPackageInfo::GradeDifficulty = {
    {LevelGrade::Easy, {1, 1, 1, 2, 1, 1, 1, 2, 2, 2}},
    {LevelGrade::Normal, {1, 2, 2, 3, 1, 2, 2, 3, 3, 3}},
    {LevelGrade::Hard, {2, 3, 3, 3, 2, 3, 3, 3, 3, 3}},
};

// Experience for a finished package, indexed by its clean wins from 0 to 5: at Normal, 4 wins give
// 40 and 1 win gives -30. The six entries match the five dealt levels, so a different package size
// also needs a new table and new caps on WinCount.
const std::map<LevelGrade, std::array<int32_t, 6>> LevelPackageInfo::GradeExp = {
    {LevelGrade::Easy, {-50, -30, -15, 0, 10, 20}},
    {LevelGrade::Normal, {-50, -30, -15, 0, 40, 70}},
    {LevelGrade::Hard, {-30, -15, 0, 40, 50, 60}},
};

LevelPackageInfo::LevelPackageInfo(const JObject& json) {
    // Holding the array in the loop's init statement keeps it alive while its entries are visited.
    for (const auto list = json.At("Levels")->OptArray(); const auto& entry : *list) {
        auto pair = entry->GetArray();
        if (!pair || pair->Count() < 1) continue;  // not a [LevelId, Type] pair
        PackageLevel level;
        // An unreadable identifier becomes 0, and the test below then drops the entry.
        level.LevelId = SavedValue::ReadId(*pair->At(0)).value_or(0);
        level.Type = pair->Count() > 1 && SavedValue::ReadId(*pair->At(1)) == 1 ? PackageLevelType::Fallback
                                                                                 : PackageLevelType::Package;
        if (level.LevelId > 0) Levels.push_back(level);
    }
    // An index past the end means the package is used up; further out it
    // would stay past the end even after a new package is dealt.
    CurrentIndex = SavedValue::ReadInt(json.At("CurrentIndex"), 0, 0, static_cast<int32_t>(Levels.size()));
    WinCount = SavedValue::ReadInt(json.At("WinCount"), 0, 0, 5);
}

JObjectPtr LevelPackageInfo::ToJson() const {
    auto json = JObject::New();
    auto levels = JArray::New();
    for (const auto& level : Levels) {
        auto pair = JArray::New();
        pair->Add(level.LevelId);
        pair->Add(static_cast<int32_t>(level.Type));
        levels->Add(pair);
    }
    json->Set("Levels", levels);
    json->Set("CurrentIndex", CurrentIndex);
    json->Set("WinCount", WinCount);
    return json;
}

// The old package is settled before the new one is dealt, because AddGradeExp can change the grade
// that picks the ranges. Easy at 40 with five clean wins gains 20, passes 50 and becomes Normal at
// 10, so the new package already uses the Normal ranges. With no old package there is nothing to
// settle.
void LevelPackageInfo::InitPackage(ModLevel& level) {
    if (!Levels.empty()) {
        auto exp = GradeExp.find(level.LevelGrade);
        if (exp != GradeExp.end()) level.AddGradeExp(exp->second[static_cast<std::size_t>(std::clamp(WinCount, 0, 5))]);
        Levels.clear();
        CurrentIndex = 0;
        WinCount = 0;
    }
    const auto& ranges = GradeDifficulty.at(DealGrade(level.LevelGrade));
    for (std::size_t slot = 0; slot < 5; ++slot) {
        // The ten numbers are five pairs of lowest and highest difficulty, one per slot: slot 3 at
        // Normal reads entries 6 and 7, so 2 to 3.
        const int32_t difficulty = level.RandomRange(ranges[slot * 2], ranges[slot * 2 + 1]);
        Levels.push_back({level.DrawLevelId(difficulty), PackageLevelType::Package});
    }
    Log("new package at grade " + std::to_string(static_cast<int32_t>(level.LevelGrade)));
}

void LevelPackageInfo::InsertFallbackLevel(ModLevel& level) {
    // While the current entry is a fallback, further calls add nothing, so repeated refreshes
    // cannot pile up extra levels.
    if (!HasCurrent() || Levels[static_cast<std::size_t>(CurrentIndex)].Type == PackageLevelType::Fallback) return;
    int32_t difficulty = 0;
    if (level.WinStreak > 4) {
        difficulty = 3;
    } else if (level.FailStreak >= 5) {
        difficulty = 1;
    } else {
        return;
    }
    // CurrentIndex stays put, so the new level is played next and the waiting one follows it: with
    // index 2, {a, b, c, d, e} becomes {a, b, f, c, d, e}.
    Levels.insert(Levels.begin() + CurrentIndex, {level.DrawLevelId(difficulty), PackageLevelType::Fallback});
}

// --- module -----------------------------------------------------------------

ModLevel::ModLevel() : IModBase("ModLevel"), random_(Plugin::Util::Utility::NewShuffleSeed()) {}

void ModLevel::InitData(Callback onDone) {
    difficultyById_.clear();
    refusedIds_.clear();
    if (const auto& tables = Links().Tables) {
        for (const auto& row : tables->All<LevelData>()) {
            if (IsPlayableLevelRow(row, LevelData::TableName, ToName())) {
                difficultyById_[row.Id] = row.Difficulty;
            } else {
                // Refused identifiers are remembered because GetLevel reads the table itself and
                // would otherwise return those rows.
                refusedIds_.insert(row.Id);
            }
        }
    }
    if (static_cast<int32_t>(difficultyById_.size()) < MaxLevel)
        LogError("LevelData holds " + std::to_string(difficultyById_.size()) + " rows, the ladder needs " +
                 std::to_string(MaxLevel));
    IModBase::InitData(std::move(onDone));
}

void ModLevel::InitInfo(const JObjectPtr& info, Callback onDone) {
    ResetInfo();
    auto save = info ? info->At(ToName())->OptObject() : JObject::New();
    UnlockedLevel = SavedValue::ReadInt(save->At("UnlockedLevel"), 1, 1, SavedValue::IntMax);
    WinCount = SavedValue::ReadCount(save->At("WinCount"));
    WinStreak = SavedValue::ReadCount(save->At("WinStreak"));
    FailStreak = SavedValue::ReadCount(save->At("LoseStreak"));
    RecentLevelIds = SavedValue::ReadTail(*save->At("RecentLevelIds")->OptArray(), RecentLevelCount,
                                          [](const Plugin::Json::JToken& id) { return SavedValue::ReadId(id); });
    PackageInfo = LevelPackageInfo(*save->At("PackageInfo")->OptObject());
    // Both bounds, -1 and 4, lie outside what ReadGrade accepts, so either one turns into None
    // instead of a real grade.
    LevelGrade = ReadGrade(SavedValue::ReadInt(save->At("LevelGrade"), 0, -1, 4));
    // Every grade keeps its experience within 0..100 (AddGradeExp).
    LevelGradeExp = SavedValue::ReadInt(save->At("LevelGradeExp"), 0, 0, 100);
    NowLevel = UnlockedLevel;
    IModBase::InitInfo(info, std::move(onDone));
}

void ModLevel::InitEnd() {
    // Past the ladder, a save whose package is missing or used up gets a new one here, so the next
    // GetLevel has an entry to read.
    RefreshFollowLevels();
    IModBase::InitEnd();
}

void ModLevel::ResetInfo() {
    NowLevel = 1;
    UnlockedLevel = 1;
    WinCount = 0;
    WinStreak = 0;
    FailStreak = 0;
    RecentLevelIds.clear();
    PackageInfo = LevelPackageInfo();
    // The qualified name is needed because inside this class LevelGrade is the field, which hides
    // the enumeration.
    LevelGrade = GameClient::LevelGrade::None;
    LevelGradeExp = 0;
    IModBase::ResetInfo();
}

JObjectPtr ModLevel::ToJson() {
    auto json = JObject::New();
    json->Set("UnlockedLevel", UnlockedLevel);
    json->Set("WinCount", WinCount);
    json->Set("WinStreak", WinStreak);
    // The key differs from the field's name; InitInfo reads the same key, so the two must change
    // together or the streak is lost on load.
    json->Set("LoseStreak", FailStreak);
    auto recent = JArray::New();
    recent->AddRange(RecentLevelIds);
    json->Set("RecentLevelIds", recent);
    json->Set("PackageInfo", PackageInfo.ToJson());
    json->Set("LevelGrade", static_cast<int32_t>(LevelGrade));
    json->Set("LevelGradeExp", LevelGradeExp);
    return json;
}

std::optional<LevelData> ModLevel::GetLevel(int32_t level) {
    int32_t key = level;
    // Past the ladder the number itself no longer matters: any level above MaxLevel resolves to
    // the package's current entry.
    if (level > MaxLevel) {
        if (!PackageInfo.HasCurrent()) return std::nullopt;
        key = PackageInfo.Levels[static_cast<std::size_t>(PackageInfo.CurrentIndex)].LevelId;
    }
    // A refused row counts as absent, as a missing one does (logged at load).
    const auto& tables = Links().Tables;
    if (!tables || refusedIds_.contains(key)) return std::nullopt;
    return tables->Get<LevelData>(key);
}

// A missing row fits. A row fails on a curtain target of 0 or more, on a cell that is exactly "-1"
// once trimmed, or on a non-empty line with fewer than four cells. "1, 2,3,4" passes and "1,2,3"
// fails; "1,2,3," passes, because the empty text after the last comma counts as a cell.
bool ModLevel::IsHideFitRow(const std::optional<LevelData>& row) {
    if (!row) return true;
    if (std::any_of(row->CurtainTarget.begin(), row->CurtainTarget.end(), [](int32_t v) { return v >= 0; }))
        return false;
    for (const auto& line : row->LevelInfo) {
        if (line.empty()) continue;
        int32_t values = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            std::string part = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto first = part.find_first_not_of(" \t");
            const auto last = part.find_last_not_of(" \t");
            part = first == std::string::npos ? "" : part.substr(first, last - first + 1);
            if (part == "-1") return false;
            ++values;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (values < 4) return false;
    }
    return true;
}

bool ModLevel::IsHideLevel() {
    // Levels 5, 8, 11 and so on, every third one, get past this test.
    if (NowLevel < 5 || NowLevel % 3 != 2) return false;
    if (Client::Inst && Client::Inst->Game && Client::Inst->Game->CurrentCurtainLevelId > 0) return false;
    return IsHideFitRow(GetLevel(NowLevel));
}

// 11 moves left give three stars, 10 and 6 give two, 5 and below give one.
int32_t ModLevel::StarsFor(int32_t movesLeft) {
    if (movesLeft > 10) return 3;
    if (movesLeft >= 6) return 2;
    return 1;
}

bool ModLevel::IsCleanWin(int32_t refreshCount, int32_t pours, int32_t stepNumber) {
    // With a stepNumber of 10, 15 pours still count as clean and 16 do not. A stepNumber of 0,
    // used when the row is missing, leaves only a win without pours.
    return refreshCount <= 2 && static_cast<double>(pours) <= 1.5 * static_cast<double>(stepNumber);
}

void ModLevel::OnGameWin() {
    const auto& links = Links();
    const ModGame* game = Client::Inst ? Client::Inst->Game : nullptr;
    // Read before CurrentIndex moves on: past the ladder, GetLevel would afterwards return the
    // next package entry instead of the one just won.
    const auto row = GetLevel(NowLevel);
    const bool hideLevel = IsHideLevel();  // before the ladder moves on

    LogEvent::Level_Success.Report({"u_level", NowLevel});

    RecentLevelIds.push_back(row ? row->Level : 0);
    if (static_cast<int32_t>(RecentLevelIds.size()) > RecentLevelCount)
        RecentLevelIds.erase(RecentLevelIds.begin(), RecentLevelIds.end() - RecentLevelCount);

    const int32_t stars = StarsFor(game ? game->CurrentOperationNumber : 0);
    if (links.WinStar) links.WinStar(stars);

    UnlockedLevel = SavedValue::SaturatingAdd(UnlockedLevel, 1);
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::RefreshAchieve, {});

    const bool clean = game != nullptr &&
                       IsCleanWin(game->RefreshCount, game->OperationNumber - game->CurrentOperationNumber,
                                  row ? row->StepNumber : 0);
    if (clean) {
        WinCount = SavedValue::SaturatingAdd(WinCount, 1);
        // A fallback win leaves the package's count alone, so the count covers only the five dealt
        // levels and stays a valid index into GradeExp.
        if (PackageInfo.HasCurrent() &&
            PackageInfo.Levels[static_cast<std::size_t>(PackageInfo.CurrentIndex)].Type == PackageLevelType::Package)
            PackageInfo.WinCount = std::min(PackageInfo.WinCount + 1, 5);
        if (Client::Inst && Client::Inst->Vask)
            Client::Inst->Vask->ReportLeaderboard(std::string(ConstDefine::LeaderboardID), std::to_string(UnlockedLevel));
    }

    // Winning MaxLevel itself does not enter here; RefreshFollowLevels deals the first package
    // after that win. Beyond it, a win that is not clean ends the win streak and lengthens the
    // fail streak, and the two are never above zero together after this block.
    if (NowLevel > MaxLevel) {
        PackageInfo.CurrentIndex = SavedValue::SaturatingAdd(PackageInfo.CurrentIndex, 1);
        if (clean) {
            WinStreak = SavedValue::SaturatingAdd(WinStreak, 1);
            FailStreak = 0;
        } else {
            WinStreak = 0;
            FailStreak = SavedValue::SaturatingAdd(FailStreak, 1);
        }
    }

    if (links.AddStar) links.AddStar(stars);
    // Comes after the index and streaks have moved, which decide whether to deal or insert, and
    // before SaveInfo, so the save holds the levels to be played next.
    RefreshFollowLevels();
    if (Client::Inst && Client::Inst->Event) Client::Inst->Event->SendEvent(EventEnum::CollectStar, {stars});

    const int32_t coins = hideLevel ? ConstDefine::HIDE_LEVEL_REWARD_COIN : ConstDefine::LEVEL_REWARD_COIN;
    if (Client::Inst && Client::Inst->Bag) Client::Inst->Bag->AddItem(ItemEnum::Coin, coins, "Main");

    // Tested for equality, so the stage tasks start on the win that reaches this level and not on
    // each later one.
    if (UnlockedLevel == Config().unlock_stage_task && links.StartStageTasks) links.StartStageTasks();

    SaveInfo(true);
    LevelComplete(coins);
}

void ModLevel::LevelComplete(int32_t coins) {
    const auto& links = Links();
    if (Config().ADPolicyEnable && links.RequestInterAd) links.RequestInterAd("GameWin");

    auto msg = JObject::New();
    msg->Set("Coin", coins);
    int32_t window = GameWindowId::GameWin;
    // A tournament with stars takes precedence. Otherwise UnlockedLevel, already raised by the
    // win, picks the window: 8 gives 7 % 3 = 1 and Reward, while 7 gives 6 % 3 = 0 and GameWin
    // with the AdMultiple flag.
    if (links.TournamentHasStars && links.TournamentHasStars()) {
        window = GameWindowId::GameWinTournament;
    } else if ((UnlockedLevel - 1) % 3 != 0) {
        window = GameWindowId::Reward;
    } else {
        msg->Set("AdMultiple", true);
    }
    if (links.OpenWindow) links.OpenWindow(window, msg);
    if (auto* audio = Audio::AudioManager::Instance()) audio->SfxPlayer.Play(Audio::AudioClipPath::Game_Win);
}

// A call moves the grade by one step at most, since the switch has chosen its case before
// LevelGrade changes. Experience restarts inside the new grade instead of carrying over: Easy at
// 45 plus 10 becomes Normal at 10, and Normal at 20 minus 30 becomes Easy at 40. The ends have
// nowhere further to go, so Easy stops at 0 and Hard at 100.
void ModLevel::AddGradeExp(int32_t exp) {
    if (LevelGrade == GameClient::LevelGrade::None) return;
    LevelGradeExp = SavedValue::SaturatingAdd(LevelGradeExp, exp);
    switch (LevelGrade) {
        case GameClient::LevelGrade::Easy:
            if (LevelGradeExp < 0) {
                LevelGradeExp = 0;
            } else if (LevelGradeExp > 50) {
                LevelGrade = GameClient::LevelGrade::Normal;
                LevelGradeExp = 10;
            }
            break;
        case GameClient::LevelGrade::Normal:
            if (LevelGradeExp < 0) {
                LevelGrade = GameClient::LevelGrade::Easy;
                LevelGradeExp = 40;
            } else if (LevelGradeExp > 70) {
                LevelGrade = GameClient::LevelGrade::Hard;
                LevelGradeExp = 10;
            }
            break;
        case GameClient::LevelGrade::Hard:
            if (LevelGradeExp < 0) {
                LevelGrade = GameClient::LevelGrade::Normal;
                LevelGradeExp = 60;
            } else if (LevelGradeExp > 100) {
                LevelGradeExp = 100;
            }
            break;
        case GameClient::LevelGrade::None:
            break;
    }
}

void ModLevel::RefreshFollowLevels() {
    // The first grade comes from the clean wins so far: 499 start at Easy, 500 at Normal, 750 at
    // Hard. It is set before InitPackage, which deals by it, and the fallback comes last because
    // it needs a current entry to go in front of.
    if (LevelGrade == GameClient::LevelGrade::None && UnlockedLevel > MaxLevel) {
        LevelGrade = WinCount < 500   ? GameClient::LevelGrade::Easy
                     : WinCount < 750 ? GameClient::LevelGrade::Normal
                                      : GameClient::LevelGrade::Hard;
    }
    if (UnlockedLevel > MaxLevel && !PackageInfo.HasCurrent()) PackageInfo.InitPackage(*this);
    if (WinStreak > 4 || FailStreak > 4) PackageInfo.InsertFallbackLevel(*this);
}

// Unlike ResetInfo, this keeps the recent levels, the package, the grade and its experience.
void ModLevel::ResetProgress() {
    NowLevel = 1;
    UnlockedLevel = 1;
    WinCount = 0;
    WinStreak = 0;
    FailStreak = 0;
}

int32_t ModLevel::RandomRange(int32_t min, int32_t max) { return RandomInRange(random_, min, max); }

// Four passes, each dropping one condition: first the right difficulty and not recent, then recent
// ones too, then any difficulty in the package range, then any playable row. The result is 0 only
// when no rows are loaded.
int32_t ModLevel::DrawLevelId(int32_t difficulty) {
    // Uniform among the keys that qualify: the same draw as repeating random
    // keys until one fits, but it ends even when none does.
    auto pick = [&](auto&& accept) -> int32_t {
        std::vector<int32_t> keys;
        for (const auto& [id, rowDifficulty] : difficultyById_) {
            if (accept(id, rowDifficulty)) keys.push_back(id);
        }
        // 0 stands for no match, and the tests below take it that way, so a row can only be dealt
        // if its identifier is not 0.
        if (keys.empty()) return 0;
        return keys[static_cast<std::size_t>(RandomRange(0, static_cast<int32_t>(keys.size()) - 1))];
    };
    auto inPackageRange = [](int32_t id) { return id >= PackageFirstKey && id <= MaxLevel; };
    auto isRecent = [&](int32_t id) {
        return std::find(RecentLevelIds.begin(), RecentLevelIds.end(), id) != RecentLevelIds.end();
    };

    if (int32_t id = pick([&](int32_t k, int32_t d) { return inPackageRange(k) && d == difficulty && !isRecent(k); }))
        return id;
    if (int32_t id = pick([&](int32_t k, int32_t d) { return inPackageRange(k) && d == difficulty; })) {
        // A long session plays through a difficulty's levels: normal, not a fault.
        Client::Log("[ModLevel] every level of difficulty " + std::to_string(difficulty) +
                    " was played lately; repeating " + std::to_string(id));
        return id;
    }
    if (int32_t id = pick([&](int32_t k, int32_t) { return inPackageRange(k); })) {
        LogError("no level of difficulty " + std::to_string(difficulty) + "; dealing " + std::to_string(id));
        return id;
    }
    if (int32_t id = pick([](int32_t, int32_t) { return true; })) {
        LogError("no level from " + std::to_string(PackageFirstKey) + " on; dealing " + std::to_string(id));
        return id;
    }
    LogError("no level rows to deal");
    return 0;
}

}  // namespace Tovalen::GameClient
