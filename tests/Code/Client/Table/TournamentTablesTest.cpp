// The shipped tournament tables hold what the tournament relies on: an
// activity row for every 10 minutes of a day, profile Ids equal to their
// positions (the save names rivals by them), prize ranges that cover every
// rank without overlap, and rival names a player could have typed.
#include <gtest/gtest.h>

#include <set>

#include "Client/Modules/StarTournament/ModStarTournament.h"
#include "Client/Table/TableAccess.h"

namespace Tovalen::GameClient {
namespace {

TEST(TournamentTables, TheShippedRowsKeepTheTournamentsRules) {
    TableAccess tables(TOVALEN_SHIPPED_DB);
    const auto activity = tables.All<DailyActivationData>();
    ASSERT_EQ(activity.size(), 144u);
    for (const auto& row : activity) EXPECT_TRUE(row.Activation >= 0 && row.Activation <= 1) << row.Id;

    const auto profiles = tables.All<TournamentPlayerData>();
    ASSERT_FALSE(profiles.empty());
    for (std::size_t i = 0; i < profiles.size(); ++i) EXPECT_EQ(profiles[i].Id, static_cast<int32_t>(i));

    const auto prizes = tables.All<TournamentRewardData>();
    ASSERT_GE(prizes.size(), 3u);
    for (int32_t rank = 1; rank <= ModStarTournament::RobotCount + 1; ++rank) {
        int matches = 0;
        for (const auto& row : prizes) matches += row.Min <= rank && rank <= row.Max;
        EXPECT_EQ(matches, 1) << "rank " << rank;
    }
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(prizes[i].Min, static_cast<int32_t>(i + 1));

    const auto names = tables.All<NicknameData>();
    EXPECT_GE(names.size(), 300u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].Id, static_cast<int32_t>(i));
        EXPECT_TRUE(NicknameCheck::Clean(names[i].Nickname, nullptr).has_value()) << names[i].Nickname;
        EXPECT_TRUE(seen.insert(names[i].Nickname).second) << names[i].Nickname;
    }
}

}  // namespace
}  // namespace Tovalen::GameClient
