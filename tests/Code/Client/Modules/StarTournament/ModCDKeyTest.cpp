// The redemption campaign: periods by country, the code check in the order
// the window gives its tips, and the one-time gift.
#include <gtest/gtest.h>

#include "Ad/AdFixture.h"
#include "Client/Modules/CDKey/ModCDKey.h"

namespace Tovalen::Testing {
namespace {

// Checks which countries have a campaign period, which typed codes are accepted and that the gift
// is paid once. SetStartTime fills the period from a country code. Check returns a tip, empty on
// success, and hands back the cleaned code that Redeem then takes. The code and the open flag are
// static, so they belong to no single client and outlive a test.
class ModCDKeyTest : public AdFixture {
protected:
    void SetUp() override {
        Boot();
        Links().OpenWindow = [this](int32_t id, const Plugin::Json::JObjectPtr&) { windows.push_back(id); };
        ModCDKey::CDKey = "POURFEST";
    }
    // Without this the next test would start with an open campaign, and the closed answer could
    // not be checked.
    void TearDown() override { ModCDKey::IsOpen = false; }
    ModCDKey& Key() { return *env.client->CDKey; }
    int32_t Held(ItemEnum item) { return env.client->Bag->GetItem(item)->Amount(); }
    std::vector<int32_t> windows;
};

TEST_F(ModCDKeyTest, PeriodsByCountry) {
    Key().SetStartTime("PK");
    EXPECT_EQ(Key().CountryCode, "PK");
    // The end is the last second of the 36th day, hence one second less than 36 full days:
    // 3,110,399.
    EXPECT_EQ(Key().EndTime - Key().StartTime, 36 * 86400 - 1);
    env.now = Key().EndTime - 100;  // the device clock's stamps are UTC here
    EXPECT_NEAR(Key().CountDown(), 100, 1);
    env.now = Key().EndTime + 1;
    EXPECT_EQ(Key().CountDown(), 0);
    // A fresh object is needed, since Key() already holds Pakistan's period. A country without one
    // leaves the times at 0, and the countdown with them.
    ModCDKey other;
    other.SetStartTime("DE");
    EXPECT_EQ(other.CountryCode, "");
    EXPECT_EQ(other.StartTime, 0);
    EXPECT_EQ(other.CountDown(), 0);
    Key().SetStartTime("EG");
    EXPECT_NE(Key().GoToUrl().find("_source=tovalenpour_EG"), std::string::npos) << Key().GoToUrl();
    // The campaign address travels as a parameter of another address, so its colon and slashes
    // must be escaped.
    EXPECT_NE(Key().GoToUrl().find("URL=https%3A%2F%2Fpartner.example%2Fcampaign%2Feg"), std::string::npos);
}

TEST_F(ModCDKeyTest, ClosedCampaignAnswersFirstThenTheCodeThenOnce) {
    std::string code;
    // Even the right code gets the closed tip, which shows that the period is tested before the
    // code.
    EXPECT_EQ(Key().Check("POURFEST", code), "Not within the activity time");
    // Redeem applies the rule itself and does not depend on a caller having asked Check.
    Key().Redeem("POURFEST");
    EXPECT_EQ(Key().RewardCount, 0) << "closed: nothing granted";

    ModCDKey::IsOpen = true;
    struct Case {
        std::string typed;
        const char* tip;
    };
    const Case wrong[] = {{"POURFESX", "Invalid redemption code"},
                          {std::string(1000, 'P'), "Invalid redemption code"},
                          {"", "Invalid redemption code"}};
    for (const Case& c : wrong) EXPECT_EQ(Key().Check(c.typed, code), c.tip);

    const int32_t coins = Held(ItemEnum::Coin);
    const int32_t undo = Held(ItemEnum::Undo);
    // White space is dropped anywhere, not just at the ends, and letters are raised: the text
    // becomes "pourfest", then "POURFEST".
    EXPECT_EQ(Key().Check(" pour\tf e\ns t ", code), "");
    EXPECT_EQ(code, "POURFEST");
    Key().Redeem(code);
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 500);
    EXPECT_EQ(Held(ItemEnum::Undo), undo + 10);
    EXPECT_EQ(windows, std::vector<int32_t>{1015});
    EXPECT_EQ(Key().Check("pourfest", code), "Redemption code has been used");
    Key().Redeem("POURFEST");
    EXPECT_EQ(Held(ItemEnum::Coin), coins + 500);
    EXPECT_EQ(Key().ToJson()->ToString(), R"({"RewardCount":1,"CloseAutoShow":false})");
}

TEST_F(ModCDKeyTest, TheCodeSettingMustBeEightLetters) {
    // The setting is not tidied as typed text is: small letters or a space make it unusable.
    for (const char* bad : {"pourfest", "POUR FEST", "POURFEST1", ""})
        EXPECT_EQ(CampaignSettings::CheckedCode(bad), "") << bad;
    EXPECT_EQ(CampaignSettings::CheckedCode("POURFEST"), "POURFEST");
}

}  // namespace
}  // namespace Tovalen::Testing
