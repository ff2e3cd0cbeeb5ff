#pragma once
// The pet mode: a side game around a hungry dog. Each won pet level pours
// one portion of milk into the dog's bottle; after five the dog sleeps for
// four hours, and the pet mode is closed until it wakes. Pet levels come
// from PetLevelData, keep their own board and undo log (the scene reads
// them while the game module's IsPet is set), have no move budget and pay
// 50 coins. A new calendar day empties the bottle.
//
// Time is the device clock's (the clock module's date timers run on it), in
// Unix seconds. A wake-up time more than four hours ahead cannot come from a
// sleep: the clock was set back or the save is damaged, and the sleep is cut
// to four hours from now.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Modules/Game/GameAction.h"
#include "Client/Modules/Game/TubeInfo.h"
#include "Client/Table/PetLevelData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModPetLevel : public IModBase {
public:
    ModPetLevel();
    ~ModPetLevel() override;

    static constexpr int32_t MaxLevel = 100;       // rows of PetLevelData
    static constexpr int32_t MaxActions = 10;      // undo log
    static constexpr int32_t Portions = 5;         // wins before the dog sleeps
    static constexpr int64_t SleepSeconds = 14400;  // four hours
    static constexpr int32_t WinCoin = 50;
    static constexpr const char* FromPath = "IAP";

    // Playable rows by Id (a row that is not a board is refused at load, logged).
    std::map<int32_t, PetLevelData> PetLevelDatas;
    std::vector<TubeInfo> TubeInfos;     // the pet level in progress; saved
    std::vector<GameAction> GameActions;  // oldest first, not saved
    int32_t LevelIndex = 1;
    int32_t LevelProgress = 0;  // portions poured since the last sleep, 0..4
    int64_t WakeUpTime = 0;
    bool IsFirstEnter = true;
    std::optional<PetLevelData> LevelData;  // the current row, cached

    // What the module asks of the screens; unset links do nothing.
    struct PetLinks {
        // The coin multiplier over `coin` coins (already paid), then onDone
        // with the final count. Unset: onDone(coin) at once.
        std::function<void(int32_t coin, std::function<void(int32_t)> onDone)> OpenCoinClaim;
        std::function<void(int32_t coin)> OpenPetWin;
        // The in-level screen's pet tip, and its full refresh.
        std::function<void(const std::string& text, float seconds)> ShowPetTip;
        std::function<void(bool isRestart)> RefreshGameScreen;
        std::function<void(const std::string& clip)> PlayVoice;
        // Rebuilds the board from the live list.
        std::function<void()> SceneRestartGame;
    } Links;

    // The device clock; tests may replace it.
    std::function<int64_t()> Now;

    int64_t RemainWakeUpTime() const;
    bool IsWakeUp() const { return RemainWakeUpTime() <= 0; }
    bool IsFinish() const { return RemainWakeUpTime() > 0; }  // the dog is asleep
    float ProgressValue() const { return static_cast<float>(LevelProgress) / Portions; }
    bool IsShow() const;    // the pet button shows
    bool IsUnlock() const;  // the pet mode can be entered

    // The cached row, else row LevelIndex (past the table: a random row);
    // a missing row falls back to a random playable one. None only when the
    // table has no playable row.
    std::optional<PetLevelData> GetLevelData();
    // Builds the pet level unless one is in progress; false (logged) when
    // no row can be built: the board stays empty.
    bool StartGame(bool isRestart, int32_t addCount);
    void RestartGame(bool isRestart, const std::string& placement, bool showInterAd);
    void NextLevel(bool showInterAd);
    void RefreshProp(const std::function<void()>& onDone);
    void AddAction(const GameAction& action);
    GameAction PopAction();  // the log must not be empty
    void OnGameWin();
    // One of the two hungry lines, localised.
    std::string HungryTip();
    // Cuts a sleep the clock cannot explain back to four hours from now.
    void CheckClock();

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModPetLevel"; }
    Plugin::Json::JObjectPtr ToJson() override;

    void SeedRandom(uint64_t seed) { random_.seed(seed); }

private:
    void ScheduleWakeUp();
    void CancelWakeUp();
    void OnWakeUp();
    void OnDailyRefresh(EventEnum, const EventArgs&);
    void WinContinue(int32_t coin);
    int32_t RandomRow();

    std::mt19937_64 random_;
    int64_t scheduled_ = 0;  // the date timer's second, 0: none
};

}  // namespace Tovalen::GameClient
