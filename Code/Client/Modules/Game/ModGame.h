#pragma once
// The level of the ordinary puzzle in progress: its tubes, the undo log, the
// move budget, the prop entry points, and the long-lived schedules that pick
// curtain levels, the 3D tube look and the rainbow colour. Holds no scene
// objects; the scene controller builds the board from TubeInfos and calls
// back in. A level is in progress exactly when TubeInfos is not empty.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Game/GameAction.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "Client/Table/BottleColorData.h"
#include "Client/Table/CurtainLevelData.h"
#include "Client/Table/LevelData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModGame : public IModBase {
public:
    ModGame();

    static constexpr int32_t CurtainRandomStartLevel = 301;
    static constexpr int32_t CurtainSameLevelGap = 20;
    static constexpr int32_t CurtainSamePrefixGap = 10;
    static constexpr int32_t Auto3DThemeFirstLevel = 10;
    static constexpr int32_t Auto3DThemeFirstDuration = 10;
    static constexpr int32_t Auto3DThemeFirstEndLevel = 19;
    static constexpr int32_t MaxActions = 10;

    std::map<int32_t, BottleColorData> BottleColorDatas;
    std::vector<CurtainLevelData> CurtainLevelDatas;
    std::vector<TubeInfo> TubeInfos;
    std::vector<GameAction> GameActions;  // oldest first
    int32_t OperationNumber = 0;
    int32_t CurrentOperationNumber = 0;  // may go below 0; only stars and the display read it
    int32_t RefreshCount = 0;
    Plugin::Json::JArrayPtr ShuffledTubes;
    int32_t Rainbow = 0;
    int32_t LastRainbowLevel = 0;
    bool IsSpecial = false;
    bool IsPet = false;
    int32_t UseRefreshTimes = 0;
    int32_t UseUndoTimes = 0;
    int32_t AddBottleTimes = 0;
    int32_t WinStreak = 0;
    int32_t WinStreakRecord = 0;
    bool HasShowWinStreakTip = false;
    bool HasShowCurtainUnlock = false;
    int32_t CurtainNormalRemain = -1;
    int32_t CurtainContinuousRemain = 0;
    int32_t CurrentCurtainLevelId = 0;
    std::string CurrentCurtainConfigPrefix;
    std::vector<int32_t> RecentCurtainLevelIds;
    std::vector<std::string> RecentCurtainConfigPrefixes;
    int32_t Auto3DThemeLevel = 0;
    bool Auto3DThemeCurrentLevel = false;
    int32_t Auto3DThemeNormalRemain = -1;
    int32_t Auto3DThemeContinuousRemain = 0;

    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    Plugin::Json::JObjectPtr ToJson() override;

    bool IsWinStreakUnlock() const;
    bool IsAuto3DThemeEligibleLevel() const;
    bool UseAuto3DThemeForCurrentLevel() const;
    bool HasCurtainTubeInCurrentLevel() const;

    // Builds the board of the current level unless one is in progress. False
    // when the level's row is missing or one of its tube lines is malformed:
    // the board then stays empty.
    bool StartGame(bool isRestart, int32_t addCount);
    void RestartGame(bool isRestart, const std::string& placement, bool showInterAd);
    void NextLevel(bool showInterAd);
    void OnGameWin();

    void AddAction(const GameAction& action);
    GameAction PopAction();  // the log must not be empty

    void RefreshProp(const std::function<void()>& onDone);
    void HintProp(const std::function<void()>& onDone);
    void UndoProp(const std::function<void(bool)>& onDone);
    // The AddBottle prop on the added tube: one more open slot.
    void AddBottle(TubeInfo& tube);
    // Opens the closed curtains waiting for colorId; true when any opened.
    bool OpenCurtains(int32_t colorId);
    Color GetColor(int32_t themeId, int32_t colorId) const;
    void ResetProgress();
    void ShowGameInterAd(const std::string& placement, bool isShow);

    // --- parts of a level start, open for the tools and the tests ----------
    void ResolveAuto3DTheme();
    // The row to play at NowLevel; may substitute a curtain row.
    std::optional<LevelData> ChooseLevelRow(bool isRestart);
    bool CurtainScheduleSaysYes();
    std::optional<CurtainLevelData> PickCurtainRow(int32_t difficulty);
    void RecordCurtainRow(const CurtainLevelData& row);
    void ClearCurtainChoice();
    static std::string ConfigPrefix(const std::string& configPath);
    // Tube order shuffled, every colour moved on by one (12 wraps to 1).
    void LevelShuffle(std::vector<TubeInfo>& tubes);
    // The board's colours permuted consistently, layout kept.
    void CurtainColorShuffle(std::vector<TubeInfo>& tubes);
    // More than half of the hidden tubes show their bottom layer.
    void HiddenBottomDraw(std::vector<TubeInfo>& tubes);

    int32_t RandomRange(int32_t min, int32_t max);
    void SeedRandom(uint64_t seed) { random_.seed(seed); }

private:
    void ReadTubes(const Plugin::Json::JArray& json, std::vector<TubeInfo>& tubes) const;
    Plugin::Json::JArrayPtr WriteTubes(const std::vector<TubeInfo>& tubes) const;

    std::mt19937_64 random_;
};

}  // namespace Tovalen::GameClient
