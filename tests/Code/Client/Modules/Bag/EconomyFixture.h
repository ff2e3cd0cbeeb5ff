/*
 * The constructor writes the catalogue to a scratch file, builds the table database from it and
 * creates the app and client. Boot then seeds the archive, connects the links and runs frames
 * until loading reports done, so a test calls it before using the bag. The clock, unlock level and
 * purchase switch are plain fields that the installed callbacks read at call time, so a test
 * steers the client by assigning them. Non-backup saves land in the in-memory archive, from which
 * LastSavedBag reads them back.
 */
#pragma once
// A client booted over a small item catalogue, with the links to modules
// outside the economy replaced by recorders.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "Client/Table/TableAccess.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/TimeZone.h"
#include "Tovalen/Tools/Tables/TableBuild.h"

namespace Tovalen::GameClient::Testing {

// Holds the document the client writes; the next load reads the last write.
class MemoryArchive final : public IArchiveStore {
public:
    std::string primary = "{}";
    // Oldest first. Tests compare its size before and after an action to prove that a save did or
    // did not happen.
    std::vector<std::string> writes;
    std::string GetArchive(bool backup) override { return backup ? "{}" : primary; }
    void SaveArchive(const std::string& text, bool backup) override {
        // Backup saves are dropped so that they neither replace the document nor add to the write
        // count.
        if (backup) return;
        writes.push_back(text);
        primary = text;
    }
};

// Coins without a cap, a prop capped at 5, a prop locked until level 10, the
// remove-ads item, a restoring item (max 5, one per 60 s), a timed item, a
// hidden wallpaper with a broken price and a ball theme.
inline constexpr const char* kFixtureItems = R"(
{"Id": 1001, "Name": "Coins", "Desc": "", "ItemType": 1000, "InitAmount": 100, "MaxAmount": 0, "RestoreTime": 0, "CanOverflow": false, "IconId": 1001, "UnlockLevel": 0, "Cost": [], "IsHide": false, "Effect": ""}
{"Id": 3001, "Name": "Hint", "Desc": "", "ItemType": 3000, "InitAmount": 2, "MaxAmount": 5, "RestoreTime": 0, "CanOverflow": false, "IconId": 3001, "UnlockLevel": 0, "Cost": [1001, 150], "IsHide": false, "Effect": ""}
{"Id": 3003, "Name": "Add Bottle", "Desc": "", "ItemType": 3000, "InitAmount": 1, "MaxAmount": 0, "RestoreTime": 0, "CanOverflow": false, "IconId": 3003, "UnlockLevel": 10, "Cost": [1001, 200, 7], "IsHide": false, "Effect": ""}
{"Id": 5001, "Name": "No Ads", "Desc": "", "ItemType": 5000, "InitAmount": 0, "MaxAmount": 1, "RestoreTime": 0, "CanOverflow": false, "IconId": 5001, "UnlockLevel": 0, "Cost": [], "IsHide": false, "Effect": ""}
{"Id": 2001, "Name": "Energy", "Desc": "", "ItemType": 2000, "InitAmount": 5, "MaxAmount": 5, "RestoreTime": 60, "CanOverflow": false, "IconId": 2001, "UnlockLevel": 0, "Cost": [], "IsHide": false, "Effect": ""}
{"Id": 4001, "Name": "Double Coins", "Desc": "", "ItemType": 4000, "InitAmount": 0, "MaxAmount": 0, "RestoreTime": 0, "CanOverflow": false, "IconId": 4001, "UnlockLevel": 0, "Cost": [], "IsHide": false, "Effect": ""}
{"Id": 6002, "Name": "Night", "Desc": "", "ItemType": 6000, "InitAmount": 0, "MaxAmount": 1, "RestoreTime": 0, "CanOverflow": false, "IconId": 6002, "UnlockLevel": 0, "Cost": [1001], "IsHide": true, "Effect": ""}
{"Id": 6001, "Name": "Dusk", "Desc": "", "ItemType": 6000, "InitAmount": 1, "MaxAmount": 1, "RestoreTime": 0, "CanOverflow": false, "IconId": 6001, "UnlockLevel": 0, "Cost": [], "IsHide": false, "Effect": ""}
{"Id": 7001, "Name": "Classic", "Desc": "", "ItemType": 7000, "InitAmount": 1, "MaxAmount": 1, "RestoreTime": 0, "CanOverflow": false, "IconId": 7001, "UnlockLevel": 0, "Cost": [], "IsHide": false, "Effect": ""}
)";

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        // The source captures this, so the clock must be reset before the fixture goes away.
        Plugin::Util::DeviceClock::SetSource([this] { return now; });
        Plugin::Util::DeviceClock::SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(0));
        const auto source = scratch / "ItemData.jsonl";
        // The temporary stream closes at the end of this statement, so the rows are flushed to
        // disk before the build reads them.
        std::ofstream(source) << kFixtureItems;
        // Fatal assertions cannot be used in a constructor, so a failed build is recorded and
        // construction goes on.
        EXPECT_EQ(Tools::Tables::BuildTables(scratch / "game.db", {source}), "");
        tables = std::make_unique<TableAccess>(scratch / "game.db");
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = scratch.Path();
        app = std::make_unique<Engine::App>(platform, settings);
        archive = std::make_shared<MemoryArchive>();
        client = std::make_unique<Client>(*app, archive);
    }
    ~EconomyTest() override {
        // The client was built on a reference to the app, so it goes first. The tables and
        // recorders are members and outlive both.
        client.reset();
        app.reset();
        Plugin::Util::DeviceClock::Reset();
    }

    // The links record what the bag asks of the modules around it.
    void Boot(const std::string& saved = "{}") {
        // Assigned directly instead of through SaveArchive, so the seed does not count as a write.
        archive->primary = saved;
        client->PreLoad();
        // A borrowed pointer: the fixture keeps ownership. It is set before InitStart begins the
        // load.
        ItemModule().Tables = tables.get();
        ItemLinks& links = ItemModule().Links;
        links.UnlockedLevel = [this] { return unlockedLevel; };
        // The brackets show what was localised: "Hint" becomes "<Hint>", and a pattern localised
        // around it adds the outer pair in "<<Hint> not Enough>".
        links.Localize = [](std::string_view text) { return "<" + std::string(text) + ">"; };
        links.RemoveAd = [this] { ++removeAdCalls; };
        links.IAPEnable = [this] { return iapEnable; };
        links.ShowTip = [this](const std::string& text) { tips.push_back(text); };
        links.OpenShop = [this](const std::string& fromPath) { shopOpens.push_back(fromPath); };
        bool done = false;
        client->InitStart([&] { done = true; }, {});
        // Completion is reported through the callback, so frames are pumped until it fires. The
        // limit of 40 turns a stalled load into a failure instead of a hang.
        for (int i = 0; i < 40 && !done; ++i) app->Frame();
        ASSERT_TRUE(done);
    }

    // Discards the bag and loads it again from the last written document.
    void Reload() {
        bool done = false;
        client->ReloadInfo([&] { done = true; });
        for (int i = 0; i < 40 && !done; ++i) app->Frame();
        ASSERT_TRUE(done);
    }

    ModItem& ItemModule() { return *client->Item; }
    ModBag& Bag() { return *client->Bag; }
    // For identifiers the bag holds; a test of an unknown one calls GetItem and checks for null.
    BagItemInfo& Held(ItemEnum id) {
        BagItemInfo* info = Bag().GetItem(id);
        EXPECT_NE(info, nullptr) << ToInt(id);
        return *info;
    }
    // The bag's entry of the last write.
    Plugin::Json::JObjectPtr LastSavedBag() const {
        // Null until the first write. Each call parses the last document anew, so a result kept by
        // a test does not follow later saves.
        if (archive->writes.empty()) return nullptr;
        return Plugin::Json::JObject::OptParse(archive->writes.back())->At("ModBag")->GetObject();
    }

    // In seconds, moved only by the tests. With one energy per 60 s, adding 130 restores two
    // units, taking 2 to 4.
    int64_t now = 1'700'000'000;
    Tovalen::Testing::ScratchDir scratch;
    Tovalen::Testing::LogCapture logs;
    std::unique_ptr<TableAccess> tables;
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    std::shared_ptr<MemoryArchive> archive;
    std::unique_ptr<Client> client;

    // Starts below the level 10 that Add Bottle needs, so that item is locked until a test raises
    // it.
    int32_t unlockedLevel = 1;
    bool iapEnable = true;
    int removeAdCalls = 0;
    std::vector<std::string> tips;
    std::vector<std::string> shopOpens;
};

constexpr ItemEnum kEnergy = static_cast<ItemEnum>(2001);
constexpr ItemEnum kDoubleCoins = static_cast<ItemEnum>(4001);
// Its row precedes Dusk's in the catalogue although its identifier is higher, which lets a test
// tell identifier order from table order.
constexpr ItemEnum kNight = static_cast<ItemEnum>(6002);
constexpr ItemEnum kDusk = static_cast<ItemEnum>(6001);

}  // namespace Tovalen::GameClient::Testing
