// The shipped text table: complete in every language, and every translation
// usable with the same arguments as its English text.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "LocalizationFixture.h"

namespace {

using namespace Tovalen::GameClient;
using Tovalen::Testing::LogCapture;
using Tovalen::Testing::ShippedTables;

// The parts a translation must carry over unchanged, in sorted order:
// placeholders, markup tags and line breaks.
std::vector<std::string> Carried(const std::string& text) {
    // A tag is matched as a whole, so a placeholder inside one counts as part of the tag and not
    // on its own. The pattern is static because it is compiled once and used for each text.
    static const std::regex parts(R"(\{\d+\}|<[^<>]*>|\n)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), parts); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    // Sorting lets a translation reorder its placeholders: "{1} of {0}" and "{0}/{1}" both give
    // {0}, {1}. Repeats are kept, so using {0} twice where English has it once is a mismatch.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(LocalizationTable, EveryRowHasEveryLanguageWithTheSamePlaceholders) {
    LogCapture logs;
    const std::vector<LocalizationData> rows = ShippedTables()->All<LocalizationData>();
    // Without a lower bound an empty table would pass, as the loop below would check nothing.
    // Adding rows does not break the test.
    ASSERT_GE(rows.size(), 112u);
    // Pointers to members let one loop check each translation. EN is left out because it is the
    // text the others are compared with.
    const std::pair<const char*, std::string LocalizationData::*> columns[] = {
        {"ZH", &LocalizationData::ZH}, {"ZHT", &LocalizationData::ZHT}, {"FR", &LocalizationData::FR},
        {"SA", &LocalizationData::SA}, {"ES", &LocalizationData::ES},   {"IN", &LocalizationData::IN},
        {"PT", &LocalizationData::PT}, {"TH", &LocalizationData::TH},
    };
    int32_t expectedId = 1;
    for (const LocalizationData& row : rows) {
        EXPECT_EQ(row.Id, expectedId++) << "ids run 1, 2, 3 ... in file order";
        // This stops the test, since the English text is both the lookup key and the reference for
        // the row.
        ASSERT_FALSE(row.EN.empty()) << "row " << row.Id;
        const std::vector<std::string> english = Carried(row.EN);
        for (const auto& [name, column] : columns) {
            const std::string& text = row.*column;
            EXPECT_FALSE(text.empty()) << "row " << row.Id << " " << name;
            EXPECT_EQ(Carried(text), english) << "row " << row.Id << " " << name << ": " << text;
        }
    }
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(logs.errors.empty()) << logs.errors.front();
}

TEST(LocalizationTable, LoadsWithoutARepeatedOrEmptyKey) {
    ModLocalization local;
    LogCapture logs;
    const std::vector<LocalizationData> rows = ShippedTables()->All<LocalizationData>();
    local.Load(rows);
    // Load skips rows with an empty or repeated English text, so an equal count shows that each
    // row got an entry of its own.
    EXPECT_EQ(local.LocalizationDatas.size(), rows.size());
    EXPECT_TRUE(logs.errors.empty()) << logs.errors.front();
}

// Texts that code and layouts already use as keys keep their rows.
TEST(LocalizationTable, RowIdsStayWhereTheyWere) {
    // A sample of id and text pairs. A row inserted in the middle of the file would shift the
    // later ids and fail here, so new rows belong at the end.
    const std::pair<int32_t, const char*> pinned[] = {
        {1, "Only liquids of the same color can be poured together"},
        {3, "LEVEL {0}"},
        {14, "{0}h {1}m {2}s"},
        {15, "{0}d {1}h {2}m"},
        {47, "Payment will be charged to your {0} Account at the confirmation of purchase. Subscription "
             "automatically renews unless it is canceled at least 24 hours prior to the end of the current period. "
             "You can manage or cancel your subscription anytime in Subscriptions on {1}."},
        {51, "Please choose at least 1 option"},
        {52, "Coins"},
        {112, "Yearly"},
    };
    for (const auto& [id, en] : pinned) {
        const auto row = ShippedTables()->Get<LocalizationData>(id);
        // Get returns an optional, so a missing id must end the test before the row is read.
        ASSERT_TRUE(row.has_value()) << id;
        EXPECT_EQ(row->EN, en) << id;
    }
}

}  // namespace
