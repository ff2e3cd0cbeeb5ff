#pragma once
// Special cup levels: bonus puzzles offered after every fourth ladder win
// once unlocked. Keeps the player's place in the two families (numbers not
// divisible by 3 play the "3" table, the others the "4" table), decides when
// the offer is due, and ends a special level: a win pays 50 coins, a quit
// moves on without pay, a skip keeps the same level for the next offer.
// The ladder never moves for a special level.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "Client/IModBase.h"
#include "Client/Table/LevelData.h"
#include "Client/Table/SpecialLevelPosData.h"
#include "Client/Table/SpecialLevelPreviewData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

class ModSpecialLevel : public IModBase {
public:
    ModSpecialLevel();

    static constexpr int32_t MaxLevel3 = 134;
    static constexpr int32_t MaxLevel4 = 66;
    // Ladder wins between two offers.
    static constexpr int32_t OfferGap = 4;
    static constexpr const char* FromPath = "Main";

    int32_t NowLevel = 1;     // the next special level's number; saved
    int32_t GapLevel = OfferGap;  // ladder wins since the last one was resolved; saved
    int32_t Level3Index = 1;  // saved
    int32_t Level4Index = 1;  // saved
    int32_t LayoutIndex = 1;  // the current level's Layout; saved

    // What the module asks of the windows; unset: no CoinClaim (the
    // continuation runs at once) and the next level starts on its own.
    struct WindowLinks {
        // CoinClaim with the base already paid and held back on the counters;
        // onDone with the final count.
        std::function<void(int32_t coins, std::function<void(int32_t)> onDone)> OpenCoinClaim;
    } Windows;

    bool IsUnlock() const;
    // Unlocked and four ladder wins since the last special level.
    bool IsEnterSpecial() const;

    // The current special level's row, drawn once and kept until it is won,
    // quit or dropped. None (logged) when its table row is missing or not
    // playable.
    std::optional<SpecialLevelData> GetLevelData();
    // Which table and key the current level reads, before any draw.
    bool CurrentIsFamily3() const { return NowLevel % 3 != 0; }
    std::optional<SpecialLevelPosData> GetSpecialLevelPos(int32_t layout) const;
    std::optional<SpecialLevelPreviewData> GetSpecialLevelPreview(int32_t preview) const;

    void OnGameWin();
    // The player left the level from the in-level screen (after confirming).
    void QuitGame();
    // The offer was skipped: the same level comes with the next offer.
    void Skip();
    // A special level that cannot be played is passed over (logged by the
    // caller) so the next offer brings another one.
    void DropLevel();

    // The continuation of a win: the level-complete window with the coins.
    void LevelComplete(int32_t coins);

    void PreLoad(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModSpecialLevel"; }
    Plugin::Json::JObjectPtr ToJson() override;

    void SeedRandom(uint64_t seed) { random_.seed(seed); }

private:
    std::optional<SpecialLevelData> levelData_;
    std::mt19937_64 random_{std::random_device{}()};

    // NowLevel and the family's index move on; the cached row is dropped.
    void Advance();
};

}  // namespace Tovalen::GameClient
