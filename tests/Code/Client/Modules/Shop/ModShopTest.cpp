// The shop over the shipped tables: the rows themselves, limits and
// restoring counts, the limited-time offers, coin prices, listings, the
// saved object and the restore delivery.

#include <set>

#include "ShopFixture.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::GameClient::Testing {
namespace {

using Plugin::Json::JArray;
using Plugin::Json::JObject;

bool Contains(const std::vector<ShopItemInfo*>& list, int32_t id) {
    for (const ShopItemInfo* i : list)
        if (i->Index() == id) return true;
    return false;
}

// Videos answered at once, as the test says.
class ShopLogicTest : public ShopTest {
protected:
    void SetUp() override {
        Boot();
        Shop().ShowVideo = [this](const std::string& placement, std::function<void(bool)> finished) {
            videos.push_back(placement);
            finished(videoWatched);
        };
    }
    bool videoWatched = true;
    std::vector<std::string> videos;
};

TEST_F(ShopLogicTest, ShippedRowsAreCoherent) {
    std::set<std::string> storeIds;
    for (IAPInfo* p : IAP().IAPInfoList()) {
        EXPECT_TRUE(storeIds.insert(p->StoreID()).second) << "store id twice: " << p->StoreID();
        EXPECT_GT(p->Data.USPrice, 0) << p->Index();
    }
    for (auto& [id, info] : Shop().ItemInfos) {
        const ShopItemData& d = info->Data;
        ASSERT_NE(info->Payload(), nullptr) << id;
        EXPECT_EQ(info->Payload()->size() * 2, d.Goods.size()) << "offer " << id << " names an item the catalogue lacks";
        if (info->IsStorePaid()) {
            EXPECT_NE(info->GetIAPInfo(), nullptr) << "offer " << id << " has no product";
        }
        if (info->Type() == ShopItemType::Currency) {
            EXPECT_NE(info->Cost(), nullptr) << id;
        }
    }
    // Every skin is sold exactly once; theme 1 of each kind is free and held
    // from the start; each kind has coin cells and store-paid cells.
    for (auto [base, count] : {std::pair{6000, 13}, std::pair{7000, 6}, std::pair{8000, 6}}) {
        const auto listed = Shop().GetItems(static_cast<ItemType>(base));
        ASSERT_EQ(listed.size(), static_cast<std::size_t>(count)) << base;
        std::set<int32_t> skins;
        int paid = 0, coins = 0;
        for (ShopItemInfo* s : listed) {
            skins.insert(ToInt(s->FirstItem()));
            paid += s->IsStorePaid();
            coins += s->Type() == ShopItemType::Currency;
        }
        EXPECT_EQ(skins.size(), static_cast<std::size_t>(count));
        EXPECT_GT(paid, 0) << base;
        EXPECT_GT(coins, 0) << base;
        EXPECT_EQ(Held(base + 1), 1);
        EXPECT_EQ(Shop().GetItem(base + 1)->Type(), ShopItemType::Free);
    }
    for (int32_t prop : {3001, 3002, 3003, 3004}) {
        EXPECT_NE(Shop().GetItem(ShopItemType::Ad, static_cast<ItemEnum>(prop)), nullptr) << prop;
        EXPECT_NE(Shop().GetItem(ShopItemType::Currency, static_cast<ItemEnum>(prop)), nullptr) << prop;
    }
    for (int32_t id : {5001, 5002, 5003}) EXPECT_EQ(Shop().GetItem(id)->FirstItem(), ItemEnum::NoAd);
    EXPECT_EQ(Bank().TransferMinLimit(), 300);
}

TEST_F(ShopLogicTest, LimitsBoundPurchases) {
    // A row that can never be bought and one without end.
    ShopItemData never = Shop().GetItem(9002)->Data;
    never.Id = 9901;
    never.LimitCount = 0;
    ShopItemData endless = never;
    endless.Id = 9902;
    endless.LimitCount = -1;
    endless.Cost = {1001, 1};
    Shop().ItemInfos.emplace(9901, std::make_unique<ShopItemInfo>(Shop(), never));
    Shop().ItemInfos.emplace(9902, std::make_unique<ShopItemInfo>(Shop(), endless));
    SetCoins(1000);
    EXPECT_EQ(Buy(9901, 0), 0);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Buy(9902, 0), 1);
    EXPECT_EQ(Coins(), 980);

