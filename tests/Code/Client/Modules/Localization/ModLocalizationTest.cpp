/*
 * Checks how the localisation module picks a language and looks up a text, first on bare modules
 * with handmade rows and then inside a client over the shipped table. A device locale becomes a
 * language number, a fixed language from the configuration may replace it, and that number selects
 * a column of the row found by its English text. Where no translation applies, the English key
 * itself comes back. The client tests reach this through Kit_Local and also check how language
 * changes are announced to listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "LocalizationFixture.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace {

using namespace Tovalen::GameClient;
using Tovalen::Plugin::Util::Format;
using Tovalen::Plugin::Util::Utility;
using Tovalen::Testing::LogCapture;

// The module inside a client on a French device.
class LocalizationClient : public Tovalen::Testing::LocalizationFixture {};

constexpr int32_t N(SystemLanguage l) { return static_cast<int32_t>(l); }

// Sets the configuration's FixedLanguage; false while the configuration
// module has no such field.
template <class Config>
bool SetFixedLanguage(Config* config, int32_t language) {
    // The check depends on the template parameter, so the branch that does not apply is never
    // compiled and the tests build with or without the field. The cast takes the field's own type,
    // so it works for an enum as well as an integer.
    if constexpr (requires { config->FixedLanguage; }) {
        config->FixedLanguage = static_cast<std::remove_cvref_t<decltype(config->FixedLanguage)>>(language);
        return true;
    } else {
        return false;
    }
}

// One row whose every column says which column it is.
LocalizationData Row(int32_t id, std::string en) {
    LocalizationData row;
    row.Id = id;
    row.EN = std::move(en);
    // Each value names its own column, so a wrong result shows at once which column was read.
    row.ZH = "zh";
    row.ZHT = "zht";
    row.FR = "fr";
    row.SA = "sa";
    row.ES = "es";
    row.IN = "in";
    row.PT = "pt";
    row.TH = "th";
    return row;
}

TEST(LanguageFromLocale, MapsDeviceLocalesOntoLanguageNumbers) {
    struct Case {
        const char* language;
        const char* region;
        SystemLanguage expected;
    };
    // Language codes match in any case, and both "-" and "_" separate the parts of a tag. A script
    // in the tag decides first, then the tag's own region, then the separate region argument. Bare
    // "zh" stays plain Chinese, and a tag without a language is Unknown even when a region is
    // given.
    const Case cases[] = {
        {"fr", "FR", SystemLanguage::French},
        {"fr", "CA", SystemLanguage::French},
        {"es", "MX", SystemLanguage::Spanish},
        {"ES", "", SystemLanguage::Spanish},
        {"pt", "BR", SystemLanguage::Portuguese},
        {"pt_PT", "", SystemLanguage::Portuguese},
        {"id", "ID", SystemLanguage::Indonesian},
        {"in", "ID", SystemLanguage::Indonesian},  // the old code
        {"th", "TH", SystemLanguage::Thai},
        {"en", "US", SystemLanguage::English},
        {"ar", "SA", SystemLanguage::Arabic},
        {"zh", "CN", SystemLanguage::ChineseSimplified},
        {"zh", "SG", SystemLanguage::ChineseSimplified},
        {"zh", "TW", SystemLanguage::ChineseTraditional},
        {"zh", "HK", SystemLanguage::ChineseTraditional},
        {"zh", "", SystemLanguage::Chinese},
        {"zh-Hant", "", SystemLanguage::ChineseTraditional},
        {"zh_Hans_HK", "", SystemLanguage::ChineseSimplified},  // the script wins over the place
        {"zh-Hant", "CN", SystemLanguage::ChineseTraditional},
        {"zh-TW", "CN", SystemLanguage::ChineseTraditional},   // the tag's region wins
        {"de", "DE", SystemLanguage::Unknown},
        {"", "", SystemLanguage::Unknown},
        {"-", "TW", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModLocalization::LanguageFromLocale(c.language, c.region), N(c.expected))
            << c.language << " / " << c.region;
}

TEST(ModLocalization, EachLanguageReadsItsColumnAndEveryOtherReadsEnglish) {
    ModLocalization local;
    local.Load({Row(1, "Shop")});
    struct Case {
        int32_t language;
        const char* expected;
    };
    // Chinese and ChineseSimplified share the ZH column. Numbers without a column of their own,
    // including negative and very large ones, read the English text instead of failing.
    const Case cases[] = {
        {N(SystemLanguage::Chinese), "zh"},
        {N(SystemLanguage::ChineseSimplified), "zh"},
        {N(SystemLanguage::ChineseTraditional), "zht"},
        {N(SystemLanguage::French), "fr"},
        {N(SystemLanguage::Indonesian), "in"},
        {N(SystemLanguage::Portuguese), "pt"},
        {N(SystemLanguage::Spanish), "es"},
        {N(SystemLanguage::Thai), "th"},
        {N(SystemLanguage::English), "Shop"},
        {N(SystemLanguage::Arabic), "Shop"},  // the SA text is never chosen
        {N(SystemLanguage::Unknown), "Shop"},
        {0, "Shop"},
        {-1, "Shop"},
        {999, "Shop"},
    };
    for (const Case& c : cases) EXPECT_EQ(local.ToLocal("Shop", c.language), c.expected) << c.language;
}

TEST(ModLocalization, FixedLanguageWinsUnlessUnknown) {
    const int32_t french = N(SystemLanguage::French);
    EXPECT_EQ(ModLocalization::ResolveLanguage(N(SystemLanguage::ChineseTraditional), french),
              N(SystemLanguage::ChineseTraditional));
    // English counts as a real choice and holds on a French device. Only Unknown hands the
    // decision to the device.
    EXPECT_EQ(ModLocalization::ResolveLanguage(N(SystemLanguage::English), french), N(SystemLanguage::English));
    EXPECT_EQ(ModLocalization::ResolveLanguage(N(SystemLanguage::Unknown), french), french);
}

TEST(ModLocalization, MissingTextsAndEmptyTranslationsStayEnglishWithoutALogLine) {
    ModLocalization local;
    LocalizationData row = Row(1, "Win {0} levels");
    // An empty translation is treated like a missing one, so the player sees English and not a
    // blank.
    row.TH = "";
    local.Load({row});
    // Capturing starts after Load, so the final check covers the lookups alone. They run whenever
    // text is drawn from a key, and an unknown key is a normal case for them.
    LogCapture logs;
    EXPECT_EQ(local.ToLocal("Win {0} levels", N(SystemLanguage::Thai)), "Win {0} levels");
    EXPECT_EQ(local.ToLocal("Win {0} levels", N(SystemLanguage::French)), "fr");
    EXPECT_EQ(local.ToLocal("Not a key", N(SystemLanguage::French)), "Not a key");
    EXPECT_EQ(local.ToLocal("win {0} levels", N(SystemLanguage::French)), "win {0} levels");  // keys are exact
    EXPECT_EQ(local.ToLocal("", N(SystemLanguage::French)), "");
    EXPECT_TRUE(logs.lines.empty());
}

TEST(ModLocalization, LoadKeepsTheFirstOfARepeatedTextAndSkipsEmptyOnesWithAnError) {
    ModLocalization local;
    LocalizationData later = Row(7, "Shop");
    later.FR = "second";
    LogCapture logs;
    // Four rows leave two entries: row 3 for "Shop" and row 8 for "Hint". Row 5 has no key and row
    // 7 repeats one, which makes the two errors. Row 7 carries a different French text so that the
    // lookup shows which of the two was kept.
    local.Load({Row(3, "Shop"), Row(5, ""), later, Row(8, "Hint")});
    EXPECT_EQ(local.LocalizationDatas.size(), 2u);
    EXPECT_EQ(local.ToLocal("Shop", N(SystemLanguage::French)), "fr");
    EXPECT_EQ(local.LocalizationDatas.at("Shop").Id, 3);
    ASSERT_EQ(logs.errors.size(), 2u);
    EXPECT_TRUE(logs.Has("[ModLocalization] row 5", "no EN text"));
    // The error for a repeat names both rows, the skipped one and the one that was kept.
    EXPECT_TRUE(logs.Has("[ModLocalization] row 7", "row 3"));

    local.Load({Row(1, "Undo")});  // a reload replaces, never merges
    EXPECT_EQ(local.LocalizationDatas.size(), 1u);
    EXPECT_EQ(local.ToLocal("Shop", N(SystemLanguage::French)), "Shop");
}

TEST(KitLocal, ReturnsItsArgumentWithoutAClientOrModule) {
    ModLocalization local;  // installs the game's lookup; there is no client
    // A precondition of the test: a client left over from an earlier test would make the lookup
    // below mean something else.
    ASSERT_EQ(Client::Inst, nullptr);
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "LEVEL {0}");

    Tovalen::Testing::ScratchDir scratch;
    Tovalen::Engine::ScriptedPlatform platform;
    platform.language = "fr";
    Tovalen::Engine::AppSettings settings;
    settings.dataDir = scratch.Path();
    Tovalen::Engine::App app(platform, settings);
    // Two stages have to be survived: no client at all, and a client whose modules do not exist
    // until PreLoad.
    Client client(app);  // not pre-loaded: no modules yet
    EXPECT_EQ(client.Localization, nullptr);
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "LEVEL {0}");
}

TEST_F(LocalizationClient, KitLocalFollowsTheDeviceLanguageAtEveryCall) {
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "NIVEAU {0}");
    // No frame runs between the change and the lookup, so the language has to be worked out inside
    // each call and not taken from a value refreshed by the tick.
    SetDeviceLanguage("zh", "TW");
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "第{0}關");
    SetDeviceLanguage("th", "TH");
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "ด่าน {0}");
    SetDeviceLanguage("ar", "SA");
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "LEVEL {0}");
    SetDeviceLanguage("de", "DE");
    // German has no column, so it resolves to Unknown and reads English.
    EXPECT_EQ(Utility::Kit_Local("Shop"), "Shop");
    EXPECT_EQ(Utility::Kit_Local("A text nobody wrote"), "A text nobody wrote");
}

TEST_F(LocalizationClient, PatternsAreTranslatedBeforeTheirArgumentsGoIn) {
    // The key is the pattern with its placeholder. A text already filled in, such as "Unlock at
    // level 18", would not be found in the table.
    EXPECT_EQ(Format(Utility::Kit_Local("Unlock at level {0}"), 18), "Débloqué au niveau 18");
    // The argument is looked up separately; translating the pattern does not translate what goes
    // into it.
    EXPECT_EQ(Format(Utility::Kit_Local("{0} not Enough"), Utility::Kit_Local("Coins")), "Quantité insuffisante\u00a0: Pièces");
    // The countdown texts of the plugin go through the same lookup.
    EXPECT_EQ(Utility::Kit_NumToDay(3661.0, false), "1 h 1 min 1 s");
    // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second. From a day
    // upwards the pattern has no place for seconds, so the last one is dropped.
    EXPECT_EQ(Utility::Kit_NumToDay(90061.0, false), "1 j 1 h 1 min");
    SetDeviceLanguage("zh", "CN");
    EXPECT_EQ(Utility::Kit_NumToDay(3661.0, false), "1小时1分1秒");
    // Placeholders move with the grammar: an argument lands where the language puts it.
    EXPECT_EQ(Format(Utility::Kit_Local("Unlock at level {0}"), 18), "第18关解锁");
}

TEST_F(LocalizationClient, FixedLanguageOfTheConfigurationOverridesTheDevice) {
    // Skips the test while the field does not exist; the macro also returns, so nothing below runs
    // in that case.
    if (!SetFixedLanguage(client->Config, 41)) GTEST_SKIP() << "the configuration module has no FixedLanguage yet";
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "第{0}關");  // on a French device
    // The field is changed on a running client, with no reload or frame before the next lookup, so
    // the configuration is read at each call too.
    SetFixedLanguage(client->Config, 43);
    EXPECT_EQ(Utility::Kit_Local("LEVEL {0}"), "NIVEAU {0}");
}

TEST_F(LocalizationClient, ALanguageChangeIsAnnouncedOnceOnTheNextFrame) {
    // Needed because changes are noticed by the per-frame tick, which runs only once the client is
    // ready.
    StartUp();
    std::vector<int32_t> heard;
    const int64_t id = Local().AddLanguageListener([&heard](int32_t language) { heard.push_back(language); });
    EXPECT_NE(id, 0);
    const uint64_t version = Local().LanguageVersion();
    // A frame without a change must stay silent, and adding a listener must not trigger a first
    // call with the current language.
    app->Frame();
    EXPECT_TRUE(heard.empty());

    SetDeviceLanguage("es", "ES");
    app->Frame();
    // The second frame shows that a change is announced once and not again on each frame while the
    // language stays the same.
    app->Frame();
    EXPECT_EQ(heard, std::vector<int32_t>{N(SystemLanguage::Spanish)});
    EXPECT_EQ(Local().LanguageVersion(), version + 1);

    // zh-CN and zh-SG are one language: no announcement between them.
    SetDeviceLanguage("zh", "CN");
    // An explicit refresh announces the change at once, without waiting for a frame. This makes
    // Chinese the second entry in heard, and the later move to zh-SG adds none.
    Local().RefreshLanguage();
    SetDeviceLanguage("zh", "SG");
    app->Frame();
    EXPECT_EQ(heard.size(), 2u);

    Local().RemoveLanguageListener(id);
    SetDeviceLanguage("pt", "BR");
    app->Frame();
    EXPECT_EQ(heard.size(), 2u);
    // The version counts changes whether or not anyone listens: Spanish, Chinese and Portuguese
    // make three, while heard stays at two because the listener was removed before the last.
    EXPECT_EQ(Local().LanguageVersion(), version + 3);
}

TEST(ModLocalization, PreLoadWithoutATableDatabaseLogsAndLeavesEveryTextEnglish) {
    // The table pointer is static, so it is cleared here instead of relying on what ran before.
    ModLocalization::SetTables(nullptr);
    ModLocalization local;
    LogCapture logs;
    bool done = false;
    local.PreLoad([&done] { done = true; });
    // The callback must come even on failure, otherwise a start-up that waits for it would hang.
    EXPECT_TRUE(done);
    EXPECT_TRUE(local.LocalizationDatas.empty());
    EXPECT_TRUE(logs.Has("[ModLocalization] no table database"));
}

}  // namespace
