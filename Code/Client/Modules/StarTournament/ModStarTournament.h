#pragma once
// The star tournament: a contest of two or three days on a weekly timetable
// in device-local time, taken from the network time. While it runs, the
// stars of every won level count here; the player is ranked against 49
// generated rivals whose stars grow by a random simulation of the minutes
// since the ranking was last looked at. After the end the player (with at
// least one star) takes the prize of the final rank once: a skin not yet
// owned for ranks 1 to 3, otherwise the prize table's rewards.
//
// Without the network time the tournament waits: no start, no stars, no
// prize. The tournament is the player's own; nothing is sent anywhere.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Client/IModBase.h"
#include "Client/Modules/Bag/BagItemInfo.h"
#include "Client/Modules/Event/ModEvent.h"
#include "Client/Modules/Item/ItemEnum.h"
#include "Client/Table/DailyActivationData.h"
#include "Client/Table/NicknameData.h"
#include "Client/Table/TournamentPlayerData.h"
#include "Client/Table/TournamentRewardData.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::GameClient {

// One line of the ranking.
struct StarTournamentRankingInfo {
    std::optional<TournamentPlayerData> Data;  // none for the player
    int32_t Rank = 0;                          // 1-based, set when a ranking is built
    int32_t PlayerId = 0;                      // the rival's name key
    int32_t Star = 0;
    bool IsMe = false;
};

class ModStarTournament : public IModBase {
public:
    ModStarTournament();

    static constexpr int32_t RobotCount = 49;
    // Rival name keys from here on are shown as "Player_{0}" with the number.
    static constexpr int32_t GeneratedNameBase = 1000000;
    static constexpr int32_t GeneratedNameEnd = 6000000;
    static constexpr int64_t TwoDays = 172800;
    static constexpr int64_t ThreeDays = 259200;
    static constexpr int32_t AwardShowWindow = 1015;
    static constexpr int32_t TipWindow = 1019;
    static constexpr const char* FromPath = "StarTournament";
    static constexpr const char* VideoPlacement = "WinStar";

    std::vector<NicknameData> NicknameDatas;
    std::vector<TournamentPlayerData> PlayerDatas;
    std::vector<TournamentRewardData> RewardDatas;
    std::vector<DailyActivationData> ActivationDatas;

    std::string MyNickname;
    int32_t MyStar = 0;
    bool HasChangeNickname = false;
    std::vector<StarTournamentRankingInfo> PlayerInfos;  // the rivals, in creation order
    int64_t StartTime = 0;
    int64_t Duration = 0;  // not saved: follows StartTime
    bool HasShow = false;
    int64_t CalcRankingStartTime = 0;
    int64_t LastCalcRankingTime = 0;
    bool EventLogged = false;
    std::vector<int32_t> TopRewards;  // [item, amount] for ranks 1, 2, 3
    int32_t GetStar = 0;              // stars of the last win
    int32_t DoubleStarLevel = 0;
    int32_t TopTimes = 0;             // tournaments ended in the top 3
    // The start of the last tournament whose prize was paid: a clock set
    // back across that tournament's end can never pay it again.
    int64_t PaidStartTime = 0;

    // Draws of the rival simulation and the prize picks; tests seed it.
    std::mt19937_64 Random{std::random_device{}()};

    // The skins of a kind the player could win (item identifiers), best
    // offers only (the shop lists those sold through the store first, and
    // only those when there are any); unset: every skin of the catalogue.
    std::function<std::vector<int32_t>(ItemType)> SkinOffers;
    // The doubled stars' rewarded video; unset: the advertising module.
    std::function<void(const std::string& placement, std::function<void(bool finished)>)> ShowVideo;

    // --- state ---------------------------------------------------------------
    bool IsUnlock() const;
    // The clock module's network time; 0 while it is unknown.
    int64_t Timestamp() const;
    int64_t CountDown() const;
    bool InTournament() const;
    bool HasReward() const;
    // Top-3 finishes, for the achievements (also announced by RefreshAchieve).
    int32_t TopFinishes() const { return TopTimes; }

    // --- operations ------------------------------------------------------------
    void WinStar(int32_t star);
    std::vector<StarTournamentRankingInfo> GetRankingList(int32_t& myRank);
    std::vector<RewardItemInfo> GetRewardData(int32_t rank) const;
    // Claims a finished tournament's prize; true when something was paid.
    bool GetReward();
    void ResetTournament();
    void ResetPlayers();
    void SetTopReward();
    void RefreshStartTime();
    int64_t GetStartTime() const;
    static int64_t GetDuration(int64_t startTime);
    // The timetable at a network time: the start of the tournament that
    // runs then, in the device's zone; 0 for no time.
    static int64_t StartTimeAt(int64_t now);
    // The rewarded video that doubles the last win's stars; onDone(true)
    // when doubled.
    void DoubleWinStar(std::function<void(bool)> onDone = {});

    // --- names -------------------------------------------------------------------
    static std::string GeneratedName(int32_t playerId);
    std::string NameOf(const StarTournamentRankingInfo& info) const;
    // Confirms a typed name: true and stored, or false with the reason in
    // `error` (a localisation key). See Nickname.cpp for what is allowed.
    bool ChangeNickname(std::string_view typed, std::string* error = nullptr);

    void PreLoad(Callback onDone) override;
    void InitData(Callback onDone) override;
    void InitInfo(const Plugin::Json::JObjectPtr& info, Callback onDone) override;
    void ResetInfo() override;
    std::string ToName() const override { return "ModStarTournament"; }
    Plugin::Json::JObjectPtr ToJson() override;

private:
    double Uniform();
    int32_t Between(int32_t lo, int32_t hiExclusive);
    int32_t RandomPlayerId();
    void SimulateRivals();
    void RefreshLogEvent();
    void OnNetReached(EventEnum, const EventArgs&);
    std::optional<int32_t> PickSkin(ItemType type);
    int32_t RankOfMe();
};

// Nickname rules: the typed text as the game keeps it, or none with the
// reason (a localisation key).
struct NicknameCheck {
    static constexpr std::size_t MaxLength = 16;  // characters
    // Leading white space goes while typing.
    static std::string TrimLeading(std::string_view text);
    static std::optional<std::string> Clean(std::string_view typed, std::string* error);
};

}  // namespace Tovalen::GameClient
