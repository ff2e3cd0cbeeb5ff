// Sources through the tool and back out through the client's table access.
#include <gtest/gtest.h>

#include <fstream>

#include "Client/Table/LocalizationData.h"
#include "Client/Table/TableAccess.h"
#include "TestSupport.h"
#include "Tovalen/Tools/Tables/TableBuild.h"

namespace {

using Tovalen::GameClient::LocalizationData;
using Tovalen::GameClient::TableAccess;
using Tovalen::GameClient::TableColumn;
using Tovalen::Testing::LogCapture;
using Tovalen::Testing::ScratchDir;

// Record type with one column of each kind the test reads back. TableAccess is given nothing but
// the type, so the table name and the column-to-field list have to be static members of it.
class RewardData {
public:
    int32_t Id = 0;
    std::vector<int32_t> Rewards;
    std::vector<std::string> Colors;
    Tovalen::Plugin::Json::JObjectPtr Extra;
    double Scale = 0;
    bool Daily = false;

    static constexpr std::string_view TableName = "RewardData";
    static const auto& Columns() {
        // Built once, on the first call, and handed out by reference. The size is spelled out, so
        // it has to change together with the list.
        static const std::array<TableColumn<RewardData>, 6> columns{{
            {"Id", &RewardData::Id},
            {"Rewards", &RewardData::Rewards},
            {"Colors", &RewardData::Colors},
            {"Extra", &RewardData::Extra},
            {"Scale", &RewardData::Scale},
            {"Daily", &RewardData::Daily},
        }};
        return columns;
    }
};

TEST(TableRoundTrip, SourcesReadBackByKeyAndInSourceOrder) {
    ScratchDir dir;
    auto rewards = dir / "RewardData.jsonl";
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before BuildTables opens it. Scale mixes 1, 0.75 and -2 so that whole numbers have to come
    // back as doubles too.
    std::ofstream(rewards) << "{\"Id\": 3, \"Rewards\": [1001, 50, 3001, 1], \"Colors\": [\"#FF0000\", \"é\"], "
                              "\"Extra\": {\"a\": [1, 2]}, \"Scale\": 1, \"Daily\": true}\n"
                              "// out of Id order on purpose\n"
                              "{\"Id\": 1, \"Rewards\": [], \"Colors\": [], \"Extra\": {}, \"Scale\": 0.75, \"Daily\": false}\n"
                              "{\"Id\": 2, \"Rewards\": [-2147483648, 2147483647], \"Colors\": [\"\"], \"Extra\": {}, "
                              "\"Scale\": -2, \"Daily\": false}\n";
    auto texts = dir / "LocalizationData.jsonl";
    std::ofstream(texts) << "{\"Id\": 1, \"EN\": \"Level {0}\", \"ZH\": \"第{0}关\", \"ZHT\": \"第{0}關\", \"FR\": \"Niveau {0}\", "
                            "\"SA\": \"المستوى {0}\", \"ES\": \"Nivel {0}\", \"IN\": \"Level {0}\", \"PT\": \"Nível {0}\", "
                            "\"TH\": \"ด่าน {0}\"}\n";
    // BuildTables returns its error text, empty on success. The assertion ends the test here,
    // since the reads below need the database.
    ASSERT_EQ(Tovalen::Tools::Tables::BuildTables(dir / "game.db", {rewards, texts}), "");

    // Set up before the database is opened, so the check at the end covers opening as well as each
    // read.
    LogCapture log;
    TableAccess tables(dir / "game.db");
    auto three = tables.Get<RewardData>(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->Rewards, (std::vector<int32_t>{1001, 50, 3001, 1}));
    EXPECT_EQ(three->Colors, (std::vector<std::string>{"#FF0000", "é"}));
    // The source has spaces inside this object; the text that comes back is the compact form.
    EXPECT_EQ(three->Extra->ToString(), "{\"a\":[1,2]}");
    EXPECT_DOUBLE_EQ(three->Scale, 1.0);
    EXPECT_TRUE(three->Daily);
    // An absent key gives an empty result. The final log check also requires that this lookup logs
    // nothing.
    EXPECT_FALSE(tables.Get<RewardData>(4));

    // The expected order 3, 1, 2 is that of the source lines; sorting by key would give 1, 2, 3.
    auto all = tables.All<RewardData>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Id, 3);
    EXPECT_EQ(all[1].Id, 1);
    EXPECT_EQ(all[2].Id, 2);
    EXPECT_DOUBLE_EQ(all[1].Scale, 0.75);
    // The two ends of the int32_t range, which a narrower type or a detour through float would
    // change.
    EXPECT_EQ(all[2].Rewards, (std::vector<int32_t>{INT32_MIN, INT32_MAX}));
    EXPECT_EQ(all[2].Colors, (std::vector<std::string>{""}));

    auto text = tables.Get<LocalizationData>(1);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->EN, "Level {0}");
    EXPECT_EQ(text->ZH, "第{0}关");
    EXPECT_EQ(text->ZHT, "第{0}關");
    EXPECT_EQ(text->FR, "Niveau {0}");
    EXPECT_EQ(text->SA, "المستوى {0}");
    EXPECT_EQ(text->ES, "Nivel {0}");
    EXPECT_EQ(text->IN, "Level {0}");
    EXPECT_EQ(text->PT, "Nível {0}");
    EXPECT_EQ(text->TH, "ด่าน {0}");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A column renamed in a source, or a record class out of step with its
// source, shows here as a log line rather than as an empty text in the game.
TEST(TableRoundTrip, ShippedSourcesBuildAndReadCleanly) {
    std::vector<std::filesystem::path> sources;
    // Takes the files directly in the directory, not in subdirectories. The iteration order is
    // unspecified, so nothing below may depend on it.
    for (const auto& entry : std::filesystem::directory_iterator(TOVALEN_DATA_DIR))
        if (entry.path().extension() == ".jsonl") sources.push_back(entry.path());
    ScratchDir dir;
    ASSERT_EQ(Tovalen::Tools::Tables::BuildTables(dir / "game.db", sources), "");

    LogCapture log;
    TableAccess tables(dir / "game.db");
    // A data directory without this table still passes; the build and the empty log are then what
    // is tested.
    if (std::filesystem::exists(std::filesystem::path(TOVALEN_DATA_DIR) / "LocalizationData.jsonl")) {
        auto rows = tables.All<LocalizationData>();
        EXPECT_FALSE(rows.empty());
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
