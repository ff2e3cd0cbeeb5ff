/*
 * Checks JLiteDB, which turns a JSON object into named tables, each with a Columes array of column
 * names and a Values array of rows. Lookups chain: the database gives a table or null by name, the
 * table gives cells by row and ordinal, and a reader moves forward with Read before cells are
 * taken by column name. Absent cells come back as JSON null instead of raising, while a malformed
 * document raises in Load and leaves Inited false.
 */
#include <gtest/gtest.h>

#include "Tovalen/Plugin/Json/Json.h"

using namespace Tovalen::Plugin::Json;

TEST(JLiteDB, ReadsTablesByNameRowAndColumn) {
    JLiteDB db;
    db.Load(R"({"Item":{"Columes":["Id","Name","Price"],"Values":[[1,"Coin",5],[2,"Undo"]]},
               "Empty":{"Columes":[],"Values":[]}})");
    ASSERT_TRUE(db.Inited());
    EXPECT_EQ(db["Nope"], nullptr);
    const auto* item = db["Item"];
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->RowsCount(), 2);
    EXPECT_EQ(item->GetColumeOrdinal("Name"), 1);
    EXPECT_EQ(item->GetColumeOrdinal("Nope"), -1);
    EXPECT_EQ(item->GetValue(1, 1)->AsString(), "Undo");
    EXPECT_TRUE(item->GetValue(1, 2)->IsNull());  // a short row
    EXPECT_TRUE(item->GetValue(5, 0)->IsNull());
    EXPECT_TRUE(item->GetValue(0, -1)->IsNull());
    EXPECT_EQ(item->GetRow(2), nullptr);

    auto reader = item->GetReader();
    std::vector<std::string> seen;
    while (reader.Read()) seen.push_back(reader["Name"]->AsString() + ":" + reader["Price"]->ToString());
    EXPECT_EQ(seen, (std::vector<std::string>{"Coin:5", "Undo:null"}));
    EXPECT_FALSE(reader.Read());

    auto first = item->GetReader();
    ASSERT_TRUE(first.Read());
    EXPECT_EQ(first.ToString(), R"([1,"Coin",5])");
    EXPECT_TRUE(first["Missing"]->IsNull());

    auto empty = db["Empty"]->GetReader();
    EXPECT_FALSE(empty.Read());

    db.Reset();
    EXPECT_FALSE(db.Inited());
    EXPECT_EQ(db["Item"], nullptr);
}

TEST(JLiteDB, MalformedDocumentsRaiseAndLeaveItUninited) {
    const char* bad[] = {
        R"({"T":5})",
        R"({"T":{"Values":[]}})",
        R"({"T":{"Columes":["a"]}})",
        R"({"T":{"Columes":["a","a"],"Values":[]}})",
        R"({"T":{"Columes":["a"],"Values":[5]}})",
        R"({"T":{"Columes":[1],"Values":[]}})",
        "[1]",
    };
    for (const char* text : bad) {
        JLiteDB db;
        EXPECT_THROW(db.Load(text), JsonException) << text;
        EXPECT_FALSE(db.Inited()) << text;
    }
    // Tables built before the error stay.
    JLiteDB db;
    EXPECT_THROW(db.Load(R"({"A":{"Columes":["x"],"Values":[[1]]},"B":7})"), JInvalidTypeException);
    // A can be read although the load failed, so a table that is found does not prove a complete
    // load; Inited does.
    EXPECT_NE(db["A"], nullptr);
    EXPECT_FALSE(db.Inited());
}