    // Three Hint videos a day, then the offer leaves the listing until the next day.
    const int32_t hints = Held(3001);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Buy(4001, 0), 1);
    EXPECT_EQ(Buy(4001, 0), 0);
    EXPECT_EQ(Held(3001), hints + 6);
    EXPECT_FALSE(Contains(Shop().GetItems(ShopItemType::Ad), 4001));
    EXPECT_EQ(Shop().GetItem(ShopItemType::Ad, ItemEnum::Hint), nullptr);
    client->Event->SendEvent(EventEnum::DailyRefresh, {});
    EXPECT_TRUE(Contains(Shop().GetItems(ShopItemType::Ad), 4001));
    EXPECT_EQ(Saved("ModShop")->At("4001")->At("GetCount")->OptInt(-1), 0);

    // An unfinished video gives nothing and counts nothing.
    videoWatched = false;
    EXPECT_EQ(Buy(4001, 0), 0);
    EXPECT_EQ(Shop().GetItem(4001)->GetCount, 0);
    EXPECT_EQ(videos.back(), "ShopFree");
}

TEST_F(ShopLogicTest, CoinPricesNeverOverdraw) {
    SetCoins(450);
    EXPECT_EQ(Buy(9001, 0), 1);  // 3 Hints for 400
    EXPECT_EQ(Coins(), 50);
    const int32_t hints = Held(3001);
    EXPECT_EQ(Buy(9001, 0), 0);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Held(3001), hints);
    ASSERT_FALSE(tips.empty());
    EXPECT_NE(tips.back().find("not Enough"), std::string::npos);
    // A skin for coins moves to the owned side and stays listed when sold out.
    SetCoins(800);
    EXPECT_EQ(Buy(6004, 0), 1);
    EXPECT_EQ(Held(6004), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Contains(Shop().GetItems(ItemType::WallPaper), 6004));
    EXPECT_FALSE(Contains(Shop().GetItems(ShopItemType::Currency), 6004));
}

TEST_F(ShopLogicTest, FreeGoodsComeBackAndTheCountStaysWithinItsLimit) {
    const int32_t coins = Coins();
    EXPECT_EQ(Buy(5101, 0), 1);
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_EQ(Buy(5101, 0), 0);
    const auto saved = Saved("ModShop")->At("5101");
    EXPECT_EQ(saved->At("RestoreValue")->OptInt(-1), 0);
    EXPECT_EQ(saved->At("RestoreStart")->OptLong(-1), now);
    EXPECT_EQ(saved->At("RestoreEnd")->OptLong(-1), now + 14400);
    EXPECT_FALSE(saved->OptObject()->ContainsKey("StartShowTime"));

    now += 14399;
    EXPECT_FALSE(Shop().GetItem(5101)->IsRemainCount());
    now += 1;
    EXPECT_TRUE(Shop().GetItem(5101)->IsRemainCount());
    // Days later it is still one purchase, never more; so after the clock
    // goes back, and so from a file that claims 99.
    now += 10 * 86400;
    EXPECT_EQ(Shop().GetItem(5101)->RestoreCount->NowValue(), 1);
    now -= 30 * 86400;
    EXPECT_EQ(Shop().GetItem(5101)->RestoreCount->NowValue(), 1);
    Stop();
    auto doc = JObject::OptParse(archive->primary);
    doc->At("ModShop")->At("5102")->AsObject()->Set("RestoreValue", 99);
    archive->primary = doc->ToString();
    Boot();
    EXPECT_EQ(Shop().GetItem(5102)->RestoreCount->NowValue(), 2);
}

