#include "Client/Modules/Config/ModConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../ModuleTestSupport.h"

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Json::JObject;

namespace {

// The SDK side: answers "getConfig" from a map and hands out the event listener.
class FakeRemote final : public IRemoteConfig {
public:
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked;
    std::map<std::string, std::function<void(const std::string&)>> events;

    std::string GetConfig(const std::string& key) override {
        asked.push_back(key);
        auto it = answers.find(key);
        return it == answers.end() ? "" : it->second;
    }
    void RegisterEvent(const std::string& name, std::function<void(const std::string&)> fn) override {
        events[name] = std::move(fn);
    }
};

class ModConfigTest : public ::testing::Test {
protected:
    ModConfigTest() : h({"Client/Config.json"}) {}

    // Boots with the remote installed where the SDK module installs it.
    void Boot() {
        h.client->PreLoad();
        h.client->Config->SetRemote(&remote);
        Client::LogEnable = true;
        bool done = false;
        h.client->InitStart([&] { done = true; }, {});
        for (int i = 0; i < 30 && !done; ++i) h.app->Frame();
        ASSERT_TRUE(done);
    }
    ModConfig& Config() { return *h.client->Config; }

    Tovalen::Testing::ClientHarness h;
    FakeRemote remote;
};

// Every field but the addresses (whose defaults only the asset has), as text.
std::string Describe(const ModConfig& c) {
    std::string out = c.Version + " " + std::to_string(c.VersionCode) + " " + std::to_string(c.FixedLanguage);
    for (bool b : {c.LogEnable, c.ShowFPS, c.IAPEnable, c.IAAEnable, c.VibrationEnable, c.LeaderboardEnable,
                   c.EmailEnable, c.ReviewEnable, c.ExitEnable, c.CloudArchiveEnable, c.FloatAdEnable,
                   c.ButtonAdEnable, c.MoreGameEnable, c.FirstInterEnable, c.ADPolicyEnable}) {
        out += b ? " T" : " F";
    }
    for (int32_t i : {c.is_level, c.is_time, c.is_safe_level, c.is_safe_time, c.is_sleep_time, c.is_show_remove,
                      c.rate_open, c.rate_open_frequency, c.offer_refresh_day, c.unlock_dailyreward, c.unlock_rank,
                      c.unlock_mutli_coin, c.unlock_star_progress, c.unlock_star_tournament, c.unlock_win_streak,
                      c.unlock_stage_task, c.unlock_special_level, c.show_pet_level, c.unlock_pet_level}) {
        out += " " + std::to_string(i);
    }
    return out;
}

}  // namespace

TEST_F(ModConfigTest, ShippedAssetHoldsEveryDefault) {
    Boot();
    const ModConfig& c = Config();
    EXPECT_EQ(Describe(c), Describe(ModConfig{}));
    // The five build facts and every remote key (IAPEnable and IAAEnable are both).
    EXPECT_EQ(h.assets->LoadJson(ModConfig::kAssetPath)->Count(), 5 + 35);
    EXPECT_FALSE(c.TermsURL.empty());
    EXPECT_FALSE(c.PrivacyURL.empty());
    EXPECT_FALSE(c.EmailURL.empty());
}

TEST_F(ModConfigTest, MalformedOrPartialAssetIsReadAsFarAsItGoes) {
    struct Case {
        const char* text;
        const char* version;
        int32_t versionCode;
        bool logEnable;
        bool error;
    };
    const Case cases[] = {
        {"{\"Version\": \"2.1\", ", "", 0, false, true},       // cut off: an empty object
        {"[1, 2]", "", 0, false, true},                        // not an object
        {R"({"VersionCode": 7, "LogEnable": "TRUE"})", "", 7, true, false},  // no Version: empty text
    };
    for (const Case& c : cases) {
        h.WriteAsset("Client/Config.json", c.text);
        h.NewClient();
        h.client->PreLoad();
        const ModConfig& config = *h.client->Config;
        EXPECT_EQ(config.Version, c.version) << c.text;
        EXPECT_EQ(config.VersionCode, c.versionCode) << c.text;
        EXPECT_EQ(config.LogEnable, c.logEnable) << c.text;
        EXPECT_EQ(Client::LogEnable, c.logEnable) << c.text;
        EXPECT_EQ(config.unlock_pet_level, 18) << c.text;  // remote fields keep their defaults
        EXPECT_EQ(h.logs.Has("[ModConfig] Client/Config is not a JSON object"), c.error) << c.text;
        h.logs.lines.clear();
        EXPECT_EQ(config.SettingConfig->Count() == 0, c.error) << c.text;
    }
}

