// The game module's level change through the real advertising and chest
// modules: the interstitial, the remove-ads window after it, and the chest
// holding adverts back.
#include <gtest/gtest.h>

#include "../Level/PuzzleFixture.h"

namespace Tovalen::Testing {
namespace {

class AdGameFlowTest : public PuzzleFixture {
protected:
    void SetUp() override {
        WriteLevels(20);
        Boot();
        sdk->bools["isInterAdsReady"] = true;
        ModAd& ad = *client->Ad;
        ad.Links.IsNewPlayer = [] { return false; };
        ad.Links.HasRemoveAdItem = [] { return true; };
        ad.Links.HasRemoveAdDailyShow = [this] { return offerShown; };
        ad.Links.SetRemoveAdDailyShow = [this] { offerShown = true; };
        Level().NowLevel = Level().UnlockedLevel = 8;
    }
    // Lets the time rule pass, changes level, and finishes the interstitial
    // the SDK was asked for; false when none was asked for.
    bool NextLevelWithAd() {
        client->Ad->LastShowInterAdsTime = now - 100;
        client->Ad->IsBlockInterAd = false;
        sdk->calls.clear();
        Game().NextLevel(true);
        std::string call;
        for (const auto& c : sdk->calls)
            if (c.rfind("showInterAds(NextLevel,", 0) == 0) call = c;
        if (call.empty()) return false;
        const auto finishId = std::stoi(call.substr(call.find(',', 23) + 1));
        sdk->PostCallback(finishId, "{}");
        for (int i = 0; i < 3; ++i) app->Frame();
        return true;
    }
    int RemoveAdsWindows() const { return static_cast<int>(std::count(rec.windows.begin(), rec.windows.end(), 1008)); }
    bool offerShown = false;
};

TEST_F(AdGameFlowTest, TheSecondInterstitialOfTheDayOffersRemoveAdsOnce) {
    ASSERT_TRUE(NextLevelWithAd());
    EXPECT_EQ(client->Ad->InterDailyFinishCount, 1);
    EXPECT_EQ(RemoveAdsWindows(), 0);
    ASSERT_TRUE(NextLevelWithAd());
    EXPECT_EQ(RemoveAdsWindows(), 1);
    ASSERT_TRUE(NextLevelWithAd());
    EXPECT_EQ(RemoveAdsWindows(), 1) << "once a day";
}

TEST_F(AdGameFlowTest, AFullChestOrRemovedAdsHoldTheInterstitialBack) {
    client->StarReward->StarCount = 20;
    EXPECT_FALSE(NextLevelWithAd()) << "the chest waits to be opened";
    client->StarReward->StarCount = 0;
    client->Ad->isRemoveAd = true;
    EXPECT_FALSE(NextLevelWithAd());
    client->Ad->isRemoveAd = false;
    EXPECT_TRUE(NextLevelWithAd());
}

}  // namespace
}  // namespace Tovalen::Testing