TEST_F(ShopLogicTest, OffersShowOneAtATimeForTheirWindow) {
    ShopItemInfo* first = Shop().OfferItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Index(), 3001);
    EXPECT_EQ(first->StartShowTime, now);
    EXPECT_EQ(first->RemainShowTime(), 172800);
    now += 172800;
    ShopItemInfo* second = Shop().OfferItem();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Index(), 3002);
    now += 86400;
    EXPECT_EQ(Shop().OfferItem(), nullptr);
    // offer_refresh_day (6) days after its start the first can show again.
    now = 1'700'000'000 + 6 * 86400;
    client->Event->SendEvent(EventEnum::DailyRefresh, {});
    EXPECT_EQ(Shop().GetItem(3001)->StartShowTime, 0);
    ASSERT_NE(Shop().OfferItem(), nullptr);
    EXPECT_EQ(Shop().OfferItem()->Index(), 3001);
    // A clock set back never stretches the window past its length.
    now -= 5 * 86400;
    EXPECT_LE(Shop().OfferItem()->RemainShowTime(), 172800);
    // The start is saved with the shop.
    Shop().SaveInfo(true);
    EXPECT_TRUE(Saved("ModShop")->At("3001")->OptObject()->ContainsKey("StartShowTime"));
    // Purchases off: no offer at all.
    client->Config->IAPEnable = false;
    EXPECT_EQ(Shop().OfferItem(), nullptr);
    EXPECT_FALSE(Shop().HasRemoveAdItem());
}

TEST_F(ShopLogicTest, ListingsAndTheShowList) {
    const auto show = Shop().GetShowItems();
    ASSERT_FALSE(show.empty());
    EXPECT_EQ(show.front()->Index(), 3001);  // the offer leads (lowest order)
    for (std::size_t i = 1; i < show.size(); ++i) EXPECT_LE(show[i - 1]->Data.OrderIndex, show[i]->Data.OrderIndex);
    EXPECT_TRUE(Contains(show, 2003));
    EXPECT_TRUE(Contains(show, 5101));
    EXPECT_FALSE(Contains(show, 9001));  // coin props are sold where they run out
    // Locked by level.
    client->Level->UnlockedLevel = 1;
    EXPECT_FALSE(Contains(Shop().GetItems(ShopItemType::Bundle), 2001));
    client->Level->UnlockedLevel = 20;
    // With ads removed the no-ads goods vanish from both listings.
    EXPECT_TRUE(Shop().HasRemoveAdItem());
    client->Ad->RemoveAd();
    EXPECT_FALSE(Contains(Shop().GetItems(ShopItemType::Bundle), 2003));
    EXPECT_FALSE(Contains(Shop().GetItems(ItemType::NoAd), 5001));
    EXPECT_EQ(Shop().GetItemByStoreID("tovalen.skin.6012")->Index(), 6012);
    EXPECT_EQ(Shop().GetItemByStoreID("nothing"), nullptr);
}

TEST_F(ShopLogicTest, TheRemoveAdsOfferComesOnceADayWhileItSells) {
    ModAd& ad = *client->Ad;
    ad.InterDailyFinishCount = client->Config->is_show_remove;
    EXPECT_TRUE(ad.RemoveAdsOfferDue());
    ad.MarkRemoveAdsOfferShown();
    EXPECT_TRUE(Shop().HasRemoveAdDailyShow);
    EXPECT_FALSE(ad.RemoveAdsOfferDue());
    EXPECT_TRUE(Saved("ModShop")->At("HasRemoveAdDailyShow")->OptBool(false));
    client->Event->SendEvent(EventEnum::DailyRefresh, {});
    EXPECT_FALSE(Shop().HasRemoveAdDailyShow);
    ad.InterDailyFinishCount = client->Config->is_show_remove;
    EXPECT_TRUE(ad.RemoveAdsOfferDue());
    // One subscription bought: the offer is no longer due.
    Shop().GetItem(5001)->Apply(true, nullptr);
    EXPECT_FALSE(ad.RemoveAdsOfferDue());
}

