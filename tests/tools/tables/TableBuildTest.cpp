/*
 * Runs BuildTables on small sources written to a scratch directory and checks what it leaves
 * behind. Successful builds are opened with SQLite directly, so the schema and stored text are
 * checked without the client's reader. Refused builds are checked by the returned error text,
 * which carries file and line, and the bad-source cases also by the old database file, which must
 * survive unchanged. An empty return value means success throughout.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <fstream>

#include "TestSupport.h"
#include "Tovalen/Tools/Tables/TableBuild.h"

namespace {

using Tovalen::Testing::ScratchDir;
using Tovalen::Tools::Tables::BuildTables;

// Puts text at dir/name and returns the path. Binary mode keeps "\r\n" and "\n" exactly as given
// on every platform. The stream closes at the end of its statement, so the file is complete on
// return. The parent directory must already exist, because ofstream does not create it.
std::filesystem::path Write(const ScratchDir& dir, const std::string& name, const std::string& text) {
    auto path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Besides the three rows, the source holds a comment line, a comment after a row that ends in
// "\r\n", an empty line, a line of spaces and a last row without a newline. None of these may add
// or lose a row.
TEST(TableBuild, WritesTypedColumnsInSourceOrder) {
    ScratchDir dir;
    // Ids out of order on purpose: table order is the source order.
    auto src = Write(dir, "Sample.jsonl",
                     "// a comment line\n"
                     "{\"Id\": 7, \"Name\": \"seven\", \"Scale\": 1, \"On\": true, \"Cost\": [1001, 20], \"Tags\": [\"a\", \"b\"], \"Opt\": {\"k\": 1}}  // seven\r\n"
                     "\n"
                     "   \n"
                     "{\"Id\": 2, \"Name\": \"two \\\"q\\\"\", \"Scale\": 1.5, \"On\": false, \"Cost\": [], \"Tags\": [], \"Opt\": {}}\n"
                     "{\"Id\": -3, \"Name\": \"\", \"Scale\": 2.25, \"On\": false, \"Cost\": [3001, 1, 3002, 2], \"Tags\": [\"c\"], \"Opt\": {\"x\": [1]}}");
    auto db = dir / "game.db";
    ASSERT_EQ(BuildTables(db, {src}), "");
    // No temporary file may remain next to the finished database.
    EXPECT_FALSE(std::filesystem::exists(dir / "game.db.tmp"));

    // Opened for writing because of the INSERT at the end: on a read-only connection it would
    // throw whatever the key, and the check would prove nothing.
    SQLite::Database read(db.string(), SQLite::OPEN_READWRITE);
    SQLite::Statement info(read, "SELECT name, type FROM pragma_table_info('Sample') ORDER BY cid");
    std::vector<std::string> columns;
    while (info.executeStep()) columns.push_back(info.getColumn(0).getString() + " " + info.getColumn(1).getString());
    // Scale is 1 in the first row and 1.5 in the second, so its type has to come from more than
    // the first row. Id is INT, not INTEGER: in SQLite an INTEGER PRIMARY KEY is the rowid itself,
    // and ordering by rowid would then give -3, 2, 7 instead of the source's 7, 2, -3.
    EXPECT_EQ(columns, (std::vector<std::string>{"Id INT", "Name TEXT", "Scale REAL", "On INTEGER", "Cost TEXT",
                                                 "Tags TEXT", "Opt TEXT"}));

    // On is an SQL keyword and has to be quoted to be read as a column.
    SQLite::Statement rows(read, "SELECT Id, Name, Scale, \"On\", Cost, Tags, Opt FROM Sample ORDER BY rowid");
    std::vector<std::string> seen;
    while (rows.executeStep()) {
        std::string line;
        // Each value is read as text, which shows how it is stored: the REAL 1 prints as "1.0",
        // true as "1", and arrays as compact JSON.
        for (int i = 0; i < 7; ++i) line += (i ? "|" : "") + rows.getColumn(i).getString();
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "7|seven|1.0|1|[1001,20]|[\"a\",\"b\"]|{\"k\":1}",
                        "2|two \"q\"|1.5|0|[]|[]|{}",
                        "-3||2.25|0|[3001,1,3002,2]|[\"c\"]|{\"x\":[1]}",
                    }));
    // Id is a real key: a second row with the same Id cannot go in.
    EXPECT_THROW(read.exec("INSERT INTO Sample (Id) VALUES (2)"), SQLite::Exception);
}

TEST(TableBuild, NoSourcesGiveAnEmptyDatabase) {
    ScratchDir dir;
    ASSERT_EQ(BuildTables(dir / "game.db", {}), "");
    // The default open mode is read-only and creates nothing, so this line throws unless
    // BuildTables really made a file.
    SQLite::Database read((dir / "game.db").string());
    EXPECT_FALSE(read.tableExists("Sample"));
}

TEST(TableBuild, BadSourcesAreRefusedWithFileAndLine) {
    struct Case {
        std::string file, text, message;
    };
    // A good first row that fixes the columns and their types: A integer, B string, C array. Cases
    // that start with it put their fault on a later line.
    const std::string ok = "{\"Id\": 1, \"A\": 1, \"B\": \"x\", \"C\": [1]}\n";
    const std::vector<Case> cases = {
        {"T.jsonl", ok + "{\"Id\": 2, \"A\": 1, \"B\": \"x\" \"C\": [1]}", "T.jsonl:2: bad JSON"},
        {"T.jsonl", ok + "\n[1, 2]", "T.jsonl:3: a row is one JSON object"},
        {"T.jsonl", "{\"Id\": 1} x", "T.jsonl:1: text after the row's object"},
        {"T.jsonl", "{\"Id\": 1}, {\"Id\": 2}", "T.jsonl:1: text after the row's object"},
        {"T.jsonl", "{\"Id\": 1}{\"Id\": 2}", "T.jsonl:1: text after the row's object"},
        {"T.jsonl", ok + "{\"A\": 1, \"B\": \"x\", \"C\": [1]}", "T.jsonl:2: no Id"},
        {"T.jsonl", "{\"A\": 1}", "T.jsonl:1: no Id"},
        {"T.jsonl", ok + "{\"Id\": 1, \"A\": 2, \"B\": \"y\", \"C\": []}", "T.jsonl:2: duplicate Id 1"},
        {"T.jsonl", "{\"Id\": 1.5}", "T.jsonl:1: Id is not an integer"},
        {"T.jsonl", "{\"Id\": \"1\"}", "T.jsonl:1: Id is not an integer"},
        {"T.jsonl", "{\"Id\": true}", "T.jsonl:1: Id is not an integer"},
        {"T.jsonl", ok + "{\"Id\": 2, \"A\": \"1\", \"B\": \"x\", \"C\": [1]}",
         "T.jsonl:2: column A is a string here but an integer in the rows above"},
        {"T.jsonl", ok + "{\"Id\": 2, \"A\": 1, \"B\": \"x\", \"C\": \"[1]\"}",
         "T.jsonl:2: column C is a string here but an array or object"},
        {"T.jsonl", ok + "{\"Id\": 2, \"A\": 1, \"B\": null, \"C\": [1]}", "T.jsonl:2: column B is null"},
        {"T.jsonl", ok + "{\"Id\": 2, \"A\": 1, \"C\": [1]}", "T.jsonl:2: column B is missing"},
        {"T.jsonl", ok + "{\"Id\": 2, \"A\": 1, \"B\": \"x\", \"C\": [1], \"D\": 0}", "T.jsonl:2: column D is not in the first row"},
        {"T.jsonl", "{\"Id\": 1, \"a b\": 1}", "T.jsonl:1: column \"a b\" is not a plain name"},
        {"T.jsonl", "{\"Id\": 1, \"x\\\"); DROP\": 1}", "is not a plain name"},
        {"Bad-Name.jsonl", ok, "Bad-Name.jsonl:0: the file name is not a plain table name"},
        {"T.csv", ok, "T.csv:0: a table source is a .jsonl file"},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so no file from one case reaches the next.
        ScratchDir dir;
        auto db = Write(dir, "game.db", "previous");
        auto error = BuildTables(db, {Write(dir, c.file, c.text)});
        // Searches for a part of the error, so whatever stands before the file name does not
        // matter.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
        // The previous database stays as it was.
        std::ifstream in(db);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, "previous") << c.message;
    }
}

TEST(TableBuild, MissingSourceAndTwoSourcesForOneTableAreRefused) {
    ScratchDir dir;
    EXPECT_NE(BuildTables(dir / "game.db", {dir / "None.jsonl"}).find("None.jsonl:0: no such file"), std::string::npos);
    auto a = Write(dir, "T.jsonl", "{\"Id\": 1}");
    // Has to come before the next Write, which cannot create the directory itself.
    std::filesystem::create_directories(dir / "sub");
    // The same file name in another directory: the table is named after the file, so both sources
    // claim T.
    auto b = Write(dir, "sub/T.jsonl", "{\"Id\": 1}");
    EXPECT_NE(BuildTables(dir / "game.db", {a, b}).find("a second source for table T"), std::string::npos);
}

}  // namespace
