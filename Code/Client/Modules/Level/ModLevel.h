#pragma once
// The player's place on the level ladder: table levels 1..MaxLevel in order,
// then packages of five levels drawn from the later table rows, graded by a
// hidden skill grade, with an extra easier or harder level slipped in during
// a streak. Decides what a won ordinary level pays and which window follows.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Table/LevelData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModLevel;

enum class LevelGrade : int32_t { None = 0, Easy = 1, Normal = 2, Hard = 3 };
enum class PackageLevelType : int32_t { Package = 0, Fallback = 1 };

struct PackageLevel {
    int32_t LevelId = 0;  // a LevelData key
    PackageLevelType Type = PackageLevelType::Package;
};

class LevelPackageInfo {
public:
    std::vector<PackageLevel> Levels;  // play order
    int32_t CurrentIndex = 0;
    int32_t WinCount = 0;  // clean wins on Package entries (0..5)

    // Per grade, the difficulty range [min, max] of each of the five slots:
    // min0, max0, min1, max1, ...
    static const std::map<LevelGrade, std::array<int32_t, 10>> GradeDifficulty;
    // Per grade, the experience a finished package earns by its WinCount.
    static const std::map<LevelGrade, std::array<int32_t, 6>> GradeExp;

    LevelPackageInfo() = default;
    // From the saved object; anything malformed reads as an empty package.
    explicit LevelPackageInfo(const Plugin::Json::JObject& json);
    Plugin::Json::JObjectPtr ToJson() const;

    bool HasCurrent() const { return CurrentIndex >= 0 && CurrentIndex < static_cast<int32_t>(Levels.size()); }

    // Settles a finished package's experience and deals five new levels.
    void InitPackage(ModLevel& level);
    // During a streak, puts an extra level at CurrentIndex.
    void InsertFallbackLevel(ModLevel& level);
};

class ModLevel : public IModBase {
public:
    ModLevel();

    static constexpr int32_t MaxLevel = 1115;
    // Package levels are drawn from these keys; the first rows teach the game
    // and are never dealt again.
    static constexpr int32_t PackageFirstKey = 100;
    static constexpr int32_t RecentLevelCount = 20;

    int32_t NowLevel = 1;
    int32_t UnlockedLevel = 1;
    int32_t WinCount = 0;
    int32_t WinStreak = 0;
    int32_t FailStreak = 0;
    std::vector<int32_t> RecentLevelIds;
    LevelPackageInfo PackageInfo;
    GameClient::LevelGrade LevelGrade = GameClient::LevelGrade::None;
    int32_t LevelGradeExp = 0;

    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void InitEnd() override;
    void ResetInfo() override;
    Plugin::Json::JObjectPtr ToJson() override;

    // The row of a level number: the table row up to MaxLevel, else the
    // package entry at CurrentIndex; none past the package's end.
    std::optional<LevelData> GetLevel(int32_t level);
    std::optional<LevelData> operator[](int32_t level) { return GetLevel(level); }

    // The level being played hides its lower layers.
    bool IsHideLevel();
    // The row can be played with hidden layers: no curtains, every tube line
    // has four or more values and no empty slot.
    static bool IsHideFitRow(const std::optional<LevelData>& row);

    // Stars for the moves left: more than 10 -> 3, 6..10 -> 2, else 1.
    static int32_t StarsFor(int32_t movesLeft);
    // Few restarts and not too many pours for the row's reference count.
    static bool IsCleanWin(int32_t refreshCount, int32_t pours, int32_t stepNumber);

    // A won ordinary level: ladder, streaks, stars, coins, the window.
    void OnGameWin();
    void AddGradeExp(int32_t exp);
    void RefreshFollowLevels();
    void ResetProgress();

    // A package key of difficulty d that is not recent; failing that one of
    // that difficulty, then any package key, then any key (each fallback
    // logged); 0 only for an empty table.
    int32_t DrawLevelId(int32_t difficulty);
    int32_t RandomRange(int32_t min, int32_t max);
    void SeedRandom(uint64_t seed) { random_.seed(seed); }

private:
    void LevelComplete(int32_t coins);

    std::map<int32_t, int32_t> difficultyById_;  // every playable table key, for the package draw
    std::set<int32_t> refusedIds_;               // rows that failed LevelRowFault
    std::mt19937_64 random_;
};

}  // namespace Tovalen::GameClient
