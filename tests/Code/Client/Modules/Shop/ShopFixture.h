/*
 * Gives a test a whole running client that it can start, stop and start again. The constructor
 * makes what outlasts a process (device clock, tables, scratch folder, save text), Boot builds the
 * app, the SDK and the client on top of it, and Stop saves and takes these three down. A derived
 * test calls Boot itself, after setting behaviour, unlockedLevel or the save text, because Boot
 * takes them over. Two clocks run apart: Run moves the app's virtual time, while now changes only
 * when a test writes it.
 */
#pragma once
// A client over the shipped economy tables and the desktop SDK, on virtual
// time with a settable device clock: purchases go through the SDK's store
// sheet (answered by the behaviour) into its ledger, analytics into its call
// log. Restart() starts a new process over the same save and data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Client/Client.h"
#include "Client/Modules/Game/GameLinks.h"
#include "Client/Table/TableAccess.h"
#include "TestSupport.h"
#include "Tovalen/Engine/Core/App.h"
#include "Tovalen/Engine/Core/ScriptedPlatform.h"
#include "Tovalen/Engine/Native/Desktop/DesktopSdk.h"
#include "Tovalen/Engine/Native/Platform.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/TimeZone.h"
#include "Tovalen/Tools/Tables/TableBuild.h"

namespace Tovalen::GameClient::Testing {

// Keeps the save text in memory, where the fixture's shared pointer holds it across Stop and Boot.
// Writes to the backup are dropped and it reads as an empty object, so a test that edits primary
// has no second copy to reckon with.
class ShopArchive final : public IArchiveStore {
public:
    std::string primary = "{}";
    std::string GetArchive(bool backup) override { return backup ? "{}" : primary; }
    void SaveArchive(const std::string& text, bool backup) override {
        if (!backup) primary = text;
    }
};

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        Plugin::Util::DeviceClock::SetSource([this] { return now; });
        Plugin::Util::DeviceClock::SetTimeZone(std::make_shared<Plugin::Util::FixedTimeZone>(0));
        const std::filesystem::path data = TOVALEN_DATA_DIR;
        std::vector<std::filesystem::path> sources;
        for (const char* t : {"ItemData", "IconData", "ShopItemData", "IAPData", "BankData"})
            sources.push_back(data / (std::string(t) + ".jsonl"));
        // BuildTables answers with the error text, empty when it worked. It is an EXPECT because
        // gtest's ASSERT returns from the function, which a constructor does not allow.
        EXPECT_EQ(Tools::Tables::BuildTables(scratch / "game.db", sources), "");
        tables = std::make_shared<TableAccess>(scratch / "game.db");
        std::filesystem::create_directories(scratch / "data");
        behaviour.purchaseDelay = 0.5;
    }
    ~ShopTest() override {
        // Stop goes first, so the client saves while links and clock still stand. The clock source
        // captures this and must not outlive the fixture, hence the Reset at the end.
        Stop();
        Links() = GameLinks{};
        Plugin::Util::DeviceClock::Reset();
    }

    void Boot() {
        Engine::AppSettings settings;
        settings.clock = Engine::ClockMode::Virtual;
        settings.dataDir = scratch / "data";
        app = std::make_unique<Engine::App>(platform, settings);
        Engine::Native::Desktop::DesktopSdkDef def;
        def.behaviour = behaviour;
        auto transport = std::make_unique<Engine::Native::Desktop::DesktopSdk>(*app, std::move(def));
        sdk = transport.get();
        Engine::Native::SetTransport(*app, std::move(transport));
        client = std::make_unique<Client>(*app, archive);
        Links().Tables = tables;
        client->PreLoad();
        client->Item->Tables = tables.get();
        client->Item->Links.ShowTip = [this](const std::string& text) { tips.push_back(text); };
        bool done = false;
        client->InitStart([&] { done = true; }, {});
        // The start ends through its callback; the bound of 200 frames turns a start that hangs
        // into a failed test.
        for (int i = 0; i < 200 && !done; ++i) app->Frame();
        ASSERT_TRUE(done);
        client->Level->UnlockedLevel = unlockedLevel;
        Run(0.2);  // the price update
    }
    void Stop() {
        if (!client) return;
        // Saving overwrites primary, so a test that edits the save text has to call Stop first and
        // Boot after the edit.
        client->SaveAllInfo();
        // Client and transport were both built on *app, so they go before it.
        client.reset();
        Engine::Native::ReleaseTransport(*app);
        sdk = nullptr;
        app.reset();
    }
    void Restart() {
        Stop();
        Boot();
    }
    void Run(double seconds) { app->RunSeconds(seconds); }

    ModShop& Shop() { return *client->Shop; }
    ModIAP& IAP() { return *client->IAP; }
    ModBank& Bank() { return *client->Bank; }
    int32_t Held(int32_t item) {
        // -1 means the bag has no entry for the item, 0 an entry with nothing in it.
        const BagItemInfo* info = client->Bag->GetItem(static_cast<ItemEnum>(item));
        return info ? info->Amount() : -1;
    }
    int32_t Coins() { return Held(1001); }
    void SetCoins(int32_t amount) { client->Bag->GetItem(ItemEnum::Coin)->SetAmount(amount); }
    // The saved object of a module in the last write, once a deferred write is due.
    Plugin::Json::JObjectPtr Saved(const std::string& module) {
        if (app) Run(2);
        return Plugin::Json::JObject::OptParse(archive->primary)->At(module)->OptObject();
    }
    // Buys an offer and runs the clock past the store sheet and the 2 s tip.
    int Buy(int32_t offer, double seconds = 4) {
        // Stays -1 when no answer came in time, so a caller can tell silence from a refusal (0).
        int result = -1;
        ShopItemInfo* info = Shop().GetItem(offer);
        EXPECT_NE(info, nullptr) << offer;
        if (!info) return result;
        info->Get([&result](bool ok) { result = ok ? 1 : 0; }, "Shop", "test");
        Run(seconds);
        return result;
    }
    // The analytics events in the SDK's call log, in order.
    std::vector<Plugin::Json::JObjectPtr> Events(const std::string& name) const {
        std::vector<Plugin::Json::JObjectPtr> out;
        std::ifstream in(scratch / "data" / "sdk-log.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto o = Plugin::Json::JObject::OptParse(line);
            if (o->At("call")->OptString("") == "event" && o->At("event")->OptString("") == name)
                out.push_back(o->At("params")->OptObject());
        }
        return out;
    }

    // 80000 seconds into its UTC day, so the next midnight is 6400 seconds away.
    int64_t now = 1'700'000'000;
    int32_t unlockedLevel = 20;
    Engine::Native::Desktop::SdkBehaviour behaviour;
    Tovalen::Testing::ScratchDir scratch;
    Tovalen::Testing::LogCapture logs;
    std::shared_ptr<TableAccess> tables;
    Engine::ScriptedPlatform platform;
    std::unique_ptr<Engine::App> app;
    Engine::Native::Desktop::DesktopSdk* sdk = nullptr;
    std::shared_ptr<ShopArchive> archive = std::make_shared<ShopArchive>();
    std::unique_ptr<Client> client;
    std::vector<std::string> tips;
};

}  // namespace Tovalen::GameClient::Testing
