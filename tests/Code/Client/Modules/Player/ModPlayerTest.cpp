/*
 * Checks the player module's rules on a client booted over a recording SDK: new-player protection,
 * the rating prompt, buying, vibration, entering the game, removing ads, restoring purchases and
 * the support mail. The fixture replaces the module's outward links with lambdas that append a
 * short text to one list, so a test can compare both what was asked for and in which order. Time
 * is moved by writing env.now, while delayed work needs frames to run. Tests of saved state build
 * their own client, because the archive has to be filled before booting.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../Vask/VaskTestSupport.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Modules/Player/ModPlayer.h"
#include "Tovalen/Plugin/Json/JObject.h"

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Json::JObject;
using Tovalen::Testing::ClientOverSdk;

namespace {

// Catalogue row for the tests. The cost is a pair of item id and amount, such as {1001, 150}, and
// an empty one means that the item has no price. The maximum and the restore time matter for rows
// that regenerate.
ItemData Row(int32_t id, ItemType type, std::vector<int32_t> cost = {}, int32_t max = 0, int32_t restoreTime = 0) {
    ItemData row;
    row.Id = id;
    row.Name = "Item " + std::to_string(id);
    row.ItemType = ToInt(type);
    row.MaxAmount = max;
    row.RestoreTime = restoreTime;
    row.Cost = std::move(cost);
    return row;
}

class ModPlayerTest : public ::testing::Test {
protected:
    ModPlayerTest() {
        // Booting comes first because it creates the player module and wires the links; the
        // recorders below then take the place of those.
        EXPECT_TRUE(env.Boot());
        PlayerLinks& l = Player().Links;
        l.OpenWindow = [this](int32_t id) { seen.push_back("window " + std::to_string(id)); };
        l.OpenPraise = [this](std::function<void()> onDone) {
            seen.push_back("praise");
            praiseDone = std::move(onDone);
        };
        l.ShowTip = [this](const std::string& t) { seen.push_back("tip " + t); };
        l.ShowWait = [this](const std::string& t) { seen.push_back("wait " + t); };
        l.HideWait = [this] { seen.push_back("hide"); };
        l.BlockNextInterAd = [this] { seen.push_back("block"); };
        l.ShowBanner = [this](const std::string& p) { seen.push_back("banner " + p); };
        // The result callback is left unanswered: the tests look at whether an interstitial was
        // asked for, not at what follows it.
        l.ShowInter = [this](const std::string& p, std::function<void(bool)>) { seen.push_back("inter " + p); };
    }
    ModPlayer& Player() { return *env.client->Player; }
    ModConfig& Config() { return *env.client->Config; }
    // A catalogue and a bag of the given rows (no table database in these tests).
    void Stock(const std::vector<ItemData>& rows) { env.client->Item->SetItems(rows); }
    // Stock has to run first, as the item is looked up in the catalogue. The bag owns the entry
    // and the returned pointer is a borrowed one; holding the same id again destroys the earlier
    // entry.
    BagItemInfo* Hold(int32_t id, int32_t amount) {
        auto& slot = env.client->Bag->ItemInfos[id];
        slot = std::make_unique<BagItemInfo>(env.client->Item->GetItem(static_cast<ItemEnum>(id)), amount);
        return slot.get();
    }
    std::string Saved() { return Player().ToJson()->ToString(); }

    ClientOverSdk env;
    std::vector<std::string> seen;
    std::function<void()> praiseDone;
};

}  // namespace

// Protection lasts while either limit still holds: at most 3 levels started, or less than 30 s
// since the first start. Once both are passed, the end is stored and cannot be undone.
TEST_F(ModPlayerTest, ProtectionOutlastsTheSafeLevelsUntilTheSafeTimeAndNeverReturns) {
    ASSERT_EQ(Config().is_safe_level, 3);
    ASSERT_EQ(Config().is_safe_time, 30);
    ASSERT_EQ(Player().OpenGameTime, env.now) << "a first start is now";
    const int64_t start = env.now;

    Player().PlayGameCount = 3;
    env.now = start + 3600;
    EXPECT_TRUE(Player().IsNewPlayer()) << "three levels are still within the safe levels, however late";

    env.now = start + 20;
    Player().PlayGameCount = 4;
    EXPECT_TRUE(Player().IsNewPlayer()) << "a fourth level 20 s after the first start";
    // The time limit is exclusive: with a fourth level started, 20 s is still protected and
    // exactly 30 s is not. This call to IsNewPlayer also records the end, which the checks after
    // it depend on.
    env.now = start + 30;
    EXPECT_FALSE(Player().IsNewPlayer());

    // An interstitial resets the count and the clock may go back: it stays over.
    Player().PlayGameCount = 0;
    env.now = start + 5;
    EXPECT_FALSE(Player().IsNewPlayer());
    EXPECT_NE(Saved().find(R"("IsNewPlayer":false)"), std::string::npos) << Saved();
}

// Booting connects the game module's link to this module's counter, so calls made there show up in
// the field here. The counter is left out of the save.
TEST_F(ModPlayerTest, TheGameModuleCountsStartedLevelsThroughItsLink) {
    ASSERT_TRUE(Links().AddPlayGameCount);
    Links().AddPlayGameCount();
    Links().AddPlayGameCount();
    EXPECT_EQ(Player().PlayGameCount, 2);
    Player().PlayGameCount = 0;
    EXPECT_EQ(Saved().find("PlayGameCount"), std::string::npos) << "a count of this run only";
}

// Covers the first showing: due from unlocked level 6 on, handed over through the link, and
// recorded both as a level and as a flag.
TEST_F(ModPlayerTest, TheRatingPromptIsFirstDueAtRateOpenAndThenNeverAgain) {
    ASSERT_EQ(Config().rate_open, 6);
    ASSERT_EQ(Config().rate_open_frequency, 10);
    ModLevel& level = *env.client->Level;
    level.UnlockedLevel = 5;
    EXPECT_FALSE(Player().IsNeedPraise());
    bool done = false;
    // False means that no prompt was opened. The callback has then already run, so whatever waits
    // behind the prompt is not held up.
    EXPECT_FALSE(Player().Praise([&] { done = true; }));
    EXPECT_TRUE(done) << "a prompt that is not due hands straight on";

    level.UnlockedLevel = 6;
    EXPECT_TRUE(Player().IsNeedPraise());
    ASSERT_TRUE(Links().Praise) << "the game module asks through its link";
    EXPECT_TRUE(Links().Praise());
    EXPECT_EQ(seen, (std::vector<std::string>{"praise"}));
    EXPECT_EQ(Player().LastShowPraiseLevel, 6);
    EXPECT_TRUE(Player().HasShowTodayPraise);

    // Level 40 is well past 6 + 10, the next level by frequency, so it is the flag set by the
    // showing that holds the prompt back.
    level.UnlockedLevel = 40;
    EXPECT_FALSE(Player().IsNeedPraise()) << "shown once, it stays shown";
}

TEST_F(ModPlayerTest, ThePromptRulesAfterAFirstShowingAndItsSwitches) {
    ModLevel& level = *env.client->Level;
    // With the flag clear, the distance to the last showing decides: 6 + 10 = 16, so level 15 is
    // too early and level 16 is due.
    Player().LastShowPraiseLevel = 6;  // shown before, flag from an older save cleared
    level.UnlockedLevel = 15;
    EXPECT_FALSE(Player().IsNeedPraise());
    level.UnlockedLevel = 16;
    EXPECT_TRUE(Player().IsNeedPraise()) << "rate_open_frequency after the last showing";

    Config().ReviewEnable = false;
    EXPECT_FALSE(Player().IsNeedPraise());
    Config().ReviewEnable = true;
    Player().SetHasPraise(true);
    EXPECT_FALSE(Player().IsNeedPraise());
    EXPECT_NE(Saved().find(R"("HasPraise":true)"), std::string::npos);

    // Without a rating window nothing shows, so nothing is recorded as shown.
    Player().SetHasPraise(false);
    // Clearing HasPraise made the prompt due again at level 16, so the missing window is the one
    // thing left that can stop it.
    Player().Links.OpenPraise = nullptr;
    bool done = false;
    EXPECT_FALSE(Player().Praise([&] { done = true; }));
    EXPECT_TRUE(done);
    EXPECT_FALSE(Player().HasShowTodayPraise);
}

// A price of 150 against 300 coins: two pieces cost exactly what is there and pass, three cost 450
// and fail. A refused purchase has to leave both amounts as they were and name the currency that
// is short, not the item wanted.
TEST_F(ModPlayerTest, BuyingPaysTheItemsPriceOrChangesNothingAndNamesTheShortItem) {
    Stock({Row(1001, ItemType::Currency), Row(3001, ItemType::Prop, {1001, 150}), Row(3009, ItemType::Prop)});
    BagItemInfo* coins = Hold(1001, 300);
    BagItemInfo* hint = Hold(3001, 1);
    Hold(3009, 0);  // no price

    EXPECT_TRUE(Player().CanBuyItem(ItemEnum::Hint, 2));
    // Zero and negative counts are refused outright. The largest count guards the multiplication:
    // 150 × 2,147,483,647 cut to 32 bits is -150, which would look affordable.
    for (int32_t count : {3, 0, -1, std::numeric_limits<int32_t>::max()})
        EXPECT_FALSE(Player().CanBuyItem(ItemEnum::Hint, count)) << count;
    EXPECT_FALSE(Player().CanBuyItem(static_cast<ItemEnum>(3009), 1));

    EXPECT_FALSE(Player().BuyItem(ItemEnum::Hint, 3));
    EXPECT_EQ(coins->Amount(), 300);
    EXPECT_EQ(hint->Amount(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"tip Item 1001 not Enough"}));

    EXPECT_TRUE(Player().BuyItem(ItemEnum::Hint, 2));
    EXPECT_EQ(coins->Amount(), 0);
    EXPECT_EQ(hint->Amount(), 3);
}

// The price is 3 units of an item that regains one every 60 s, up to 5. Both the check and the
// payment have to use the amount restored by now rather than the one stored.
TEST_F(ModPlayerTest, ARegeneratingPriceCountsWhatHasRestoredByNow) {
    Stock({Row(2001, ItemType::AutoRestore, {}, 5, 60), Row(3005, ItemType::Prop, {2001, 3})});
    BagItemInfo* energy = Hold(2001, 0);
    // The time passed along is the moment from which restoring counts, so 2 units now become 4
    // after 120 s, and paying 3 leaves 1.
    energy->RestoreAmount->SetValue(2, env.now);
    BagItemInfo* boost = Hold(3005, 0);
    EXPECT_FALSE(Player().CanBuyItem(static_cast<ItemEnum>(3005), 1));
    env.now += 120;  // two more units
    EXPECT_TRUE(Player().BuyItem(static_cast<ItemEnum>(3005), 1));
    EXPECT_EQ(energy->RestoreAmount->NowValue(), 1);
    EXPECT_EQ(boost->Amount(), 1);
}

TEST_F(ModPlayerTest, VibrationNeedsBothTheConfigurationAndThePlayersSwitch) {
    struct Case {
        bool enabled, on, buzz;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        // The record is emptied for each case; otherwise the call made in the first one would
        // still be found in the two that must stay silent.
        env.sdk->calls.clear();
        Config().VibrationEnable = c.enabled;
        Config().SetIsVibrationOn(c.on);
        Player().Vibration(15, -1);
        EXPECT_EQ(env.sdk->Called("vibrator(15,-1)"), c.buzz) << c.enabled << c.on;
    }
}

// The window and the banner come with each entry, while the interstitial needs three things: the
// first entry of the run, a player who has not been asked before, and the configuration switch.
TEST_F(ModPlayerTest, EnteringTheGameAsksForTheFirstInterstitialOncePerPlayer) {
    Player().CheckEnterMain(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"window 1001", "banner Game"})) << "not the first entry of the run";

    seen.clear();
    Player().CheckEnterMain(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"window 1001", "banner Game", "inter FirstInter"}));
    EXPECT_TRUE(Player().HasShowFirstInterAd) << "asked once, whether or not one was ready";
    EXPECT_NE(Saved().find(R"("HasShowFirstInterAd":true)"), std::string::npos);
    seen.clear();
    Player().CheckEnterMain(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"window 1001", "banner Game"}));

    // The flag is taken back so that the switch alone accounts for the missing interstitial.
    Player().HasShowFirstInterAd = false;
    Config().FirstInterEnable = false;
    seen.clear();
    Player().CheckEnterMain(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"window 1001", "banner Game"}));
}

TEST_F(ModPlayerTest, NoNetworkOpensTheNetworkTip) {
    EXPECT_TRUE(Player().CheckNetwork());
    EXPECT_TRUE(seen.empty());
    env.app->GetDevice().SetReachability(Tovalen::Engine::Reachability::NotReachable);
    EXPECT_FALSE(Player().IsNetReached());
    EXPECT_FALSE(Player().CheckNetwork());
    EXPECT_EQ(seen, (std::vector<std::string>{"window 1016"}));
}

// The links capture these locals by reference, so changing a variable between calls changes what
// the module is told next.
TEST_F(ModPlayerTest, RemovingAdsBuysTheOfferOnlyWhileAdsAreOnAndForSale) {
    bool removed = false, onSale = true, paid = true;
    std::vector<std::string> bought;
    int done = 0, removedCalls = 0;
    PlayerLinks& l = Player().Links;
    l.IsRemoveAd = [&] { return removed; };
    l.HasRemoveAdItem = [&] { return onSale; };
    l.RemoveAd = [&] { ++removedCalls; };
    l.BuyShopItem = [&](int32_t id, const std::string& local, const std::string& from, std::function<void(bool)> cb) {
        bought.push_back(std::to_string(id) + " " + local + " " + from);
        cb(paid);
    };

    paid = false;
    Player().RemoveAds([&] { ++done; }, 5002, "Setting");
    EXPECT_EQ(bought, (std::vector<std::string>{"5002 RemoveAds Setting"}));
    // The sum is zero only if neither the removal nor the caller's callback has run.
    EXPECT_EQ(removedCalls + done, 0) << "a failed purchase removes nothing";

    paid = true;
    Player().RemoveAds([&] { ++done; }, 5001, "Main");
    EXPECT_EQ(removedCalls, 1);
    EXPECT_EQ(done, 1);

    // Two different reasons lead to the same message: ads already removed, or the offer not for
    // sale. In both, nothing is bought and the callback stays silent, which the unchanged counts
    // after the loop confirm.
    for (auto [isRemoved, isOnSale] : {std::pair{true, true}, std::pair{false, false}}) {
        removed = isRemoved;
        onSale = isOnSale;
        seen.clear();
        Player().RemoveAds([&] { ++done; }, 5001, "Main");
        EXPECT_EQ(seen, (std::vector<std::string>{"tip Ad has been removed"}));
    }
    EXPECT_EQ(bought.size(), 2u);
    EXPECT_EQ(done, 1);

    // A cleared toast link goes back to the game's one toast.
    std::vector<std::string> toasts;
    env.client->Item->Links.ShowTip = [&](const std::string& t) { toasts.push_back(t); };
    l.ShowTip = nullptr;
    // The loop ended with the offer not for sale, so this call takes the message path again, now
    // without a link of its own. The empty callback is accepted there.
    Player().RemoveAds({}, 5001, "Main");
    EXPECT_EQ(toasts, (std::vector<std::string>{"Ad has been removed"}));
}

// The argument decides whether the player sees anything: with it, a wait notice is shown, hidden
// when the store answers, and followed by a message if nothing was found. Without it, the same
// query runs silently.
TEST_F(ModPlayerTest, RestoringAsksTheStoreAfterTwoSecondsAndExplainsAnEmptyAnswerWhenAsked) {
    struct Case {
        bool waiting, found;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {true, false, {"wait Loading...", "hide", "tip Nothing to Restore"}},
        {true, true, {"wait Loading...", "hide"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        int queries = 0;
        // The link is set anew in each round because it refers to the loop's own counter, which is
        // gone once the round ends.
        Player().Links.QueryNonConsumable = [&](std::function<void(bool)> onDone) {
            ++queries;
            onDone(c.found);
        };
        Player().RestoreIAP(c.waiting);
        // At about 60 frames a second, 110 frames are some 1.8 s and the 20 after them pass the 2
        // s mark, so the query falls between the two checks.
        env.app->RunFrames(110);
        EXPECT_EQ(queries, 0) << "not before 2 s";
        env.app->RunFrames(20);
        EXPECT_EQ(queries, 1);
        EXPECT_EQ(seen, c.shown) << c.waiting << c.found;
    }
}

TEST_F(ModPlayerTest, LeaderboardAndSupportMailBlockTheNextInterstitial) {
    Player().ShowLeaderboard();
    EXPECT_TRUE(env.sdk->Called("showLeaderboard(level)"));

    // The channel name is an answer from the SDK; it ends up in the subject after the version
    // number, its space escaped like the one in the product name.
    env.sdk->strings["getChannelName"] = "Google Play";
    ASSERT_EQ(Player().ProductName, "Tovalen Pour") << "from Settings/Product";
    Player().Contact();
    EXPECT_EQ(env.opened,
              (std::vector<std::string>{"mailto:support@tovalen.com?subject=Tovalen%20Pour(1000000,Google%20Play)"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"block", "block"}));

    Config().EmailURL.clear();
    Player().Contact();
    EXPECT_EQ(env.opened.size(), 1u) << "no address, no mail";
}

// In a mailto address a comma separates recipients, a question mark starts the headers and an
// ampersand adds another one. Escaping them keeps an odd address, product or channel inside its
// own place. The at sign stays readable, and the brackets and comma around the version come from
// the subject's own pattern.
TEST(ModPlayerContactUri, EveryPartIsEscapedSoNothingAddsRecipientsOrHeaders) {
    struct Case {
        const char* address;
        const char* product;
        const char* channel;
        const char* uri;
    };
    const Case cases[] = {
        {"help@example.com", "Pour", "", "mailto:help@example.com?subject=Pour(7,)"},
        {"a@b.c?cc=x@y.z&bcc=q", "P", "c", "mailto:a@b.c%3Fcc%3Dx@y.z%26bcc%3Dq?subject=P(7,c)"},
        {"a@b.c,e@f.g", "P#1 & 100%", "x=y", "mailto:a@b.c%2Ce@f.g?subject=P%231%20%26%20100%25(7,x%3Dy)"},
        {"a@b.c", "Tövalen\r\nBcc: z", "ch/1", "mailto:a@b.c?subject=T%C3%B6valen%0D%0ABcc:%20z(7,ch%2F1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ModPlayer::ContactUri(c.address, c.product, 7, c.channel), c.uri);
}

TEST(ModPlayerSaved, KeysReadWithTheirDefaultsAndTheDailyRefreshSaves) {
    // The fixture boots in its constructor, which would be too late here: the saved text has to be
    // in the archive before Boot reads it.
    ClientOverSdk env;
    env.archive->primary = R"({"ModPlayer":{"IsNewPlayer":false,"HasShowTodayPraise":true,)"
                           R"("LastShowPraiseLevel":"x","HasPraise":true,"OpenGameTime":1600000000}})";
    ASSERT_TRUE(env.Boot());
    ModPlayer& player = *env.client->Player;
    EXPECT_FALSE(player.IsNewPlayer());
    EXPECT_TRUE(player.HasShowTodayPraise);
    EXPECT_EQ(player.LastShowPraiseLevel, 0) << "a wrong type reads as the default";
    EXPECT_TRUE(player.HasPraise());
    EXPECT_FALSE(player.HasShowFirstInterAd);
    EXPECT_EQ(player.OpenGameTime, 1600000000);

    // The number of writes is remembered so that the last entry is known to be one made after the
    // refresh, not one from booting.
    const auto writes = env.archive->writes.size();
    env.now += 86400;
    env.client->Event->SendEvent(EventEnum::DailyRefresh);
    env.app->RunFrames(100);  // other modules' daily saves may defer this one
    ASSERT_GT(env.archive->writes.size(), writes);
    // The whole text is compared, key order included. The unreadable level is written back as 0,
    // the absent key appears with its default, and HasShowTodayPraise is still true: the daily
    // refresh saves it but does not clear it.
    EXPECT_EQ(JObject::OptParse(env.archive->writes.back())->At("ModPlayer")->ToString(),
              R"({"IsNewPlayer":false,"HasShowTodayPraise":true,"LastShowPraiseLevel":0,"HasPraise":true,)"
              R"("HasShowFirstInterAd":false,"OpenGameTime":1600000000})");
}

TEST(ModPlayerSaved, AFreshPlayerStartsProtectedFromNow) {
    // A start time different from the fixture's shows that OpenGameTime is taken from the clock
    // when no save supplies one.
    ClientOverSdk env(1'750'000'000);
    ASSERT_TRUE(env.Boot());
    ModPlayer& player = *env.client->Player;
    EXPECT_TRUE(player.IsNewPlayer());
    EXPECT_EQ(player.OpenGameTime, 1'750'000'000);
    EXPECT_FALSE(player.HasPraise());
    EXPECT_EQ(player.LastShowPraiseLevel, 0);
}