TEST_F(ModConfigTest, TiersAndTextConversions) {
    Boot();
    ModConfig& c = Config();
    // The asset says 18 and true; native overrides the asset, server overrides native.
    c.UpdateByNative(JObject::Parse(R"({"unlock_pet_level": 20, "ReviewEnable": false, "is_time": 45})"));
    EXPECT_EQ(c.unlock_pet_level, 20);
    EXPECT_FALSE(c.ReviewEnable);
    c.UpdateByServer(JObject::Parse(R"({"unlock_pet_level": "25"})"));
    EXPECT_EQ(c.unlock_pet_level, 25);
    EXPECT_EQ(c.is_time, 45);  // not named by the server: native still wins

    struct Case {
        const char* key;
        const char* text;  // the SDK's "getConfig" answer
        bool vibration;    // VibrationEnable afterwards
        int32_t level;     // is_level afterwards
    };
    const Case cases[] = {
        {"VibrationEnable", "0", true, 3},        // "0" is no bool: kept
        {"VibrationEnable", "false", false, 3},   // turns it off
        {"VibrationEnable", "TRUE", true, 3},     // any letter case
        {"is_level", "7", true, 7},               // decimal text
        {"is_level", "seven", true, 7},           // unparsable: kept
        {"is_level", " 9 ", true, 9},
    };
    for (const Case& k : cases) {
        remote.answers[k.key] = k.text;
        c.UpdateConfig();
        EXPECT_EQ(c.VibrationEnable, k.vibration) << k.key << "=" << k.text;
        EXPECT_EQ(c.is_level, k.level) << k.key << "=" << k.text;
        EXPECT_EQ(c.ServerConfig->At(k.key)->ToString(), k.text);  // kept as text
    }
    // A null in a higher tier does not hide a lower one.
    c.UpdateByServer(JObject::Parse(R"({"is_sleep_time": null})"));
    c.UpdateByNative(JObject::Parse(R"({"is_sleep_time": 12})"));
    EXPECT_EQ(c.is_sleep_time, 12);
    EXPECT_EQ(c["is_sleep_time"]->OptInt(0), 12);
    EXPECT_TRUE(c["no_such_key"]->IsNone());
}

TEST_F(ModConfigTest, NotificationsFollowTheUpdateKind) {
    Boot();
    ModConfig& c = Config();
    std::string seen;
    c.OnChange.Add(this, [&] { seen += "C"; });
    c.OnChangeByNative.Add(this, [&] { seen += "N"; });
    c.OnChangeByServer.Add(this, [&] { seen += "S"; });
    c.UpdateByNative(nullptr);
    c.UpdateByServer(nullptr);
    c.UpdateByNative(JObject::New());
    c.UpdateByServer(JObject::New());
    EXPECT_EQ(seen, "CCNCSC");
    c.OnChange.Remove(this);
    c.UpdateByNative(nullptr);
    EXPECT_EQ(seen, "CCNCSC");
    EXPECT_EQ(c.OnChangeByNative.Count(), 1u);
}

TEST_F(ModConfigTest, ConfigUpdateEventReachesEveryFieldAtOnce) {
    Boot();
    ASSERT_TRUE(remote.events.count("Config.Update"));
    int changes = 0;
    Config().OnChangeByServer.Add(this, [&] { ++changes; });
    remote.events["Config.Update"](R"({"unlock_rank": 8, "IAPEnable": "false"})");
    EXPECT_EQ(Config().unlock_rank, 8);
    EXPECT_FALSE(Config().IAPEnable);
    EXPECT_EQ(changes, 1);
    remote.events["Config.Update"]("not json");
    EXPECT_EQ(changes, 1);  // a broken push only re-reads
    EXPECT_EQ(Config().unlock_rank, 8);
    EXPECT_TRUE(h.logs.Has("[ModConfig] Config.Update is not a JSON object"));
}

TEST_F(ModConfigTest, ServerValuesOutliveARestartAndVibrationIsSaved) {
    Boot();
    ModConfig& c = Config();
    c.UpdateByServer(JObject::Parse(R"({"unlock_stage_task": 4, "EMAIL_URL": "help@example.org"})"));
    ASSERT_FALSE(h.archive->writes.empty());
    const std::string entry = h.LastWritten("ModConfig");
    EXPECT_NE(entry.find(R"("unlock_stage_task":4)"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("FixedLanguage":43)"), std::string::npos) << entry;

    const std::size_t writes = h.archive->writes.size();
    h.now += 10;
    c.SetIsVibrationOn(false);
    EXPECT_EQ(h.archive->writes.size(), writes + 1);  // saves at once
    EXPECT_NE(h.LastWritten("ModConfig").find(R"("IsVibrationOn":false)"), std::string::npos);

    // Next start: the SDK has not answered yet, the asset says 9 and the
    // support address; the saved server values win, the vibration switch is back.
    h.archive->primary = h.archive->writes.back();
    h.NewClient();
    remote = FakeRemote{};
    Boot();
    EXPECT_EQ(Config().unlock_stage_task, 4);
    EXPECT_EQ(Config().EmailURL, "help@example.org");
    EXPECT_FALSE(Config().IsVibrationOn());
    EXPECT_EQ(Config().unlock_pet_level, 18);  // untouched keys still from the asset
}