TEST_F(ShopLogicTest, BrokenRowsAreLoggedAndGiveNothing) {
    ShopItemData odd = Shop().GetItem(9002)->Data;
    odd.Goods = {3002, 3, 3001};
    odd.Cost = {1001};
    ShopItemInfo info(Shop(), odd);
    EXPECT_EQ(info.Payload(), nullptr);
    EXPECT_EQ(info.Cost(), nullptr);
    EXPECT_TRUE(logs.Has("商品内容参数配置错误，必须成对！"));
    EXPECT_TRUE(logs.Has("Item Cost is Error!"));
    SetCoins(1000);
    bool result = true;
    info.Get([&](bool ok) { result = ok; }, "Shop", "test");
    EXPECT_FALSE(result);
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(ShopLogicTest, TheCoinVideoCoolsDownAcrossARestart) {
    EXPECT_EQ(Shop().RemainAdCoinCd(), 0);
    const int32_t coins = Coins();
    bool granted = false;
    Shop().GetAdCoin([&](bool ok) { granted = ok; });
    EXPECT_TRUE(granted);
    EXPECT_EQ(Coins(), coins + 200);
    EXPECT_EQ(videos.back(), "ShopCoin");
    now += 100;
    EXPECT_EQ(Shop().RemainAdCoinCd(), 200);
    Shop().GetAdCoin([&](bool ok) { granted = ok; });
    EXPECT_FALSE(granted);
    EXPECT_EQ(Coins(), coins + 200);
    Restart();
    EXPECT_EQ(Shop().LastAdCoinTime, now - 100);
    EXPECT_EQ(Shop().RemainAdCoinCd(), 200);
    now -= 3600;  // the clock went back: still at most one cooldown
    EXPECT_LE(Shop().RemainAdCoinCd(), 300);
}

TEST_F(ShopLogicTest, RestoreDeliversEachKeptPurchaseOnce) {
    auto ids = JArray::New();
    for (const char* id : {"tovalen.skin.6012", "tovalen.skin.6012", "tovalen.bogus", "tovalen.noads.weekly"}) ids->Add(id);
    ids->Add(7);
    Shop().ApplyItemsByStoreID(ids);
    EXPECT_EQ(Held(6012), 1);
    EXPECT_EQ(Shop().GetItem(6012)->GetCount, 1);
    EXPECT_TRUE(client->Ad->IsRemoveAd());
    EXPECT_TRUE(logs.Has("listed twice"));
    EXPECT_TRUE(logs.Has("tovalen.bogus; refused"));
    // The same restore again (the next start) has nothing left to give;
    // nor has a kept bundle once delivered, though its coins are not capped.
    const int32_t before = Coins();
    ids->Add("tovalen.bundle.noads");
    Shop().ApplyItemsByStoreID(ids);
    Shop().ApplyItemsByStoreID(ids);
    EXPECT_EQ(Shop().GetItem(6012)->GetCount, 1);
    EXPECT_EQ(Shop().GetItem(5001)->GetCount, 1);
    EXPECT_EQ(Shop().GetItem(2003)->GetCount, 1);
    EXPECT_EQ(Coins(), before + 5000);
    // A bank product pays out the balance.
    Bank().Balance = 450;
    const int32_t coins = Coins();
    auto bank = JArray::New();
    bank->Add("tovalen.bank.1500");
    Shop().ApplyItemsByStoreID(bank);
    EXPECT_EQ(Coins(), coins + 450);
    EXPECT_EQ(Bank().Balance, 0);
    Shop().ApplyItemsByStoreID(nullptr);
    Shop().ApplyItemsByStoreID(JArray::New());
}

TEST_F(ShopLogicTest, SavedObjectHasOneEntryPerOffer) {
    Shop().SaveInfo(true);
    const auto saved = Saved("ModShop");
    EXPECT_EQ(static_cast<std::size_t>(saved->Count()), Shop().ItemInfos.size() + 2);
    EXPECT_TRUE(saved->At("HasRemoveAdDailyShow")->IsBool());
    EXPECT_EQ(saved->At("LastAdCoinTime")->OptLong(-1), 0);
    EXPECT_EQ(saved->At("1001")->Count(), 1);  // GetCount only
    EXPECT_EQ(saved->At("3002")->Count(), 2);  // and StartShowTime
    EXPECT_EQ(saved->At("5102")->Count(), 4);  // and the restoring keys
    // A damaged entry reads as a fresh offer.
    Stop();
    auto doc = JObject::OptParse(archive->primary);
    doc->At("ModShop")->AsObject()->Set("1001", "junk");
    doc->At("ModShop")->AsObject()->Set("9001", JObject::Parse(R"({"GetCount": -5})"));
    archive->primary = doc->ToString();
    Boot();
    EXPECT_EQ(Shop().GetItem(1001)->GetCount, 0);
    EXPECT_EQ(Shop().GetItem(9001)->GetCount, 0);
}

}  // namespace
}  // namespace Tovalen::GameClient::Testing
